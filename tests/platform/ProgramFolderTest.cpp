#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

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
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// An installed copy's layout: executables in lib/velloric, shipped files in share/velloric.
class InstalledCopy : public ::testing::Test {
protected:
    QTemporaryDir root;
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
    EXPECT_EQ(ProgramFolder::installedShippedFolder(bin), QDir::cleanPath(shipped));
    // A build tree's program folder holds its shipped files beside the executables.
    write(bin + QStringLiteral("/Brenholt.mdb"), "build tree");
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
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(QFile::permissions(home) & others) << "the folder is its owner's alone";
    for (const char* userFile : { "Brenholt.mdb", "Velloric.ini", "asynonyms.syn" })
        EXPECT_FALSE(QFile::permissions(home + QLatin1Char('/') + QLatin1String(userFile)) & others) << userFile;
}

TEST_F(InstalledCopy, ALaterStartKeepsTheUsersFilesAndBringsTheRestUpToDate)
{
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
    EXPECT_EQ(read(home + QStringLiteral("/images/btn_add.bmp")), "shipped picture");
}

TEST_F(InstalledCopy, ADatabaseDeletedByHandComesBackWithoutItsOldJournal)
{
    ProgramFolder::fill(shipped, home);
    QFile::remove(home + QStringLiteral("/Brenholt.mdb"));
    write(home + QStringLiteral("/Brenholt.mdb-wal"), "old journal");

    ProgramFolder::fill(shipped, home);

    EXPECT_EQ(read(home + QStringLiteral("/Brenholt.mdb")), "shipped database");
    EXPECT_FALSE(QFile::exists(home + QStringLiteral("/Brenholt.mdb-wal")));
}

TEST_F(InstalledCopy, AFolderThatCannotBeMadeIsAnError)
{
    write(root.filePath(QStringLiteral("blocked")), "a file where the folder would go");
    EXPECT_THROW(ProgramFolder::fill(shipped, root.filePath(QStringLiteral("blocked/Velloric"))), std::runtime_error);
}
