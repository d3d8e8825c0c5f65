/*
 * Tests for countPossibleArticles. Each test builds StoreEntry lists with the helpers below, wraps
 * them in a ReplacementSnapshot and a ReservedKeywords list, and counts them in one SpinMode. The
 * checks read two results: the capped count in `shown` and the uncapped product in `aboveCap`. The
 * cases cover separate entries, nested entries, reserved words, rounding, factors that overflow
 * and malformed input.
 */
#include "spinner/ArticleCount.h"
#include "spinner/ReservedKeywords.h"

#include <gtest/gtest.h>

namespace {

// The first value is `text` and each extra value is "optionN", so the entry holds `valueCount`
// values whenever `valueCount` is at least 1; entry("1_4", 3) gives { "word", "option1", "option2"
// }.
StoreEntry entry(const QString& key, int valueCount, const QString& text = QStringLiteral("word"))
{
    StoreEntry e { key, { text } };
    for (int i = 1; i < valueCount; ++i)
        e.values.append(QStringLiteral("option%1").arg(i));
    return e;
}

// The reserved list defaults to an empty string, which ReservedKeywords receives as written.
PossibleArticles count(const QList<StoreEntry>& entries, SpinMode mode, const QString& reserved = {})
{
    return countPossibleArticles(ReplacementSnapshot(entries), ReservedKeywords(reserved), mode);
}

// The keys are 1_5, 11_15, 21_25, 31_35 and 41_45. No two of them overlap, and each entry has 11
// values.
QList<StoreEntry> fiveSeparateEntriesOfEleven()
{
    QList<StoreEntry> entries;
    for (int i = 0; i < 5; ++i)
        entries.append(entry(QStringLiteral("%1_%2").arg(i * 10 + 1).arg(i * 10 + 5), 11));
    return entries;
}

} // namespace

TEST(ArticleCount, EmptyStoreGivesOne)
{
    const PossibleArticles result = count({}, SpinMode::SelectionsOnly);
    EXPECT_EQ(result.shown, 1);
    EXPECT_FALSE(result.aboveCap);
}

TEST(ArticleCount, SeparateEntriesMultiply)
{
    // Two separate entries of 3 and 4 values give 3 * 4.
    EXPECT_EQ(
        count({ entry(QStringLiteral("1_4"), 3), entry(QStringLiteral("10_14"), 4) }, SpinMode::SelectionsOnly).shown,
        12);
}

TEST(ArticleCount, WithoutReservedKeywordsTheProductStopsAboveTheCap)
{
    // The product already passes the cap of 10000 after four factors: 11^4 = 14641.
    const PossibleArticles result = count(fiveSeparateEntriesOfEleven(), SpinMode::AllWords);
    EXPECT_EQ(result.shown, 10000);
    EXPECT_EQ(result.aboveCap, 14641); // the fifth entry is not multiplied
}

TEST(ArticleCount, WithReservedKeywordsEveryEntryIsMultiplied)
{
    // Any non-empty reserved list, even one that names no key's word, gives the full 11^5 =
    // 161051.
    const PossibleArticles result = count(fiveSeparateEntriesOfEleven(), SpinMode::AllWords, QStringLiteral("nothing"));
    EXPECT_EQ(result.shown, 10000);
    EXPECT_EQ(result.aboveCap, 161051);
}

TEST(ArticleCount, AnOverflowingFactorIsLeftOut)
{
    QList<StoreEntry> entries;
    for (int i = 0; i < 6; ++i) // 50^5 fits, 50^6 does not
        entries.append(entry(QStringLiteral("%1_%2").arg(i * 10 + 1).arg(i * 10 + 5), 50));
    // The trailing entry of 2 shows that multiplying goes on after the skipped factor: 50^5 =
    // 312500000, times 2.
    entries.append(entry(QStringLiteral("100_104"), 2));
    EXPECT_EQ(count(entries, SpinMode::AllWords, QStringLiteral("x")).aboveCap, 312500000 * 2);
}

TEST(ArticleCount, ReservedEntriesAreNotMultipliedNorDividedOut)
{
    // The reserved list is comma-separated with blanks and mixed case, yet "Apple " still matches
    // the entry whose word is "apple". That entry's 7 values then drop out and only the 3 are
    // counted.
    const QString reserved = QStringLiteral("pear, Apple ");
    EXPECT_EQ(count({ entry(QStringLiteral("1_5"), 7, QStringLiteral("apple")), entry(QStringLiteral("10_14"), 3) },
                  SpinMode::SelectionsOnly, reserved)
                  .shown,
        3);
    // 5_15 is not reserved; 5_9 ("apple") is, so in the all-words mode it is not divided out.
    EXPECT_EQ(count({ entry(QStringLiteral("5_15"), 3), entry(QStringLiteral("5_9"), 4, QStringLiteral("apple")) },
                  SpinMode::AllWords, reserved)
                  .shown,
        3);
}

TEST(ArticleCount, OverlappingEntriesAreCorrectedByMode)
{
    // 5_9 lies inside 5_15, so the two entries overlap and the mode decides how the overlap is
    // corrected.
    const QList<StoreEntry> entries { entry(QStringLiteral("5_15"), 3), entry(QStringLiteral("5_9"), 4) };
    EXPECT_EQ(count(entries, SpinMode::AllWords).shown, 3);
    EXPECT_EQ(count(entries, SpinMode::SelectionsOnly).shown, 1);
}

TEST(ArticleCount, DivisionRoundsHalvesToEven)
{
    // Selections only: the outer entry's 4 divides once for each of the two entries inside it,
    // so 4 * 2 * x becomes 2x / 4: 10 / 4 gives 2 and 14 / 4 gives 4.
    for (const auto& [innerValues, expected] : { std::pair { 5, 2 }, std::pair { 7, 4 } }) {
        // 5_9 and 12_15 both lie inside 1_20, which makes two inner entries for the one outer
        // entry.
        const QList<StoreEntry> entries { entry(QStringLiteral("1_20"), 4), entry(QStringLiteral("5_9"), 2),
            entry(QStringLiteral("12_15"), innerValues) };
        EXPECT_EQ(count(entries, SpinMode::SelectionsOnly).shown, expected) << innerValues;
    }
}

TEST(ArticleCount, MalformedKeysAndEmptyEntriesFail)
{
    // The start and end of a key must be separated by an underscore.
    EXPECT_THROW(count({ entry(QStringLiteral("5-9"), 2) }, SpinMode::AllWords), SpinError);
    // Both ends of a key must be numbers.
    EXPECT_THROW(count({ entry(QStringLiteral("5_x"), 2) }, SpinMode::AllWords), SpinError);
    // An entry with no values fails, even when it lies inside a valid outer entry.
    EXPECT_THROW(count({ { QStringLiteral("1_20"), { QStringLiteral("a"), QStringLiteral("b") } },
                           { QStringLiteral("5_9"), {} } },
                     SpinMode::AllWords),
        SpinError);
}
