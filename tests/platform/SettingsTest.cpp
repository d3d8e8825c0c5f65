#include "platform/Settings.h"
#include "platform/ProgramFolder.h"
#include "tests/support/TestProgramFolder.h"

#include <QUrl>

#include <gtest/gtest.h>

TEST(Settings, MissingFileGivesDefaults)
{
    TestProgramFolder folder;
    EXPECT_EQ(Settings::value(Settings::Key::SkippedHost), Settings::defaultValue(Settings::Key::SkippedHost));
    EXPECT_EQ(Settings::homePageUrl(), QUrl::fromLocalFile(folder.filePath(QStringLiteral("start.html"))).toString());
}

TEST(Settings, FileOverridesDefaultsAndKeepsAddresses)
{
    TestProgramFolder folder;
    folder.write(Settings::fileName(), "[General]\nHomePage=http://127.0.0.1:8080/home\nSearchApiKey=k+e/y=\n");
    EXPECT_EQ(Settings::homePageUrl(), QStringLiteral("http://127.0.0.1:8080/home"));
    EXPECT_EQ(Settings::value(Settings::Key::SearchApiKey), QStringLiteral("k+e/y="));
}

TEST(Settings, ShippedFileMatchesTheBuiltInDefaults)
{
    TestProgramFolder folder({ Settings::fileName() });
    for (auto key : { Settings::Key::MakerSite, Settings::Key::HomePage, Settings::Key::SearchApiUrl,
             Settings::Key::SkippedHost, Settings::Key::SearchApiKey })
        EXPECT_EQ(Settings::value(key), Settings::defaultValue(key));
}

TEST(ProgramFolder, FollowsTheHomeVariable)
{
    TestProgramFolder folder;
    EXPECT_EQ(ProgramFolder::filePath(QStringLiteral("images/a.bmp")), folder.filePath(QStringLiteral("images/a.bmp")));
}
