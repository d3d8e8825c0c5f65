/*
 * Tests titleVariants, which turns a title into rows that each swap one known word for one of its
 * synonyms. A lookup gives, for a word, the dictionary lines whose head matches it. The local
 * dictionary helper builds that lookup from inline lines, and one test lets titleVariants read
 * per-letter files from a TestProgramFolder instead. The cases pin down whole-word matching,
 * repeated words, literal insertion, the kept capitalisation of the replaced word, and words left
 * alone because they are reserved keywords or look like names. A title with no known word comes
 * back as its only row.
 */
#include "spinner/TitleVariants.h"
#include "spinner/ReservedKeywords.h"
#include "tests/support/TestProgramFolder.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

// A dictionary of a few lines, looked up as the letter files are: head lower-cased.
HeadLinesOf dictionary(const QStringList& lines)
{
    // The lambda captures the lines by value, so the lookup outlives the list it was built from.
    // Each call scans every line and compares the head with the word, both lower-cased, so
    // "BIG/huge" answers "big".
    return [lines](const QString& word) {
        QList<QStringList> matching;
        for (const QString& line : lines) {
            // split always yields at least one field, so first() is the head even for a line
            // without '/'. The remaining fields are its synonyms.
            const QStringList fields = line.split(QLatin1Char('/'));
            if (fields.first().toLower() == word.toLower())
                matching.append(fields);
        }
        // Matching lines come back in their dictionary order, which EveryMatchingLineContributes
        // relies on for the order of its rows.
        return matching;
    };
}

// Built from an empty text; every test that passes it expects every known word to be offered for
// replacement.
const ReservedKeywords noneReserved { QString() };

} // namespace

TEST(TitleVariants, Examples)
{
    // "Quick dog tips" shows the row order: the first word's two synonyms, then the second word's
    // one. "tips" has no line of its own and adds no row.
    const HeadLinesOf dict = dictionary({ QStringLiteral("quick/fast/rapid"), QStringLiteral("dog/hound"),
        QStringLiteral("cat/feline"), QStringLiteral("3d/three-dimensional") });
    const struct {
        QString title;
        QStringList rows;
    } cases[] = {
        { QStringLiteral("Quick dog tips"),
            { QStringLiteral("Fast dog tips"), QStringLiteral("Rapid dog tips"), QStringLiteral("Quick hound tips") } },
        { QStringLiteral("dog eats dog"), { QStringLiteral("hound eats hound"), QStringLiteral("hound eats hound") } },
        // whole words only: the inside of a longer word stays
        { QStringLiteral("cat catalog"), { QStringLiteral("feline catalog") } },
        { QStringLiteral("my cat's toy"), { QStringLiteral("my feline's toy") } },
        { QStringLiteral("3D prints"), { QStringLiteral("three-dimensional prints") } },
        { QStringLiteral("3d prints"), { QStringLiteral("three-dimensional prints") } },
        { QStringLiteral("Nothing known"), { QStringLiteral("Nothing known") } },
        { QString(), {} },
    };
    // The title is streamed after the check, so a failing case names itself in the test output.
    for (const auto& c : cases) {
        EXPECT_EQ(titleVariants(c.title, QString(), noneReserved, dict), c.rows) << c.title.toStdString();
    }
}

TEST(TitleVariants, SynonymsAreInsertedLiterally)
{
    // The synonym holds a backslash group reference and "$&", and they appear as written in the
    // result. Its trailing space plus the title's own space gives the two spaces before "day".
    EXPECT_EQ(titleVariants(
                  QStringLiteral("big day"), QString(), noneReserved, dictionary({ QStringLiteral("big/ \\1 $& ") })),
        QStringList { QStringLiteral(" \\1 $&  day") });
}

TEST(TitleVariants, EveryMatchingLineContributes)
{
    // Both lines match "big" despite the head's case, and each contributes its synonym as its own
    // row.
    EXPECT_EQ(titleVariants(QStringLiteral("big"), QString(), noneReserved,
                  dictionary({ QStringLiteral("big/large"), QStringLiteral("BIG/huge") })),
        (QStringList { QStringLiteral("large"), QStringLiteral("huge") }));
}

TEST(TitleVariants, FromTheLetterFiles)
{
    // With no lookup argument, titleVariants reads the file named after the word's first letter.
    // Here that is "qsynonyms.syn" for "quick", and it has CRLF line ends.
    TestProgramFolder folder;
    folder.write(QStringLiteral("qsynonyms.syn"), "quick/fast/rapid\r\n");
    folder.write(QStringLiteral("dsynonyms.syn"), "dog/hound\r\n");
    folder.write(QStringLiteral("tsynonyms.syn"), "tip/hint\r\n");
    EXPECT_EQ(titleVariants(QStringLiteral("Quick dog tips"), QString(), noneReserved),
        (QStringList {
            QStringLiteral("Fast dog tips"), QStringLiteral("Rapid dog tips"), QStringLiteral("Quick hound tips") }));
    // No "csynonyms.syn" exists for "cat", and that surfaces as std::runtime_error rather than as
    // a title with fewer rows.
    EXPECT_THROW(titleVariants(QStringLiteral("quick cat"), QString(), noneReserved), std::runtime_error);
}

TEST(TitleVariants, TheWordsFormAndReservedKeywordsAreKept)
{
    // "Rust" stays in spite of its capital because the reserved list "go, Rust" names it. "An Easy
    // Tip" becomes "A Simple Tip", so the article follows the new word. "BIG" comes back as
    // "LARGE".
    const HeadLinesOf dict = dictionary({ QStringLiteral("rust/corrode"), QStringLiteral("language/tongue"),
        QStringLiteral("easy/simple"), QStringLiteral("big/large"), QStringLiteral("tip/hint/idea") });
    const struct {
        const char* title;
        const char* reserved;
        QStringList rows;
    } cases[] = {
        { "Choose the Rust Language", "go, Rust", { QStringLiteral("Choose the Rust Tongue") } },
        { "An Easy Tip", "",
            { QStringLiteral("A Simple Tip"), QStringLiteral("An Easy Hint"), QStringLiteral("An Easy Idea") } },
        { "a big tip", "tip", { QStringLiteral("a large tip") } },
        { "BIG news", "", { QStringLiteral("LARGE news") } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            titleVariants(QString::fromUtf8(c.title), QString(), ReservedKeywords(QString::fromUtf8(c.reserved)), dict),
            c.rows)
            << c.title;
    }
}

TEST(TitleVariants, NamesAreKept)
{
    // In a sentence-case title, "Main Street" is capitalised mid-title and is kept as a name. In
    // title case, every word is capitalised, so the article text decides: "Gene" is capitalised
    // mid-sentence there and is kept. "Frank" only starts a sentence and is not kept, and neither
    // is the leading "Gene" in "Gene therapy for Gene".
    const HeadLinesOf dict = dictionary({ QStringLiteral("great/good"), QStringLiteral("plan/scheme"),
        QStringLiteral("main/chief"), QStringLiteral("street/road"), QStringLiteral("frank/candid"),
        QStringLiteral("gene/factor"), QStringLiteral("talk/chat") });
    const struct {
        const char* title;
        const char* article;
        QStringList rows;
    } cases[] = {
        { "A great plan for Main Street", "",
            { QStringLiteral("A good plan for Main Street"), QStringLiteral("A great scheme for Main Street") } },
        // Title case: the article tells the names.
        { "A Great Plan For Main Street", "We walked down Main Street.",
            { QStringLiteral("A Good Plan For Main Street"), QStringLiteral("A Great Scheme For Main Street") } },
        { "Frank Talk With Gene", "Our friend Gene gave a frank talk.",
            { QStringLiteral("Candid Talk With Gene"), QStringLiteral("Frank Chat With Gene") } },
        { "Gene therapy for Gene", "", { QStringLiteral("Factor therapy for Gene") } },
        { "frank talk", "Frank came.", { QStringLiteral("candid talk"), QStringLiteral("frank chat") } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(titleVariants(QString::fromUtf8(c.title), QString::fromUtf8(c.article), noneReserved, dict), c.rows)
            << c.title;
    }
}
