#include "spinner/SpunArticle.h"
#include "spinner/ReservedKeywords.h"

#include <gtest/gtest.h>

namespace {

SpunArticleBuilder builder(const QString& article, const QList<StoreEntry>& entries,
    SpinMode mode = SpinMode::SelectionsOnly, const QString& reserved = {})
{
    return SpunArticleBuilder(article, ReplacementSnapshot(entries), mode, ReservedKeywords(reserved));
}

QString built(const QString& article, const QList<StoreEntry>& entries, qint64 k, qint64 n,
    SpinMode mode = SpinMode::SelectionsOnly)
{
    return builder(article, entries, mode).build({ k, n });
}

QList<StoreEntry> fiveEntriesOfTen()
{
    QList<StoreEntry> entries;
    for (int i = 0; i < 5; ++i) {
        StoreEntry entry { QStringLiteral("%1_%2").arg(i * 2 + 1).arg(i * 2 + 1), { QStringLiteral("w") } };
        for (int v = 1; v < 10; ++v)
            entry.values.append(QStringLiteral("o%1").arg(v));
        entries.append(entry);
    }
    return entries;
}

} // namespace

TEST(SpunArticle, EvenArticlesCountDownFromTheEnd)
{
    QList<qint64> order;
    for (qint64 k = 1; k <= 5; ++k)
        order.append(mirrored(k, 5));
    EXPECT_EQ(order, (QList<qint64> { 1, 4, 3, 2, 5 }));
    EXPECT_EQ(mirrored(2, 10), 10);
    EXPECT_EQ(mirrored(10, 10), 2);
}

TEST(SpunArticle, PicksOfCappedArticles)
{
    const SpunArticleBuilder five = builder(QStringLiteral("a b c d e"), fiveEntriesOfTen());
    EXPECT_EQ(five.picks({ mirrored(7, 10000), 10000 }), (QList<qint32> { 0, 0, 0, 6, 6 }));
    EXPECT_EQ(mirrored(12, 10000), 9990);
    EXPECT_EQ(five.picks({ mirrored(12, 10000), 10000 }), (QList<qint32> { 9, 8, 7, 8, 1 }));
}

TEST(SpunArticle, FourArticlesOfTwoEntries)
{
    const QString article = QStringLiteral("The quick dog ran.");
    const QList<StoreEntry> entries { { QStringLiteral("5_9"), { QStringLiteral("quick"), QStringLiteral("fast") } },
        { QStringLiteral("11_13"), { QStringLiteral("dog"), QStringLiteral("hound") } } };
    const struct {
        qint64 item;
        const char* expected;
    } cases[] = { { 1, "The quick dog ran." }, { 2, "The fast dog ran." }, { 3, "The fast hound ran." },
        { 4, "The quick hound ran." } };
    for (const auto& c : cases)
        EXPECT_EQ(built(article, entries, mirrored(c.item, 4), 4), QString::fromUtf8(c.expected)) << c.item;
}

TEST(SpunArticle, EmptyStoreGivesTheArticleUnchanged)
{
    EXPECT_EQ(built(QStringLiteral("Nothing here."), {}, 1, 1), QStringLiteral("Nothing here."));
}

TEST(SpunArticle, SpliceKeepsPunctuationAndBlanks)
{
    const QString article = QStringLiteral("Hi dog, come here! Stay dog there.");
    const QStringList fast { QStringLiteral("x"), QStringLiteral("NEW") };
    const struct {
        const char* name;
        QString key;
        QString text;
        const char* expected;
    } cases[] = {
        // all-words range: the word and the comma after it
        { "comma, all-words", QStringLiteral("4_7"), QStringLiteral("dog"), "Hi NEW, come here! Stay dog there." },
        // user-chosen range: the word alone
        { "comma, chosen", QStringLiteral("4_6"), QStringLiteral("dog"), "Hi NEW, come here! Stay dog there." },
        // the mark follows the option exactly once
        { "exclamation", QStringLiteral("14_18"), QStringLiteral("here"), "Hi dog, come NEW! Stay dog there." },
        // a range ending in a blank keeps it
        { "blank", QStringLiteral("25_28"), QStringLiteral("dog"), "Hi dog, come here! Stay NEW there." },
        // a range at the very end of the article
        { "full stop at the end", QStringLiteral("29_34"), QStringLiteral("there"),
            "Hi dog, come here! Stay dog NEW." },
        // a range cut at the end of the article gives its last mark back
        { "end", QStringLiteral("33_35"), QStringLiteral("e."), "Hi dog, come here! Stay dog therNEW." },
    };
    for (const auto& c : cases) {
        const QList<StoreEntry> entries { { c.key, { c.text, QStringLiteral("NEW") } } };
        EXPECT_EQ(built(article, entries, 2, 2), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST(SpunArticle, LineBreaksAfterARangeStayWhole)
{
    const QString article = QStringLiteral("first dog\r\nsecond line");
    const QList<StoreEntry> entries { { QStringLiteral("7_10"), { QStringLiteral("dog"), QStringLiteral("hound") } } };
    EXPECT_EQ(built(article, entries, 2, 2, SpinMode::AllWords), QStringLiteral("first hound\r\nsecond line"));
}

TEST(SpunArticle, ReservedEntriesKeepTheirText)
{
    const QList<StoreEntry> entries { { QStringLiteral("1_3"), { QStringLiteral("Car"), QStringLiteral("auto") } },
        { QStringLiteral("5_7"), { QStringLiteral("big"), QStringLiteral("large") } } };
    const SpunArticleBuilder b
        = builder(QStringLiteral("Car big"), entries, SpinMode::SelectionsOnly, QStringLiteral(" car ,x"));
    // Only the second entry divides the count: article 2 of 2 picks its option.
    EXPECT_EQ(b.build({ 2, 2 }), QStringLiteral("Car large"));
    EXPECT_EQ(b.build({ 1, 2 }), QStringLiteral("Car big"));
}

TEST(SpunArticle, AllWordsEntriesStartingTogether)
{
    const QString article = QStringLiteral("a game plan here");
    const StoreEntry shorter { QStringLiteral("3_7"), { QStringLiteral("game"), QStringLiteral("match") } };
    const StoreEntry longer { QStringLiteral("3_12"), { QStringLiteral("game plan"), QStringLiteral("strategy") } };
    // The shorter first: both are skipped and the article stays as it is.
    EXPECT_EQ(built(article, { shorter, longer }, 2, 2, SpinMode::AllWords), article);
    // The longer first: it is replaced and the shorter one skipped.
    EXPECT_EQ(built(article, { longer, shorter }, 2, 2, SpinMode::AllWords), QStringLiteral("a strategy here"));
}

TEST(SpunArticle, OverlappingChosenEntriesStillGiveWellFormedText)
{
    const QString article = QStringLiteral("one two three four");
    const QList<StoreEntry> entries { { QStringLiteral("1_7"), { QStringLiteral("one two"), QStringLiteral("1+2") } },
        { QStringLiteral("5_13"), { QStringLiteral("two three"), QStringLiteral("2+3") } } };
    EXPECT_EQ(built(article, entries, 3, 4), QStringLiteral("1+2 three four"));
}

TEST(SpunArticle, AnEntryWithoutOptionsKeepsItsText)
{
    // With N = 1 the first entry leaves nothing to divide, so the second takes the pick 1 it
    // cannot give.
    const QList<StoreEntry> entries { { QStringLiteral("1_3"), { QStringLiteral("cat"), QStringLiteral("kitten") } },
        { QStringLiteral("5_7"), { QStringLiteral("dog") } } };
    EXPECT_EQ(built(QStringLiteral("cat dog"), entries, 3, 1), QStringLiteral("kitten dog"));
}

TEST(SpunArticle, MalformedKeysFailTheBuild)
{
    EXPECT_THROW(builder(QStringLiteral("a"), { { QStringLiteral("x_1"), { QStringLiteral("a") } } }), SpinError);
    EXPECT_THROW(builder(QStringLiteral("a"), { { QStringLiteral("1_1"), {} } }), SpinError);
}

TEST(ArticleNumbering, WithoutTheCapItemsKeepTheirMirroredNumber)
{
    CapNumbering state;
    ArticleNumbering numbering(state, 5, 0, true);
    EXPECT_EQ(numbering.numberOf(2), (ArticleNumber { 4, 5 }));
    EXPECT_EQ(numbering.numberOf(3), (ArticleNumber { 3, 5 }));
}

TEST(ArticleNumbering, AboveTheCapArticlesAreHandedOutInTurnAndKept)
{
    CapNumbering state { true, 0, 0 };
    ArticleNumbering numbering(state, 10000, 50001, true);
    EXPECT_EQ(numbering.numberOf(7), (ArticleNumber { mirrored(10000, 50001), 50001 }));
    EXPECT_EQ(numbering.numberOf(3), (ArticleNumber { 10001, 50001 }));
    EXPECT_EQ(numbering.numberOf(7), (ArticleNumber { mirrored(10000, 50001), 50001 })); // the same item again
    EXPECT_EQ(state.extraArticle, 2);

    // The numbering goes on in the next window of the same run.
    ArticleNumbering next(state, 10000, 50001, true);
    EXPECT_EQ(next.numberOf(1), (ArticleNumber { mirrored(10002, 50001), 50001 }));
}

TEST(ArticleNumbering, TheCapCaseNeedsASelectionsOnlyBuildFirst)
{
    CapNumbering state;
    ArticleNumbering numbering(state, 10000, 50001, true);
    EXPECT_EQ(numbering.numberOf(7), (ArticleNumber { 7, 10000 }));
    EXPECT_EQ(state.extraArticle, 0);
}
