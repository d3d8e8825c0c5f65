/*
 * Checks the article rules as plain functions, without a database. bodyCounter and lengthCounter
 * build the counter labels. refusal returns the message of the first failing check, or an empty
 * string when the article passes. refusal takes the article, the id of the article being edited
 * (null for a new one) and the stored article items. It refuses a title that exactly equals the
 * title of any stored item other than the edited one.
 */
#include "dialogs/ArticleRules.h"
#include "dialogs/TextBox.h"
#include "store/Records.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(ArticleCounters, CountCharactersWithLineBreaksAsTwoAndWordsByTheirFirstLetter)
{
    // Words are tokens split at single blanks that start with an ASCII letter. "3 apples and 2
    // pears" has 20 characters, but "3" and "2" start with digits, so it counts 3 words.
    struct Case {
        const char* body;
        const char* counter;
    };
    const Case cases[] = {
        { "Hello world", "(11 chars, 2 words)" },
        { "3 apples and 2 pears", "(20 chars, 3 words)" },
        { "(see below)", "(11 chars, 1 words)" },
        { "Hello\r\n\r\nworld", "(14 chars, 2 words)" },
        { "", "(0 chars, 0 words)" },
        { "one  two", "(8 chars, 2 words)" }, // two blanks give an empty token, no word
        { "one\ttwo", "(7 chars, 1 words)" }, // a tab separates nothing
        { "one\rtwo", "(7 chars, 1 words)" }, // nor does a lone CR
        { "\xc3\xa9t\xc3\xa9 summer", "(10 chars, 1 words)" }, // an accented first letter is no word
        { "\"Quoted\" Zed", "(12 chars, 1 words)" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Dialogs::ArticleRules::bodyCounter(QString::fromUtf8(c.body)), QString::fromUtf8(c.counter))
            << c.body;
}

// "ab\ncd" is five characters, but the bare LF counts as CRLF, giving 6. A line already holding
// CRLF gives the same count.
TEST(ArticleCounters, LengthCounterCountsABareLineFeedAsCrLf)
{
    EXPECT_EQ(Dialogs::ArticleRules::lengthCounter(QStringLiteral("ab\ncd"), 450), QStringLiteral("(6 of 450 chars)"));
    EXPECT_EQ(
        Dialogs::ArticleRules::lengthCounter(QStringLiteral("ab\r\ncd"), 250), QStringLiteral("(6 of 250 chars)"));
    // Without line breaks, TextBox::length is the plain character count.
    EXPECT_EQ(Dialogs::TextBox::length(QString(450, QLatin1Char('x'))), 450);
}

// Builds an article with only the three checked fields set; every other field keeps its default.
Store::Article article(const char* title, const char* description, const char* body)
{
    Store::Article a;
    a.strArticleTitle = QString::fromUtf8(title);
    a.strDescription = QString::fromUtf8(description);
    a.strArtBody = QString::fromUtf8(body);
    return a;
}

TEST(ArticleChecks, TheFirstFailingCheckGivesItsMessage)
{
    // A title of blanks alone with a subtitle set, so the article has details but no title.
    Store::Article onlySubtitle = article("  ", "", "");
    onlySubtitle.strArtSubTitle = QStringLiteral("sub");
    Store::Article allButDescription = article("T", " ", "B");
    // Everything but the description is filled; the single blank in the description trims to
    // nothing.
    allButDescription.strArtSubTitle = allButDescription.strKeywords = allButDescription.strArtHtmlBody
        = QStringLiteral("x");
    struct Case {
        Store::Article article;
        const char* message;
    };
    // The checks run in order: any details at all, then title, description and body. Each case
    // fails only the check whose message it expects.
    const Case cases[] = {
        { article("   ", "  ", " "), "Please add the article details." },
        { onlySubtitle, "Please add article title." },
        { allButDescription, "Please add description under Article Resources tab." },
        { article("T", "D", "   "), "Please add article body." },
        { article("T", "D", "\r\n\r\n"), "" }, // trimming removes blanks only
        { article("T", "D", "\tbody"), "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Dialogs::ArticleRules::refusal(c.article, Store::ArticleId(), {}), QString::fromUtf8(c.message))
            << c.message;
}

// The duplicate check compares titles exactly, with no case folding and no trimming. The edited
// article's own title is excluded from the comparison.
TEST(ArticleChecks, NoTwoArticlesShareATitleWhetherAddedOrRenamed)
{
    const QList<Store::ArticleItem> stored { { Store::ArticleId(4), QStringLiteral("First") },
        { Store::ArticleId(9), QStringLiteral("Second") } };
    const QString duplicate = QStringLiteral("Article with same title already exists in project.");
    struct Case {
        const char* title;
        qint64 currentId;
        bool refused;
    };
    const Case cases[] = {
        { "First", 0, true }, // a new article with a stored title
        { "first", 0, false }, // letter case counts
        { "First ", 0, false }, // and so does a trailing blank
        { "Third", 0, false }, { "Second", 4, true }, // renaming article 4 to article 9's title
        { "First", 4, false }, // article 4 keeping its own title
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Dialogs::ArticleRules::refusal(article(c.title, "D", "B"), Store::ArticleId(c.currentId), stored),
            c.refused ? duplicate : QString())
            << c.title << " " << c.currentId;
    }
    // With no stored items, no title is refused as a duplicate.
    EXPECT_EQ(Dialogs::ArticleRules::refusal(article("First", "D", "B"), Store::ArticleId(), {}),
        QString()); // an empty selector
}

} // namespace
