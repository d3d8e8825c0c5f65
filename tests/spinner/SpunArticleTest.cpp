/*
 * Checks how SpunArticleBuilder turns an article and store entries into spun articles. Entries are
 * keyed "start_end" by 1-based inclusive character positions and hold the source reading first,
 * then options. build() takes an ArticleNumber {k, n} and splices one reading of each entry into
 * the text. The tests cover how many distinct articles entries allow, how options take the word's
 * form and fix a preceding a/an, how ranges keep punctuation, blanks and line breaks, and which
 * entries reserved keywords hold fixed. mirrored() and ArticleNumbering, whose CapNumbering state
 * carries from one numbering to the next, decide the number each item gets.
 */
#include "spinner/SpunArticle.h"
#include "spinner/ReservedKeywords.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

SpunArticleBuilder builder(const QString& article, const QList<StoreEntry>& entries,
    SpinMode mode = SpinMode::SelectionsOnly, const QString& reserved = {})
{
    // Construction alone can throw SpinError (see MalformedKeysFailTheBuild).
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
        // Keys "1_1", "3_3" up to "9_9" (i * 2 + 1), the positions of the letters in "a b c d e";
        // each entry has "w" and nine options, ten readings in all.
        StoreEntry entry { QStringLiteral("%1_%2").arg(i * 2 + 1).arg(i * 2 + 1), { QStringLiteral("w") } };
        for (int v = 1; v < 10; ++v)
            entry.values.append(QStringLiteral("o%1").arg(v));
        entries.append(entry);
    }
    return entries;
}

// `words` words "w0 w1 ...", each an entry with the readings "aI" and "bI" besides its own.
struct ManyWords {
    QString article;
    QList<StoreEntry> entries;

    explicit ManyWords(int words)
    {
        QStringList text;
        for (int i = 0; i < words; ++i) {
            const QString word = QStringLiteral("w%1").arg(i);
            // Starts are 1-based: "w0" gets "1_2"; after "w0 " the article is 3 long, so "w1" gets
            // "4_5".
            const qsizetype start = article.size() + 1;
            article += word + QLatin1Char(' ');
            entries.append({ QStringLiteral("%1_%2").arg(start).arg(start + word.size() - 1),
                { word, QStringLiteral("a%1").arg(i), QStringLiteral("b%1").arg(i) } });
        }
    }
};

// The words of `spun` that differ from the source's at the same place.
QSet<QString> changedWords(const QString& source, const QString& spun)
{
    // Both texts are split at single blanks and compared place by place up to the shorter list;
    // the article's trailing blank gives an equal empty last item.
    const QStringList from = source.split(QLatin1Char(' ')), to = spun.split(QLatin1Char(' '));
    QSet<QString> changed;
    for (qsizetype i = 0; i < std::min(from.size(), to.size()); ++i) {
        if (from.at(i) != to.at(i))
            changed.insert(to.at(i));
    }
    return changed;
}

} // namespace

TEST(SpunArticle, AllWordsArticlesAreNeverTheSourceAndAllDiffer)
{
    const struct {
        int words;
        qint32 possible; // as the pop-up states it
    } cases[] = { { 2, 8 }, { 3, 26 }, { 60, 10000 } };
    for (const auto& c : cases) {
        const ManyWords source(c.words);
        const SpunArticleBuilder b = builder(source.article, source.entries, SpinMode::AllWords);
        EXPECT_EQ(b.distinctArticles(PossibleArticles::cap), c.possible) << c.words;
        CapNumbering state;
        ArticleNumbering numbering(state, c.possible, 0, true);
        QSet<QString> seen;
        // At most 2000 items are built; none may equal the source or any earlier article.
        for (qint32 item = 1; item <= std::min<qint32>(c.possible, 2000); ++item) {
            const QString spun = b.build(numbering.numberOf(item));
            EXPECT_NE(spun, source.article) << c.words << " words, article " << item;
            EXPECT_FALSE(seen.contains(spun)) << c.words << " words, article " << item << " repeats";
            seen.insert(spun);
        }
    }
}

TEST(SpunArticle, NeighbouringAllWordsArticlesDifferAcrossTheText)
{
    const ManyWords source(80);
    const SpunArticleBuilder b = builder(source.article, source.entries, SpinMode::AllWords);
    CapNumbering state;
    ArticleNumbering numbering(state, 10000, 0, true);
    QList<QSet<QString>> changed;
    for (qint32 item = 1; item <= 10; ++item)
        changed.append(changedWords(source.article, b.build(numbering.numberOf(item))));
    for (qsizetype i = 0; i < changed.size(); ++i) {
        // Each of the first ten articles must change over 30 of the 80 words, and any two may
        // share under 70% of the earlier one's changed words.
        EXPECT_GT(changed.at(i).size(), 30) << "article " << i + 1 << " changes words all over the text";
        for (qsizetype j = i + 1; j < changed.size(); ++j) {
            const double shared = double((changed.at(i) & changed.at(j)).size()) / changed.at(i).size();
            EXPECT_LT(shared, 0.7) << "articles " << i + 1 << " and " << j + 1;
        }
    }
}

TEST(SpunArticle, ReadingsThatRepeatAndReservedWordsAddNoArticles)
{
    const QString article = QStringLiteral("Dog and cat");
    // "Dog" and "dog" differ only in case and "kitty" and "kitty " only in a trailing blank, so
    // each entry has two distinct readings: 2 × 2 - 1 = 3 articles, with "hound" taking the
    // capital of "Dog".
    const QList<StoreEntry> entries {
        { QStringLiteral("1_3"), { QStringLiteral("Dog"), QStringLiteral("dog"), QStringLiteral("hound") } },
        { QStringLiteral("9_11"), { QStringLiteral("cat"), QStringLiteral("kitty"), QStringLiteral("kitty ") } },
    };
    const SpunArticleBuilder b = builder(article, entries, SpinMode::AllWords);
    EXPECT_EQ(b.distinctArticles(PossibleArticles::cap), 3);
    QStringList spun;
    for (qint64 k = 1; k <= 3; ++k)
        spun.append(b.build({ k, 3 }));
    spun.sort();
    EXPECT_EQ(spun,
        (QStringList {
            QStringLiteral("Dog and kitty"), QStringLiteral("Hound and cat"), QStringLiteral("Hound and kitty") }));

    // With "cat" reserved its entry stays fixed, which leaves 2 - 1 = 1 article.
    const SpunArticleBuilder reservedCat = builder(article, entries, SpinMode::AllWords, QStringLiteral("cat"));
    EXPECT_EQ(reservedCat.distinctArticles(PossibleArticles::cap), 1);
    EXPECT_EQ(reservedCat.build({ 1, 1 }), QStringLiteral("Hound and cat"));
}

TEST(SpunArticle, OptionsTakeTheWordsFormAndTheirArticle)
{
    const struct {
        const char* article;
        const char* key;
        const char* option;
        const char* expected;
    } cases[] = {
        { "Big dogs bark.", "1_3", "large", "Large dogs bark." },
        { "The NASA team", "5_8", "agency", "The AGENCY team" },
        { "He ate an apple.", "11_15", "pear", "He ate a pear." },
        { "A dog came.", "3_5", "elephant", "An elephant came." },
        { "AN owl.", "4_6", "bird", "A bird." },
        { "Anna dog", "6_8", "owl", "Anna owl" }, // not an article
        { "a useful one", "3_8", "unusual", "an unusual one" },
        { "an hour", "4_7", "unit", "a unit" },
        // across quote marks and brackets
        { "a \"hard\" plan", "4_7", "easy", "an \"easy\" plan" },
        { "An (old) car", "5_7", "new", "A (new) car" },
        { "a \u201Chard\u201D plan", "4_7", "easy", "an \u201Ceasy\u201D plan" },
        { "a ' hard' plan", "5_8", "easy", "an ' easy' plan" },
        { "a(hard) plan", "3_6", "easy", "a(easy) plan" }, // no blank after the article
        { "Anna \"hard\" plan", "7_10", "easy", "Anna \"easy\" plan" },
    };
    // Article 2 of 2 picks the option; "an hour" to "a unit" and "a useful" to "an unusual" show
    // that the a/an choice goes by more than the option's first letter.
    for (const auto& c : cases) {
        const QString article = QString::fromUtf8(c.article);
        const KeyNumbers range = KeyNumbers::parse(QString::fromUtf8(c.key));
        // The first reading is the article's own text under the key, cut with mid(start - 1, end -
        // start + 1); "1_3" in "Big dogs bark." gives "Big".
        const QList<StoreEntry> entries { { QString::fromUtf8(c.key),
            { article.mid(range.first - 1, range.second - range.first + 1), QString::fromUtf8(c.option) } } };
        EXPECT_EQ(built(article, entries, 2, 2), QString::fromUtf8(c.expected)) << c.article;
    }
}

TEST(SpunArticle, EvenArticlesCountDownFromTheEnd)
{
    QList<qint64> order;
    // Odd numbers stay, and an even k becomes the largest even number not above n, plus 2, minus
    // k: for n = 5, 2 and 4 swap, giving 1, 4, 3, 2, 5; for n = 10, 2 becomes 10.
    for (qint64 k = 1; k <= 5; ++k)
        order.append(mirrored(k, 5));
    EXPECT_EQ(order, (QList<qint64> { 1, 4, 3, 2, 5 }));
    EXPECT_EQ(mirrored(2, 10), 10);
    EXPECT_EQ(mirrored(10, 10), 2);
}

TEST(SpunArticle, PicksOfCappedArticles)
{
    const SpunArticleBuilder five = builder(QStringLiteral("a b c d e"), fiveEntriesOfTen());
    // picks() gives each entry's index among its ten readings.
    EXPECT_EQ(five.picks({ mirrored(7, 10000), 10000 }), (QList<qint32> { 0, 0, 0, 6, 6 }));
    // 10000 + 2 - 12 = 9990.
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
    // Item 1 is the source, and the mirrored numbers give the three other combinations.
    for (const auto& c : cases)
        EXPECT_EQ(built(article, entries, mirrored(c.item, 4), 4), QString::fromUtf8(c.expected)) << c.item;
}

TEST(SpunArticle, EmptyStoreGivesTheArticleUnchanged)
{
    EXPECT_EQ(built(QStringLiteral("Nothing here."), {}, 1, 1), QStringLiteral("Nothing here."));
}

TEST(SpunArticle, SpliceKeepsPunctuationAndBlanks)
{
    // 1-based, "dog," spans 4 to 7, "here!" 14 to 18, "dog " 25 to 28 and "there." 29 to 34; the
    // article ends at 34, so "33_35" runs one past it.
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
    // The range 7_10 ends on the CR, yet the CR LF after the option stays a pair.
    const QList<StoreEntry> entries { { QStringLiteral("7_10"), { QStringLiteral("dog"), QStringLiteral("hound") } } };
    EXPECT_EQ(built(article, entries, 2, 2, SpinMode::AllWords), QStringLiteral("first hound\r\nsecond line"));
}

TEST(SpunArticle, ReservedEntriesKeepTheirText)
{
    const QList<StoreEntry> entries { { QStringLiteral("1_3"), { QStringLiteral("Car"), QStringLiteral("auto") } },
        { QStringLiteral("5_7"), { QStringLiteral("big"), QStringLiteral("large") } } };
    // The reserved text " car ,x" is trimmed and matched without case, so "Car" is held.
    const SpunArticleBuilder b
        = builder(QStringLiteral("Car big"), entries, SpinMode::SelectionsOnly, QStringLiteral(" car ,x"));
    // Only the second entry divides the count: article 2 of 2 picks its option.
    EXPECT_EQ(b.build({ 2, 2 }), QStringLiteral("Car large"));
    EXPECT_EQ(b.build({ 1, 2 }), QStringLiteral("Car big"));
}

TEST(SpunArticle, AllWordsEntriesStartingTogether)
{
    const QString article = QStringLiteral("a game plan here");
    // Both ranges start at character 3.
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
    // "two" (5 to 7) lies in both ranges; article 3 of 4 shows the first range's option with the
    // second range left out, so no text is spliced twice.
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
    // A start that is not a number, and an entry with no readings at all, each throw when the
    // builder is made.
    EXPECT_THROW(builder(QStringLiteral("a"), { { QStringLiteral("x_1"), { QStringLiteral("a") } } }), SpinError);
    EXPECT_THROW(builder(QStringLiteral("a"), { { QStringLiteral("1_1"), {} } }), SpinError);
}

TEST(ArticleNumbering, WithoutTheCapItemsKeepTheirMirroredNumber)
{
    CapNumbering state;
    ArticleNumbering numbering(state, 5, 0, true);
    // Item 2 gets mirrored(2, 5) = 4 and item 3 stays 3.
    EXPECT_EQ(numbering.numberOf(2), (ArticleNumber { 4, 5 }));
    EXPECT_EQ(numbering.numberOf(3), (ArticleNumber { 3, 5 }));
}

TEST(ArticleNumbering, AboveTheCapArticlesAreHandedOutInTurnAndKept)
{
    // With this state the 50001 articles above the cap are handed out from 10000 on, in the order
    // items are first asked for.
    CapNumbering state { true, 0, 0 };
    ArticleNumbering numbering(state, 10000, 50001, true);
    // mirrored(10000, 50001) = 50000 + 2 - 10000 = 40002; the next new item gets 10001, which is
    // odd and so kept as it is.
    EXPECT_EQ(numbering.numberOf(7), (ArticleNumber { mirrored(10000, 50001), 50001 }));
    EXPECT_EQ(numbering.numberOf(3), (ArticleNumber { 10001, 50001 }));
    EXPECT_EQ(numbering.numberOf(7), (ArticleNumber { mirrored(10000, 50001), 50001 })); // the same item again
    // Two numbers have gone out, since the repeated item reused its own.
    EXPECT_EQ(state.extraArticle, 2);

    // The numbering goes on in the next window of the same run.
    ArticleNumbering next(state, 10000, 50001, true);
    // A new numbering over the same state goes on at 10002.
    EXPECT_EQ(next.numberOf(1), (ArticleNumber { mirrored(10002, 50001), 50001 }));
}

TEST(ArticleNumbering, TheCapCaseNeedsASelectionsOnlyBuildFirst)
{
    CapNumbering state;
    ArticleNumbering numbering(state, 10000, 50001, true);
    // A default state leaves the cap path off: item 7 keeps {7, 10000} and nothing is handed out.
    EXPECT_EQ(numbering.numberOf(7), (ArticleNumber { 7, 10000 }));
    EXPECT_EQ(state.extraArticle, 0);
}
