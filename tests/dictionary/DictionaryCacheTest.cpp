/*
 * Checks that a highlight scan notices an edit to a letter file that another program made after
 * the dictionary cache had already read it. Each case builds a fresh fixture folder and optionally
 * routes the folder or the letter file through a symbolic link. It runs one scan to load the
 * original line, then applies its edit twice and scans after each edit. Every edit keeps the
 * line's byte length and, where it can, the file's times, so the change must be caught without a
 * new size or time.
 */
#include "dictionary/DictionaryCache.h"
#include "dictionary/HighlightScan.h"
#include "platform/RichTextBox.h"

#include "tests/dictionary/DictionaryFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedSeams.h"
#include "tests/support/TextLists.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace {

// The fixture's letter file for words starting with "g"; its one line starts as
// "great/grand/large\r\n".
const QString letterFile = QStringLiteral("gsynonyms.syn");

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size());
}

// Gives `path` the access and modification times of `from`, to the nanosecond.
void copyTimes(const QString& from, const QString& path)
{
    // Zero-initialised so a failed stat leaves no stray fields before the assertion stops the
    // helper.
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(from).constData(), &info), 0);
    // Access time first, then modification time, as utimensat expects; the flag 0 follows links,
    // so a linked path gets the target's times.
    const timespec times[] = { info.st_atim, info.st_mtim };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

void renameOver(const QString& from, const QString& to)
{
    ASSERT_EQ(std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0)
        << to.toStdString();
}

// Points the link at `link` to `target` as editors and `ln -sf` do: a new link renamed over it.
void repoint(const QString& link, const QString& target)
{
    // The new link is built beside the old one and renamed over it, so the name never goes missing
    // in between.
    const QString fresh = link + QStringLiteral(".new");
    ASSERT_TRUE(QFile::link(target, fresh));
    renameOver(fresh, link);
}

void copyFolder(const QString& from, const QString& to)
{
    // Only plain files are copied; subfolders of `from` are left out.
    ASSERT_TRUE(QDir().mkpath(to));
    for (const QString& name : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name))) << name.toStdString();
}

// An edit made by another program: `folder` is the program folder as the scan sees it,
// `aside` a place for anything the edit moves away; `n` tells the edits of one case apart.
using Edit = void (*)(const QString& folder, const QString& aside, int n, const QByteArray& content);

} // namespace

TEST(DictionaryCache, TheNextScanSeesEditsMadeByOtherPrograms)
{
    // Each case pairs a way of laying out the folder with one kind of edit.
    const struct {
        const char* name;
        bool folderThroughLink; // the program folder is named by a symbolic link
        bool letterFileIsLink;
        Edit edit;
    } cases[] = {
        { "written in place, times put back", false, false,
            [](const QString& folder, const QString&, int, const QByteArray& content) {
                const QString path = QDir(folder).filePath(letterFile);
                // Writing the letter file changes its times, so they are parked on another file of
                // the folder and put back afterwards.
                const QString times = QDir(folder).filePath(QStringLiteral("synonyms.syn"));
                copyTimes(path, times);
                writeFile(path, content);
                copyTimes(times, path);
            } },
        { "replaced by a rename", false, false,
            [](const QString& folder, const QString&, int, const QByteArray& content) {
                const QString path = QDir(folder).filePath(letterFile);
                writeFile(path + QStringLiteral(".tmp"), content);
                copyTimes(path, path + QStringLiteral(".tmp"));
                // The rename gives the name a new file with the old size and times.
                renameOver(path + QStringLiteral(".tmp"), path);
            } },
        { "program folder moved away, an edited copy in its place", false, false,
            [](const QString& folder, const QString& aside, int n, const QByteArray& content) {
                const QString moved = QDir(aside).filePath(QStringLiteral("moved%1").arg(n));
                // The scan's path now names a different folder whose letter file has the old
                // times.
                renameOver(folder, moved);
                copyFolder(moved, folder);
                writeFile(QDir(folder).filePath(letterFile), content);
                copyTimes(QDir(moved).filePath(letterFile), QDir(folder).filePath(letterFile));
            } },
        { "letter file link pointed at another file", false, true,
            [](const QString& folder, const QString& aside, int n, const QByteArray& content) {
                const QString target = QDir(aside).filePath(QStringLiteral("letter%1").arg(n));
                writeFile(target, content);
                repoint(QDir(folder).filePath(letterFile), target);
            } },
        { "program folder link pointed at an edited copy", true, false,
            [](const QString& folder, const QString& aside, int n, const QByteArray& content) {
                const QString copy = QDir(aside).filePath(QStringLiteral("copy%1").arg(n));
                copyFolder(folder, copy);
                writeFile(QDir(copy).filePath(letterFile), content);
                repoint(folder, copy);
            } },
    };
    // Both contents have the same 19 bytes as the original "great/grand/large\r\n", differing by
    // one letter.
    const QByteArray contents[] = { "great/grant/large\r\n", "great/grunt/large\r\n" };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case, so one case's links and edits never reach the next.
        DictionaryFixture fixture;
        QTemporaryDir aside;
        QString folder = fixture.filePath(QString());
        std::optional<ScopedEnvironment> home;
        if (c.folderThroughLink) {
            const QString link = aside.filePath(QStringLiteral("home"));
            ASSERT_TRUE(QFile::link(fixture.filePath(QString()), link));
            folder = link;
            // Held in an optional so only the linked-folder case sets it; it is destroyed at the
            // end of this case's iteration.
            home.emplace("VELLORIC_HOME", QFile::encodeName(link));
        }
        if (c.letterFileIsLink) {
            const QString target = aside.filePath(QStringLiteral("letter"));
            // The real letter file moves into `aside` and the link takes its name, so later edits
            // can repoint the link.
            renameOver(fixture.filePath(letterFile), target);
            ASSERT_TRUE(QFile::link(target, fixture.filePath(letterFile)));
        }
        RichTextBox article;
        article.setText(QStringLiteral("great"));
        QStringList colBuffer;
        QStringList colWrdsinBlue;
        HighlightScan::run(article, colBuffer, colWrdsinBlue);
        // This first scan loads the cache with the original line, which each edit must then
        // displace.
        ASSERT_EQ(colBuffer, texts({ "great/grand/large\r\n" }));
        // Twice: the file read afresh after the first edit must be watched as well.
        for (int n = 0; n < 2; ++n) {
            c.edit(folder, aside.path(), n, contents[n]);
            HighlightScan::run(article, colBuffer, colWrdsinBlue);
            // The scan must return exactly the edited line, not the cached original.
            EXPECT_EQ(colBuffer, QStringList { QString::fromLatin1(contents[n]) }) << "edit " << n;
        }
    }
}
