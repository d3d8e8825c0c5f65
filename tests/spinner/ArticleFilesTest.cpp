/*
 * Tests for ArticleFiles, the spun articles kept as files in an "Articles" folder inside the
 * program folder. They cover the path for each format, writing, removing one file or all of them,
 * the emptiness check, copying into a chosen folder and clearing a folder's files. Each test runs
 * inside its own TestProgramFolder, so the paths resolve under that temporary folder.
 */
#include "spinner/ArticleFiles.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QThreadPool>

#include <gtest/gtest.h>

using ArticleFiles::Format;

TEST(ArticleFiles, NamesFollowTheFormat)
{
    // The folder must exist before filePath is called, because the expected paths are taken from
    // it.
    TestProgramFolder folder;
    const struct {
        Format format;
        const char* name;
    } cases[] = { { Format::Text, "Articles/Article3.txt" }, { Format::Word, "Articles/Article3.doc" },
        { Format::RichText, "Articles/Article3.rtf" } };
    for (const auto& c : cases)
        EXPECT_EQ(
            ArticleFiles::filePath(QStringLiteral("Article3"), c.format), folder.filePath(QString::fromUtf8(c.name)));
}

TEST(ArticleFiles, EveryFormatHoldsThePlainTextAndALineEnd)
{
    TestProgramFolder folder;
    // The é and the CRLF inside the text check that the bytes are UTF-8 and that inner line ends
    // are kept unchanged.
    const QString article = QStringLiteral("Caf\u00E9 one\r\ntwo");
    for (Format format : { Format::Text, Format::Word, Format::RichText }) {
        ArticleFiles::write(QStringLiteral("Article3"), format, article);
        QFile file(ArticleFiles::filePath(QStringLiteral("Article3"), format));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Even the Word and RichText formats hold the plain text, with exactly one CRLF added at
        // the end.
        EXPECT_EQ(QString::fromUtf8(file.readAll()), article + QStringLiteral("\r\n"));
    }
    // Only the Word file is removed; the Text and RichText files written above remain until
    // removeAll.
    ArticleFiles::remove(QStringLiteral("Article3"), Format::Word);
    EXPECT_FALSE(QFile::exists(ArticleFiles::filePath(QStringLiteral("Article3"), Format::Word)));
    ArticleFiles::removeAll();
    EXPECT_TRUE(ArticleFiles::isEmpty());
}

TEST(ArticleFiles, CopyMergesIntoTheTargetAndReplacesSameNames)
{
    TestProgramFolder folder;
    ArticleFiles::write(QStringLiteral("Article1"), Format::Text, QStringLiteral("new one"));
    ArticleFiles::write(QStringLiteral("Article2"), Format::Text, QStringLiteral("new two"));
    // targetIn adds "Articles" to the folder the user chose.
    const QString target = ArticleFiles::targetIn(folder.filePath(QStringLiteral("chosen")));
    EXPECT_EQ(target, folder.filePath(QStringLiteral("chosen/Articles")));
    folder.write(QStringLiteral("chosen/Articles/Article1.txt"), "old");
    folder.write(QStringLiteral("chosen/Articles/keep.txt"), "keep");

    // An empty list from copyTo means every file was copied: the old Article1.txt is overwritten,
    // and keep.txt, which has no counterpart, is left as it was.
    EXPECT_TRUE(ArticleFiles::copyTo(target).isEmpty());
    EXPECT_EQ(folder.read(QStringLiteral("chosen/Articles/Article1.txt")), QByteArray("new one\r\n"));
    EXPECT_EQ(folder.read(QStringLiteral("chosen/Articles/keep.txt")), QByteArray("keep"));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("chosen/Articles/Article2.txt"))));
}

TEST(ArticleFiles, ACopyThatCannotBeMadeIsReported)
{
    TestProgramFolder folder;
    ArticleFiles::write(QStringLiteral("Article1"), Format::Text, QStringLiteral("x"));
    // A file sits where the target folder should be, so nothing can be copied, and copyTo returns
    // the names of the files it could not copy.
    folder.write(QStringLiteral("chosen/Articles"), "a file, not a folder");
    EXPECT_EQ(ArticleFiles::copyTo(folder.filePath(QStringLiteral("chosen/Articles"))),
        QStringList { QStringLiteral("Article1.txt") });
}

TEST(ArticleFiles, RemovingFilesInAFolderKeepsItsSubFolders)
{
    TestProgramFolder folder;
    folder.write(QStringLiteral("t/a.txt"), "a");
    folder.write(QStringLiteral("t/sub/b.txt"), "b");
    // Only files directly in the folder are removed; subfolders and their contents are left.
    ArticleFiles::removeFilesIn(folder.filePath(QStringLiteral("t")));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("t/a.txt"))));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("t/sub/b.txt"))));
}

TEST(ArticleFiles, RemovingAllLeavesTheFolderAndItsSubFoldersAndNothingAside)
{
    TestProgramFolder folder;
    for (int i = 1; i <= 50; ++i)
        ArticleFiles::write(QStringLiteral("Article%1").arg(i), Format::Text, QStringLiteral("x"));
    folder.write(QStringLiteral("Articles/sub/b.txt"), "b");
    ArticleFiles::removeAll();
    EXPECT_TRUE(ArticleFiles::isEmpty());
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Articles/sub/b.txt"))));
    // Writing right after removeAll must land in the same Articles folder.
    ArticleFiles::write(QStringLiteral("Article1"), Format::Text, QStringLiteral("next spin"));

    // Waiting for the global thread pool lets any work queued there finish first. Only then does
    // the read check that this work did not delete or replace the file written after removeAll.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(folder.read(QStringLiteral("Articles/Article1.txt")), QByteArray("next spin\r\n"));
    // Hidden entries are included, and filter matches any name that contains "Articles". A single
    // match therefore means no second or renamed copy of the folder was left beside it.
    EXPECT_EQ(QDir(folder.path())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                  .filter(QStringLiteral("Articles")),
        QStringList { QStringLiteral("Articles") });
}
