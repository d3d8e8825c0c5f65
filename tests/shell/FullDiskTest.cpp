// The files the programs rewrite, on a full disk: a rewrite that does not reach the disk fails
// as its caller reports a failed write, and the old file stays whole.

#include "dictionary/DictionaryFiles.h"
#include "dictionary/modSynonyms.h"
#include "platform/Registry.h"
#include "shell/ProjectFile.h"
#include "spinner/ArticleFiles.h"
#include "tests/support/ScopedSeams.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Whether `write` failed as a write that throws does.
bool throws(const std::function<void()>& write)
{
    // Any std::exception counts as a failed write; a call that returns normally counts as success
    // even if nothing reached the disk.
    try {
        write();
    } catch (const std::exception&) {
        return true;
    }
    return false;
}

TEST(FullDiskTest, ARewriteThatDoesNotReachTheDiskFailsAndLeavesTheOldFileWhole)
{
    const SmallDisk disk;
    REQUIRE_SMALL_DISK(disk);
    // The program folder sits on the small disk, so every file the cases rewrite runs out of room
    // once the disk is filled.
    const TestProgramFolder folder({}, disk.path());
    // Points the configuration home into the folder, so configuration files built from it resolve
    // onto the small disk too.
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toUtf8());
    ProjectState project;
    project.title = QStringLiteral("A new title");
    project.replacementStore = QStringLiteral("<Root></Root>");
    // Both replacement-store cases target this one path.
    const QString store = modSynonyms::storePath();

    // Each case gives the file it targets, the bytes put there while the disk still has room, and
    // a call that rewrites the file and reports whether that rewrite failed.
    const struct {
        const char* name;
        QString path;
        QByteArray before;
        std::function<bool()> writeFails;
    } cases[] = {
        { "a project", folder.filePath(QStringLiteral("article.vlr")), "<?xml version=\"1.0\"?><VLR version=\"1\"/>",
            [&] { return throws([&] { SaveProject(folder.filePath(QStringLiteral("article.vlr")), project); }); } },
        { "the replacement store from a project", store,
            "<Root><SynonymReplacement><Index>1-4</Index><Synonyms>word</Synonyms></SynonymReplacement></Root>\r\n",
            [&] {
                return throws([&] {
                    writeReplacementStore(QStringLiteral("<Root><SynonymReplacement><Index>2-5</Index><Synonyms>"
                                                         "other</Synonyms></SynonymReplacement></Root>"));
                });
            } },
        { "a replacement the spinner adds", store,
            "<Root><SynonymReplacement><Index>1-4</Index><Synonyms>word</Synonyms></SynonymReplacement></Root>\r\n",
            [&] {
                return throws(
                    [&] { modSynonyms::AddReplacement(store, QStringLiteral("6-9"), QStringLiteral("next")); });
            } },
        { "a line of the dictionary", DictionaryFiles::letterFilePath(QStringLiteral("word")), "word/term\r\n",
            [] {
                return throws([] {
                    DictionaryFiles::appendLine(
                        DictionaryFiles::letterFilePath(QStringLiteral("word")), QStringLiteral("wording/phrasing"));
                });
            } },
        { "a spun article", ArticleFiles::filePath(QStringLiteral("1"), ArticleFiles::Format::Text),
            "The article as it was spun first.\r\n",
            [] {
                return throws([] {
                    ArticleFiles::write(QStringLiteral("1"), ArticleFiles::Format::Text,
                        QStringLiteral("The article as it was spun again, a little longer."));
                });
            } },
        { "the log-on entry", Registry::autostartEntryPath(QStringLiteral("Korvath")),
            "[Desktop Entry]\nType=Application\nName=Trevalle\nExec=/opt/velloric/Trevalle\n",
            [] {
                // This call reports failure by its return code instead of throwing, so it is
                // compared with Success rather than passed through throws.
                return Registry::SetRegistryValue(Registry::RootKey::CurrentUser, Registry::kRunKey,
                           QStringLiteral("Korvath"), QStringLiteral("/opt/other/Trevalle"), Registry::REG_SZ)
                    != Registry::Success;
            } },
    };
    // Each case writes its old bytes, fills the disk, runs the rewrite, frees the disk and reads
    // the file back, so the cases do not depend on each other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Parent folders such as the dictionary's or the spun articles' may not exist yet in a
        // fresh folder.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.path).path()));
        QFile file(c.path);
        // Every byte must be written and flushed before the disk fills, or the comparison below
        // would not show whether the rewrite harmed the file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(c.before) == c.before.size() && file.flush());
        file.close();

        disk.fill();
        EXPECT_TRUE(c.writeFails());
        // Freed before reading, so the read-back cannot fail for lack of space.
        disk.free();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Equal only if the failed rewrite neither truncated nor partly replaced the old contents.
        EXPECT_EQ(file.readAll(), c.before);
        file.close();
    }
}

} // namespace
