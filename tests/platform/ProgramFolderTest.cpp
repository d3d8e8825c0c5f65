/*
 * Tests how the program folder is found and filled: telling an installed copy from a build tree,
 * copying shipped files into a per-user folder, and choosing and vetting the folder VELLORIC_HOME
 * names. The InstalledCopy fixture builds a temporary root with an executables folder, a shipped
 * folder of five files and a home path that does not exist yet. fill runs once as a first start
 * and again after edits, to check which files are kept and which are refreshed. The path tests
 * change the working directory and environment for each case and restore the directory afterwards.
 */
#include "platform/ProgramFolder.h"
#include "tests/support/ByteNamedFolder.h"
#include "tests/support/ScopedSeams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Parent folders are made first; the ASSERT inside this void helper returns from the helper only,
// not from the calling test.
void write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray read(const QString& path)
{
    QFile file(path);
    // The marker makes a missing file compare unequal to any content, including empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// An installed copy's layout: executables in lib/velloric, shipped files in share/velloric.
class InstalledCopy : public ::testing::Test {
protected:
    QTemporaryDir root;
    // Members are initialised in declaration order, so root exists before these paths are built
    // from it.
    QString bin = root.filePath(QStringLiteral("lib/velloric"));
    QString shipped = root.filePath(QStringLiteral("share/velloric"));
    QString home = root.filePath(QStringLiteral("home/.local/share/Velloric"));

    void SetUp() override
    {
        QDir().mkpath(bin);
        write(shipped + QStringLiteral("/Brenholt.mdb"), "shipped database");
        write(shipped + QStringLiteral("/Velloric.ini"), "shipped settings");
        write(shipped + QStringLiteral("/asynonyms.syn"), "shipped synonyms");
        write(shipped + QStringLiteral("/start.html"), "shipped start page");
        write(shipped + QStringLiteral("/images/btn_add.bmp"), "shipped picture");
    }
};

} // namespace

TEST_F(InstalledCopy, IsToldFromABuildTreeByWhereItsShippedFilesLie)
{
    // The shipped folder is reported in cleaned form when the executables folder holds no database
    // of its own.
    EXPECT_EQ(ProgramFolder::installedShippedFolder(bin), QDir::cleanPath(shipped));
    // A build tree's program folder holds its shipped files beside the executables.
    write(bin + QStringLiteral("/Brenholt.mdb"), "build tree");
    // A database beside the executables marks a build tree, and a folder with no shipped sibling
    // is not an installed copy either; both give an empty string.
    EXPECT_EQ(ProgramFolder::installedShippedFolder(bin), QString());
    EXPECT_EQ(ProgramFolder::installedShippedFolder(root.filePath(QStringLiteral("elsewhere"))), QString());
}

TEST_F(InstalledCopy, TheFirstStartMakesAPrivateFolderWithEveryShippedFile)
{
    ProgramFolder::fill(shipped, home);
    for (const char* relative : { "Brenholt.mdb", "Velloric.ini", "asynonyms.syn", "start.html", "images/btn_add.bmp" })
        EXPECT_EQ(read(home + QLatin1Char('/') + QLatin1String(relative)),
            read(shipped + QLatin1Char('/') + QLatin1String(relative)))
            << relative;
    // Every group and other bit; none may be set on the folder or on the files that hold the
    // user's data.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(QFile::permissions(home) & others) << "the folder is its owner's alone";
    for (const char* userFile : { "Brenholt.mdb", "Velloric.ini", "asynonyms.syn" })
        EXPECT_FALSE(QFile::permissions(home + QLatin1Char('/') + QLatin1String(userFile)) & others) << userFile;
}

TEST_F(InstalledCopy, ALaterStartKeepsTheUsersFilesAndBringsTheRestUpToDate)
{
    // The first fill, followed by the user's edits, sets up the state a later start finds.
    ProgramFolder::fill(shipped, home);
    write(home + QStringLiteral("/Brenholt.mdb"), "the user's articles");
    write(home + QStringLiteral("/Velloric.ini"), "the user's key");
    write(home + QStringLiteral("/asynonyms.syn"), "the user's synonyms");
    QFile::remove(home + QStringLiteral("/images/btn_add.bmp"));
    write(shipped + QStringLiteral("/start.html"), "a newer start page");
    write(shipped + QStringLiteral("/Brenholt.mdb"), "a newer shipped database");

    ProgramFolder::fill(shipped, home);

    EXPECT_EQ(read(home + QStringLiteral("/Brenholt.mdb")), "the user's articles");
    EXPECT_EQ(read(home + QStringLiteral("/Velloric.ini")), "the user's key");
    EXPECT_EQ(read(home + QStringLiteral("/asynonyms.syn")), "the user's synonyms");
    EXPECT_EQ(read(home + QStringLiteral("/start.html")), "a newer start page");
    // Each file the user's edits left alone follows the shipped copy: the newer start page
    // replaces the old one and the deleted picture comes back, while the user's three files stay
    // unchanged even though the shipped database is newer.
    EXPECT_EQ(read(home + QStringLiteral("/images/btn_add.bmp")), "shipped picture");
}

TEST_F(InstalledCopy, ADatabaseDeletedByHandComesBackWithoutItsOldJournal)
{
    ProgramFolder::fill(shipped, home);
    QFile::remove(home + QStringLiteral("/Brenholt.mdb"));
    // A journal left beside a missing database is removed when the shipped copy is restored, so
    // the fresh file is not paired with old changes.
    write(home + QStringLiteral("/Brenholt.mdb-wal"), "old journal");

    ProgramFolder::fill(shipped, home);

    EXPECT_EQ(read(home + QStringLiteral("/Brenholt.mdb")), "shipped database");
    EXPECT_FALSE(QFile::exists(home + QStringLiteral("/Brenholt.mdb-wal")));
}

TEST_F(InstalledCopy, AFolderThatCannotBeMadeIsAnError)
{
    write(root.filePath(QStringLiteral("blocked")), "a file where the folder would go");
    // A file in place of the parent folder makes the folder impossible to create, and fill throws
    // rather than carrying on.
    EXPECT_THROW(ProgramFolder::fill(shipped, root.filePath(QStringLiteral("blocked/Velloric"))), std::runtime_error);
}

// The folder VELLORIC_HOME names is worked on by its own name, whatever its letters, a relative
// name taken from the working directory; a name that is not UTF-8 text is refused, shown with
// its byte escaped, never turned into another folder.
TEST(ProgramFolderPath, IsTheNamedFolderOrARefusalThatSaysToRenameIt)
{
    QTemporaryDir root;
    const QString accented = root.filePath(QStringLiteral("caf\u00e9"));
    ASSERT_TRUE(QDir().mkpath(accented) && QDir().mkpath(root.filePath(QStringLiteral("plain"))));
    const ByteNamedFolder byteNamed(root.filePath(QStringLiteral("plain")));
    ASSERT_FALSE(byteNamed.path().isEmpty());
    // The escaped form of the byte-named folder, which a refusal must quote.
    const QString shown = root.path() + QLatin1Char('/') + ByteNamedFolder::shown;

    // An empty workingDirectory keeps the current one, and an empty taken means the case expects a
    // refusal whose text quotes shown.
    const struct {
        const char* name;
        QByteArray workingDirectory; // unchanged when empty
        QByteArray home;
        QString taken; // refused, showing `shown`, when empty
        QString shown;
    } cases[] = {
        { "a name beyond ASCII", {}, QFile::encodeName(accented), accented, {} },
        { "a relative name", QFile::encodeName(accented), "sub", accented + QStringLiteral("/sub"), {} },
        { "a name that is not UTF-8", {}, byteNamed.path(), {}, shown },
        { "a relative name in a working directory that is not UTF-8", byteNamed.path(), "sub", {},
            shown + QStringLiteral("/sub") },
    };
    const QString before = QDir::currentPath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.workingDirectory.isEmpty()) {
            // chdir takes the raw bytes, so a working directory whose name is not UTF-8 can still
            // be entered.
            ASSERT_EQ(::chdir(c.workingDirectory.constData()), 0);
        }
        // Built inside the loop body, so each case's value is held for that iteration only.
        const ScopedEnvironment home("VELLORIC_HOME", c.home);
        try {
            EXPECT_EQ(ProgramFolder::path().toStdString(), c.taken.toStdString());
            // Reached only when path returned, so a case that expected a refusal fails here.
            EXPECT_FALSE(c.taken.isEmpty());
        } catch (const std::exception& refusal) {
            const QString text = QString::fromUtf8(refusal.what());
            EXPECT_TRUE(text.contains(QLatin1Char('"') + c.shown + QLatin1Char('"'))
                && text.contains(QStringLiteral("Please rename the folder")))
                << text.toStdString();
            // After a refusal, filePath refuses too, so no file is written to some other folder.
            EXPECT_THROW(ProgramFolder::filePath(QStringLiteral("errorLog.txt")), std::exception);
        }
        // Restores the working directory so later cases resolve relative names from the original
        // place.
        QDir::setCurrent(before);
    }
}

// The folder must be the user's, or not made yet (an installed copy's first start makes it);
// an empty or relative name (the working directory) or a folder that cannot be looked at is
// refused, never taken as the user's.
TEST(ProgramFolderOwner, OnlyAFullPathToAFolderOfTheUsersOrNoneYetIsTaken)
{
    QTemporaryDir root;
    write(root.filePath(QStringLiteral("file")), "a file, not a folder");
    // A link that points to itself never resolves to a folder, so its owner cannot be looked up.
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("loop")), root.filePath(QStringLiteral("loop"))));
    const struct {
        const char* name;
        QString folder;
        bool taken;
    } cases[] = {
        { "the user's folder", root.path(), true },
        { "a folder not made yet", root.filePath(QStringLiteral("new/Velloric")), true },
        { "an empty name", QString(), false },
        { "a relative name", QStringLiteral("Velloric"), false },
        { "a path through a file", root.filePath(QStringLiteral("file/Velloric")), false },
        { "a link that leads to itself", root.filePath(QStringLiteral("loop")), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.taken) {
            EXPECT_NO_THROW(ProgramFolder::requireOwnFolder(c.folder));
        } else {
            EXPECT_THROW(ProgramFolder::requireOwnFolder(c.folder), std::exception);
        }
    }
}
