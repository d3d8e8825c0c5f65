/*
 * Checks PreviewArticle, which adds sentences under a sub-topic's heading,
 * WordCountPreviewArticle, which rewrites the "(Words  N )" header, and WithoutHeader, which cuts
 * that header off. The expected texts trace whole transfers, heading matches, line feeds, word
 * counts and when a header is recognized.
 */
#include "writer/ArticlePreview.h"

#include <gtest/gtest.h>

using namespace ArticlePreview;

// Lets gtest print a QString in a failure message as quoted text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// One transfer as the window runs it: append under the heading, then rewrite the header.
QString transfer(const QString& preview, const QString& subTopic, const QStringList& sentences)
{
    return WordCountPreviewArticle(PreviewArticle(preview, subTopic, sentences));
}

} // namespace

TEST(ArticlePreview, TransfersBuildSectionsUnderTheirHeadings)
{
    QString preview
        = transfer(QString(), QStringLiteral(" Dogs "), { QStringLiteral(" Big dogs "), QStringLiteral("Small dogs") });
    // Sub-topic and sentences are trimmed and joined with blanks. The count of five includes the
    // heading: Dogs, Big, dogs, Small, dogs.
    EXPECT_EQ(preview, QStringLiteral("(Words  5 )\r\n\r\nDogs\r\n\r\nBig dogs Small dogs"));

    preview = transfer(preview, QStringLiteral("Cats"), { QStringLiteral("Cats purr.") });
    EXPECT_EQ(
        preview, QStringLiteral("(Words  8 )\r\n\r\nDogs\r\n\r\nBig dogs Small dogs\r\n\r\nCats\r\n\r\nCats purr."));

    // "dogs" finds the heading "Dogs" whatever its case, so the sentence joins that section,
    // before Cats. Its 3 words bring the count from 8 to 11.
    preview = transfer(preview, QStringLiteral("dogs"), { QStringLiteral("Old dogs sleep.") });
    EXPECT_EQ(preview,
        QStringLiteral("(Words  11 )\r\n\r\nDogs\r\n\r\nBig dogs Small dogs Old dogs sleep. \r\n\r\n"
                       "Cats\r\n\r\nCats purr."));
}

TEST(ArticlePreview, HeadingIsAWholeLine)
{
    const QString dogFood = QStringLiteral("(Words  4 )\r\n\r\nDog Food\r\n\r\nKibble is dry.");
    // "Dog Food" only contains "food" and is not the whole line, so a new section is appended.
    EXPECT_EQ(PreviewArticle(dogFood, QStringLiteral("food"), { QStringLiteral("Fresh food.") }),
        dogFood + QStringLiteral("\r\n\r\nfood\r\n\r\nFresh food. "));

    // The sub-topic inside an earlier sentence does not stop the search for its heading.
    const QString mention = QStringLiteral("(Words  6 )\r\n\r\nIntro\r\n\r\nAbout food\r\n\r\nFood\r\n\r\nEat.");
    // Only the whole line "Food" matches, not "About food". The count stays 6, because
    // PreviewArticle alone does not recount.
    EXPECT_EQ(PreviewArticle(mention, QStringLiteral("food"), { QStringLiteral("More.") }),
        QStringLiteral("(Words  6 )\r\n\r\nIntro\r\n\r\nAbout food\r\n\r\nFood\r\n\r\nEat. More. "));
}

TEST(ArticlePreview, LineFeedsInSentencesBecomeBlanks)
{
    // Only the lone LF becomes a blank; the lone CR stays.
    EXPECT_EQ(PreviewArticle(QString(), QStringLiteral("T"), { QStringLiteral("a\nb\rc") }),
        QStringLiteral("T\r\n\r\na b\rc "));
}

TEST(ArticlePreview, WordCountHeader)
{
    // An old header over blanks alone leaves nothing, a stale count is replaced, and CR LF runs
    // between words shrink to one blank line.
    const struct {
        QString preview;
        QString expected;
    } cases[] = {
        // No words, no header: an empty preview stays empty.
        { QString(), QString() },
        { QStringLiteral("(Words  7 )\r\n\r\n  "), QString() },
        { QStringLiteral("  one two  "), QStringLiteral("(Words  2 )\r\n\r\none two") },
        { QStringLiteral("(Words  9 )\r\n\r\nthree short words"),
            QStringLiteral("(Words  3 )\r\n\r\nthree short words") },
        // A tab, a lone CR and punctuation belong to words; CR LF separates them.
        { QStringLiteral("a\tb c\rd e\r\nf - ."), QStringLiteral("(Words  6 )\r\n\r\na\tb c\rd e\r\nf - .") },
        { QStringLiteral("a\r\n\r\n\r\n\r\nb"), QStringLiteral("(Words  2 )\r\n\r\na\r\n\r\nb") },
        // Typed text with an early ")" is not a header and keeps every character.
        { QStringLiteral("Step (a) comes first"), QStringLiteral("(Words  4 )\r\n\r\nStep (a) comes first") },
        { QStringLiteral("Yes) we can"), QStringLiteral("(Words  3 )\r\n\r\nYes) we can") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WordCountPreviewArticle(c.preview), c.expected) << c.preview.toStdString();
}

TEST(ArticlePreview, HeaderIsCutOnlyWhereThePreviewBeginsWithIt)
{
    EXPECT_EQ(WithoutHeader(QStringLiteral("(Words  12 )\r\n\r\nBody")), QStringLiteral("Body"));
    EXPECT_EQ(WithoutHeader(QStringLiteral("(Words  12 )\r\nBody")), QStringLiteral("Body"));
    // A header that is not at the start, or a parenthesis unlike "(Words  N )", stays as text.
    EXPECT_EQ(WithoutHeader(QStringLiteral("Body (Words  12 )")), QStringLiteral("Body (Words  12 )"));
    EXPECT_EQ(WithoutHeader(QStringLiteral("(Words are many and long)\r\n")),
        QStringLiteral("(Words are many and long)\r\n"));
}
