/*
 * Checks how Settings reads the settings file in the program folder that each TestProgramFolder
 * sets up. A missing file or key gives the built-in default, and a written value wins. Wait values
 * become milliseconds only when they are a positive whole number of seconds, and reading the file
 * leaves it open to its owner alone. Each test builds its own folder, so no file carries over
 * between tests.
 */
#include "platform/Settings.h"
#include "platform/ProgramFolder.h"
#include "tests/support/TestProgramFolder.h"

#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

TEST(Settings, MissingFileGivesDefaults)
{
    TestProgramFolder folder;
    EXPECT_EQ(Settings::value(Settings::Key::SkippedHost), Settings::defaultValue(Settings::Key::SkippedHost));
    // With no file, the home page is start.html of the program folder, given as a file URL string.
    EXPECT_EQ(Settings::homePageUrl(), QUrl::fromLocalFile(folder.filePath(QStringLiteral("start.html"))).toString());
}

TEST(Settings, FileOverridesDefaultsAndKeepsAddresses)
{
    TestProgramFolder folder;
    // The key holds '+', '/' and '=', and the address has a port after a colon; both must come
    // back exactly as written.
    folder.write(Settings::fileName(), "[General]\nHomePage=http://127.0.0.1:8080/home\nSearchApiKey=k+e/y=\n");
    EXPECT_EQ(Settings::homePageUrl(), QStringLiteral("http://127.0.0.1:8080/home"));
    EXPECT_EQ(Settings::value(Settings::Key::SearchApiKey), QStringLiteral("k+e/y="));
}

TEST(Settings, ShippedFileMatchesTheBuiltInDefaults)
{
    TestProgramFolder folder({ Settings::fileName() });
    for (auto key :
        { Settings::Key::MakerSite, Settings::Key::HomePage, Settings::Key::SearchApiUrl, Settings::Key::SkippedHost,
            Settings::Key::SearchApiKey, Settings::Key::BrowserWaitSeconds, Settings::Key::ConnectStringWaitSeconds,
            Settings::Key::KeyringWaitSeconds, Settings::Key::LateResultWaitSeconds,
            Settings::Key::ScheduleRunLimitSeconds, Settings::Key::DatabaseWaitSeconds })
        EXPECT_EQ(Settings::value(key), Settings::defaultValue(key));
}

TEST(Settings, AWaitIsAPositiveNumberOfSecondsElseTheDefault)
{
    // Only a whole number above zero counts. ' 12 ' is trimmed to 12 and gives 12000. 0, -3, 1.5,
    // a word, an empty value and 999999999 (999999999000 ms, far past an int's 2147483647) all
    // give 60000, the default.
    const struct {
        const char* written;
        int ms;
    } cases[] = {
        { "5", 5000 },
        { " 12 ", 12000 },
        { "0", 60000 },
        { "-3", 60000 },
        { "1.5", 60000 },
        { "soon", 60000 },
        { "", 60000 },
        { "999999999", 60000 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        // A fresh folder per case, so each case reads only its own line.
        TestProgramFolder folder;
        folder.write(Settings::fileName(), QByteArray("[General]\nKeyringWaitSeconds=") + c.written + "\n");
        EXPECT_EQ(Settings::waitMs(Settings::Key::KeyringWaitSeconds), c.ms);
    }
}

// The file holds the account key: the shipped copy and every copy the program reads are its
// owner's alone.
TEST(Settings, OnlyTheOwnerMayReadTheFile)
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions others
        = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_EQ(QFile::permissions(TestProgramFolder::shippedSource() + QStringLiteral("/Velloric.ini")) & others,
        QFileDevice::Permissions())
        << "the shipped copy";

    TestProgramFolder folder;
    const QString path = folder.filePath(Settings::fileName());
    // A world-readable, a world-writable and an owner-only file must each end as read-write for
    // the owner alone once Settings has read it.
    for (const QFileDevice::Permissions mode : { ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther,
             ownerOnly | QFileDevice::WriteOther, ownerOnly }) {
        folder.write(Settings::fileName(), "[General]\nSearchApiKey=secret\n");
        QFile::setPermissions(path, mode);
        EXPECT_EQ(Settings::value(Settings::Key::SearchApiKey), QStringLiteral("secret"));
        EXPECT_EQ(QFile::permissions(path) & (ownerOnly | others), ownerOnly) << int(mode);
    }
}

TEST(ProgramFolder, FollowsTheHomeVariable)
{
    TestProgramFolder folder;
    EXPECT_EQ(ProgramFolder::filePath(QStringLiteral("images/a.bmp")), folder.filePath(QStringLiteral("images/a.bmp")));
}
