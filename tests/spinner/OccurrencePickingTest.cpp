/*
 * Tests for OccurrencePicking and ArticleMeasures over a RichTextBox. A click takes the word under
 * or before the caret position, while a drag widens an earlier occurrence to whole words in either
 * direction. Underlined text joins words into one phrase. The other checks cover which characters
 * are delimiters, the shown text, whole-word counts, and ArticleMeasures' word counts and
 * percentage texts. An Occurrence is compared as its (start, end) pair.
 */
#include "spinner/OccurrencePicking.h"
#include "spinner/ArticleMeasures.h"

#include "platform/RichTextBox.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using OccurrencePicking::Occurrence;

namespace {

const QString school = QStringLiteral("The school, the pupils.");

std::pair<int, int> pair(Occurrence o)
{
    return { o.start, o.end };
}

} // namespace

TEST(OccurrencePicking, ClickTakesTheWordUnderOrBeforeThePointer)
{
    RichTextBox article;
    article.setText(school);
    // Click positions are 0-based, while an occurrence starts at the 1-based position of its first
    // character and ends at the 1-based position just past its last. "school" fills indices 4 to
    // 9, hence (5, 11). A click on the comma at index 10 still takes the word before it.
    for (int c : { 4, 7, 9, 10 }) // "s", "h", "l" and the comma after the word
        EXPECT_EQ(pair(OccurrencePicking::clicked(article, c, false)), std::pair(5, 11)) << c;
    EXPECT_EQ(pair(OccurrencePicking::clicked(article, 0, false)), std::pair(1, 4));
    EXPECT_EQ(pair(OccurrencePicking::clicked(article, 22, false)), std::pair(17, 23));

    // A click on the second of two blanks finds no word and gives an empty occurrence at that
    // position.
    article.setText(QStringLiteral("a  b don't"));
    EXPECT_EQ(pair(OccurrencePicking::clicked(article, 2, false)), std::pair(3, 3))
        << "two blanks: an empty occurrence";
    // The apostrophe is a delimiter, so the "t" of "don't" is an occurrence of its own.
    EXPECT_EQ(pair(OccurrencePicking::clicked(article, 9, false)), std::pair(10, 11)) << "the t of don't";
}

TEST(OccurrencePicking, ClickAfterADragRunsOverUnderlinedDelimiters)
{
    RichTextBox article;
    article.setText(QStringLiteral("a high school day"));
    // "high school" is underlined. With the drag flag set, the click runs over the underlined
    // blank and takes the whole phrase, indices 2 to 12, which is (3, 14); without the flag it
    // stops at "high", (3, 7).
    article.setUnderline(2, 11, true);
    EXPECT_EQ(pair(OccurrencePicking::clicked(article, 3, true)), std::pair(3, 14));
    EXPECT_EQ(pair(OccurrencePicking::clicked(article, 3, false)), std::pair(3, 7));
}

TEST(OccurrencePicking, DragTakesWholeWordsBothWays)
{
    RichTextBox article;
    article.setText(school);
    const Occurrence pupils { 17, 23 };
    const Occurrence schoolWord { 5, 11 };
    // A drag combines the earlier occurrence with the word at the drag point: from "pupils" back
    // to "school" gives 5..23.
    EXPECT_EQ(pair(OccurrencePicking::dragged(article, 4, pupils)), std::pair(5, 23)) << "backwards";
    EXPECT_EQ(pair(OccurrencePicking::dragged(article, 18, schoolWord)), std::pair(5, 23)) << "forwards";
    // A default Occurrence stands for no earlier pick, so only the word at the drag point is
    // taken.
    EXPECT_EQ(pair(OccurrencePicking::dragged(article, 18, {})), std::pair(17, 23)) << "no occurrence yet";

    article.setText(QStringLiteral("a high school day"));
    article.setUnderline(2, 11, true);
    // Dragging inside the underlined phrase from "school" widens it to the whole phrase.
    EXPECT_EQ(pair(OccurrencePicking::dragged(article, 9, { 8, 14 })), std::pair(3, 14)) << "the whole phrase";
}

TEST(OccurrencePicking, DelimitersAndShownText)
{
    for (const QChar c : QStringLiteral(" '-_,.!\"?;:@[`{~"))
        EXPECT_TRUE(OccurrencePicking::isDelimiter(c)) << int(c.unicode());
    // Digits, letters, é, € and DEL are not delimiters.
    for (const QChar c : QStringLiteral("09AZaz\u00e9\u20ac\u007f"))
        EXPECT_FALSE(OccurrencePicking::isDelimiter(c)) << int(c.unicode());
    EXPECT_TRUE(OccurrencePicking::isDelimiter(QChar(0x4e2d))) << "outside the code page: a question mark";
    // The quotes, the "!", the comma and the final period are removed, and the two words are
    // joined by one blank.
    EXPECT_EQ(OccurrencePicking::shownText(QStringLiteral("\"Great!\", he.")), QStringLiteral("Great he"));
}

TEST(OccurrencePicking, DensityCountsWholeWordsInAnyCase)
{
    RichTextBox article;
    article.setText(QStringLiteral("School schools school"));
    // "School" matches in any case, but "schools" is not a whole word, so the count is 2.
    EXPECT_EQ(OccurrencePicking::wholeWordCount(article, QStringLiteral("school")), 2);
    EXPECT_EQ(OccurrencePicking::wholeWordCount(article, QString()), 0);
}

TEST(ArticleMeasures, WordsAndPercentages)
{
    const struct {
        const char* text;
        int words;
    } counts[]
        = { { "one  two\r\nthree", 3 }, { "a\tb", 1 }, { "  \r\n \r\n", 0 }, { "", 0 }, { "a\rb\nc", 1 }, { "x", 1 } };
    for (const auto& c : counts)
        EXPECT_EQ(ArticleMeasures::wordCount(QString::fromLatin1(c.text)), c.words) << c.text;

    // Percentages show at most two decimals with trailing zeros dropped. 1/160 is 0.625, which
    // rounds half to even to 0.62; 1/40000 is 0.0025 and shows as 0%; a zero total gives no text.
    EXPECT_EQ(ArticleMeasures::percentage(1, 8), QStringLiteral("12.5%"));
    EXPECT_EQ(ArticleMeasures::percentage(1, 3), QStringLiteral("33.33%"));
    EXPECT_EQ(ArticleMeasures::percentage(0, 8), QStringLiteral("0%"));
    EXPECT_EQ(ArticleMeasures::percentage(1, 160), QStringLiteral("0.62%")) << "halves to even";
    EXPECT_EQ(ArticleMeasures::percentage(2, 40), QStringLiteral("5%"));
    EXPECT_EQ(ArticleMeasures::percentage(1, 40000), QStringLiteral("0%")) << "no 16-bit limit";
    EXPECT_EQ(ArticleMeasures::percentage(1, 0), std::nullopt);
    EXPECT_EQ(ArticleMeasures::shownTotal(QStringLiteral("Total Words: 42")), 42);
}
