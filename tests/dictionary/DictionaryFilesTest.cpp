/*
 * Checks the plain file layer of the dictionary and the cached index built on it. It covers which
 * letter file a word belongs to, how lines and slash-separated fields are read, the byte form of
 * writes, and whether the index picks up rewrites. Every test works in a temporary program folder.
 */
#include "dictionary/DictionaryFiles.h"
#include "dictionary/DictionaryCache.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TextLists.h"

#include <gtest/gtest.h>

using namespace DictionaryFiles;

// From the cases, an ASCII letter picks its lower-case file; digits, spaces, non-ASCII letters and
// the empty word all fall to "zsynonyms.syn".
TEST(DictionaryFiles, LetterFileByFirstCharacter)
{
    TestProgramFolder folder;
    const struct {
        const char* word;
        const char* file;
    } cases[] = { { "apple", "asynonyms.syn" }, { "Zebra", "zsynonyms.syn" }, { "zebra", "zsynonyms.syn" },
        { "3d", "zsynonyms.syn" }, { " quick", "zsynonyms.syn" }, { "\xc3\xa9lan", "zsynonyms.syn" },
        { "Quick", "qsynonyms.syn" }, { "", "zsynonyms.syn" } };
    for (const auto& c : cases)
        EXPECT_EQ(letterFileName(QString::fromUtf8(c.word)), QString::fromLatin1(c.file)) << c.word;
    EXPECT_EQ(letterFilePath(QStringLiteral("apple")), folder.filePath(QStringLiteral("asynonyms.syn")));
}

TEST(DictionaryFiles, LinesAndFields)
{
    TestProgramFolder folder;
    folder.write(QStringLiteral("qsynonyms.syn"),
        "quick/fast/rapid/in a hurry\r\nQuick/swift\r\nquick /slow\r\nquiet\nquell/\xe9touffer\r");
    const QString path = folder.filePath(QStringLiteral("qsynonyms.syn"));
    const QStringList lines = readLines(path);
    // Each of the three ending kinds closes a line, giving five.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.at(4), QStringLiteral("quell/\u00e9touffer"));
    EXPECT_EQ(fields(lines.at(0)), texts({ "quick", "fast", "rapid", "in a hurry" }));
    // An empty field between two slashes is kept, not dropped.
    EXPECT_EQ(fields(QStringLiteral("big//large")), texts({ "big", "", "large" }));
    EXPECT_EQ(head(QStringLiteral("fast")), QStringLiteral("fast"));
    // Heads match whatever their case, but "quick /slow" has a trailing space in its head and is
    // left out.
    EXPECT_EQ(headLines(QStringLiteral("QUICK"), path), texts({ "quick/fast/rapid/in a hurry", "Quick/swift" }))
        << "no trimming";
    EXPECT_THROW(readLines(folder.filePath(QStringLiteral("xsynonyms.syn"))), std::runtime_error);
}

TEST(DictionaryFiles, WritesEndEveryLineWithCrLfInTheCodePage)
{
    TestProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("esynonyms.syn"));
    appendLine(path, QStringLiteral("\u00e9lan/flair"));
    rewrite(path, readLines(path) << QStringLiteral("euro/\u20ac/\u4e2d"));
    appendLine(path, QStringLiteral("end"));
    // Every line ends in CRLF, and a character the code page lacks is written as '?'.
    EXPECT_EQ(folder.read(QStringLiteral("esynonyms.syn")), QByteArray("\xe9lan/flair\r\neuro/\x80/?\r\nend\r\n"));
}

TEST(DictionaryFiles, CachedIndexFollowsRewrites)
{
    TestProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("fsynonyms.syn"));
    rewrite(path, texts({ "fast/quick", "", "Fast/speedy" }));
    auto index = DictionaryCache::letterIndex(path);
    // The blank line is skipped, and both heads that differ only in case are found under the
    // lower-case key.
    EXPECT_EQ(index->value(QStringLiteral("fast")), texts({ "fast/quick", "Fast/speedy" }));
    rewrite(path, texts({ "fast/slow!", "", "Fast/speedy" })); // same size, same moment
    EXPECT_EQ(
        DictionaryCache::letterIndex(path)->value(QStringLiteral("fast")), texts({ "fast/slow!", "Fast/speedy" }));
    appendLine(path, QStringLiteral("fig/ficus"));
    // Appending grows the file, and the next lookup must include the new head.
    EXPECT_TRUE(DictionaryCache::letterIndex(path)->contains(QStringLiteral("fig")));
}
