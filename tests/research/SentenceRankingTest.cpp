/*
 * Checks RankSentencePool, which turns a pool of "index¶sentence" entries into ListedSentence
 * rows. Each row is a cleaned sentence paired with the address at position index − 1 in the URL
 * list. Rows are ordered by how close each sentence is to the keyword and cut at a limit. Also
 * checks sentenceLimit, which derives that limit from two ticked items.
 */
#include "writer/SentenceRanking.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString Sep = QStringLiteral("\u00b6");

// Prefixes each sentence with its page index and the pilcrow, the way a harvest pools them.
QStringList poolOf(int index, const QStringList& sentences)
{
    QStringList pool;
    for (const QString& s : sentences)
        pool.append(QString::number(index) + Sep + s);
    return pool;
}

// Keeps only the sentences, so orders can be compared without the addresses.
QStringList sentencesOf(const QList<ListedSentence>& rows)
{
    QStringList out;
    for (const ListedSentence& row : rows)
        out.append(row.sentence);
    return out;
}

TEST(RankSentencePool, CleansEachSentence)
{
    // Brackets, braces, angle brackets and asterisks turn into blanks, and runs of dashes and
    // blanks shrink to one. A lone period between blanks is dropped. An item with no closing mark
    // of its own gets a period. A leading bracket leaves a leading blank behind.
    const struct {
        const char* pooled;
        const char* listed;
    } cases[] = {
        { "The U.S. market (in Europe) grew.", "The U S market in Europe grew." },
        { "a---b [c] {d} *e* <f>", "a-b c d e f." },
        { "Many   blanks . here", "Many blanks here." },
        { "(Bracket first) then text", " Bracket first then text." }, // the item is cleaned whole
        // A sentence end inside the item stays one; the item keeps its own closing mark.
        { "It manages memory. All programs have to manage it.", "It manages memory. All programs have to manage it." },
        { "He said \"go home.\" Then he left.", "He said \"go home.\" Then he left." },
        { "Go for it!", "Go for it!" },
        { "Wait for it... then go.", "Wait for it... then go." },
        { "Is it ready?\"", "Is it ready?\"" },
        { "Feed them weekly (once the fruit sets).", "Feed them weekly once the fruit sets." },
    };
    for (const auto& c : cases) {
        // "zzz" matches nothing and the limit is far above one, so each item comes back alone and
        // only its cleaning is checked.
        const auto rows = RankSentencePool(
            QStringLiteral("zzz"), poolOf(1, { QString::fromUtf8(c.pooled) }), { QStringLiteral("http://a/") }, 30000);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first().sentence, QString::fromUtf8(c.listed)) << c.pooled;
    }
}

TEST(RankSentencePool, OrdersByClosenessToTheKeyword)
{
    const QStringList pool = poolOf(1,
                                 { QStringLiteral("Cats sleep all day"), QStringLiteral("Every dog needs exercise"),
                                     QStringLiteral("dog training helps every puppy") })
        + poolOf(2, { QStringLiteral("Dog Training first, then play") });
    const QStringList urls { QStringLiteral("http://one/"), QStringLiteral("http://two/") };
    // The keyword is trimmed and compared without regard to case. A sentence with both words ranks
    // above one with only "dog", which ranks above one with neither. Between the two sentences
    // holding both words, pool order holds.
    const auto rows = RankSentencePool(QStringLiteral(" Dog Training "), pool, urls, 30000);
    EXPECT_EQ(sentencesOf(rows),
        (QStringList { QStringLiteral("dog training helps every puppy."),
            QStringLiteral("Dog Training first, then play."), QStringLiteral("Every dog needs exercise."),
            QStringLiteral("Cats sleep all day.") }));
    // Page 1's sentence carries the first address and page 2's the second.
    EXPECT_EQ(rows.at(0).url, QStringLiteral("http://one/"));
    EXPECT_EQ(rows.at(1).url, QStringLiteral("http://two/"));

    // Words of two characters do not count; a keyword's periods are blanks.
    const auto node = RankSentencePool(QStringLiteral("node.js"),
        poolOf(1, { QStringLiteral("Other text"), QStringLiteral("node js is fast") }), urls, 9);
    EXPECT_EQ(node.first().sentence, QStringLiteral("node js is fast."));
    const auto grouped = RankSentencePool(QStringLiteral("to do list"),
        poolOf(1, { QStringLiteral("What to do now"), QStringLiteral("My list") }), urls, 9);
    // "to" and "do" have two characters, so "What to do now" matches nothing and "My list" leads.
    EXPECT_EQ(grouped.first().sentence, QStringLiteral("My list."));
}

TEST(RankSentencePool, ListsExactlyTheLimitAcrossTheGroups)
{
    QStringList a, b, c;
    for (int i = 0; i < 40; ++i)
        a.append(QStringLiteral("dog sentence a%1").arg(i));
    for (int i = 0; i < 40; ++i)
        b.append(QStringLiteral("a dog sentence b%1").arg(i));
    for (int i = 0; i < 40; ++i)
        c.append(QStringLiteral("other c%1").arg(i));
    // The pool order is c, b, a, yet sentences that start with "dog" come before those where it is
    // the second word. Sentences without "dog" come last.
    const QStringList pool = poolOf(1, c) + poolOf(1, b) + poolOf(1, a);
    const QStringList urls { QStringLiteral("http://one/") };
    const auto rows = RankSentencePool(QStringLiteral("dog"), pool, urls, sentenceLimit(true, false));
    // With a limit of 50, all 40 of group a come first, then b0 to b9 in pool order.
    ASSERT_EQ(rows.size(), 50);
    EXPECT_EQ(rows.at(40).sentence, QStringLiteral("a dog sentence b0."));
    EXPECT_EQ(rows.last().sentence, QStringLiteral("a dog sentence b9."));
    // A limit of 100 takes groups a and b plus 20 of c; 30000 takes all 120.
    EXPECT_EQ(RankSentencePool(QStringLiteral("dog"), pool, urls, sentenceLimit(false, true)).size(), 100);
    EXPECT_EQ(RankSentencePool(QStringLiteral("dog"), pool, urls, sentenceLimit(false, false)).size(), 120);
}

TEST(RankSentencePool, ABlankKeywordKeepsPoolOrderAndUnknownIndexesAreLeftOut)
{
    const QStringList pool = poolOf(2, { QStringLiteral("Second page") }) + poolOf(1, { QStringLiteral("First page") })
        + poolOf(7, { QStringLiteral("Left over") });
    // A blank keyword leaves pool order as it is. Index 7 has no address among the two given, so
    // its sentence is dropped.
    const auto rows = RankSentencePool(QStringLiteral("   "), pool, { QStringLiteral("u1"), QStringLiteral("u2") }, 9);
    EXPECT_EQ(rows,
        (QList<ListedSentence> { { QStringLiteral("Second page."), QStringLiteral("u2") },
            { QStringLiteral("First page."), QStringLiteral("u1") } }));
    // An empty pool gives no rows whatever the limit.
    EXPECT_TRUE(RankSentencePool(QStringLiteral("x"), {}, {}, 50).isEmpty());
}

TEST(SentenceLimit, FollowsTheTickedItem)
{
    // No tick gives 30000 and the first tick alone gives 50. The second tick gives 100 whether or
    // not the first is ticked.
    EXPECT_EQ(sentenceLimit(false, false), 30000);
    EXPECT_EQ(sentenceLimit(true, false), 50);
    EXPECT_EQ(sentenceLimit(false, true), 100);
    EXPECT_EQ(sentenceLimit(true, true), 100);
}

} // namespace
