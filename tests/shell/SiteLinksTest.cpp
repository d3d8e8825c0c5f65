/*
 * Checks how site links are built from the settings and the install log, and how pages are handed
 * to the shell. Each test gets a program folder holding the help page and a settings file whose
 * MakerSite is kSite. log() writes install.log into that folder, and GetInstallSourceTag derives a
 * tag from it. BuildSiteLink joins the site, the tag and a page name into one address.
 * openSitePage and openHelp pass addresses to the recording shell, and anything that cannot be
 * opened is reported through the scripted message boxes.
 */
#include "shell/SiteLinks.h"
#include "platform/Settings.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Every expected link below begins with this address, because SetUp writes it into the settings
// file.
const char kSite[] = "http://127.0.0.1:9/";

class SiteLinksTest : public testing::Test {
protected:
    // Runs before each test, so every test starts from this site; OnlyWebAddressesAreOpened later
    // overwrites it.
    void SetUp() override { m_folder.write(Settings::fileName(), QByteArray("[General]\nMakerSite=") + kSite + "\n"); }
    // Each call replaces the whole log, which is why the empty case in the table gives "default"
    // even though it follows a case with a tag.
    void log(const QByteArray& text) { m_folder.write(QStringLiteral("install.log"), text); }

    // Only the help page is copied in; openHelp and the failure cases need it.
    TestProgramFolder m_folder { { SiteLinks::helpFileName() } };
    ScriptedMessages m_messages;
};

TEST_F(SiteLinksTest, TagFromTheInstallLog)
{
    // The cases show the rules. The marker and ".exe" match in any case. The tag is the lowercased
    // text between "setup_" and ".exe", and the last matching line wins. A line with a backslash
    // after its last ".exe" does not match. "setup_.exe" gives an empty tag, and a log with no
    // matching line gives "default".
    const struct {
        const char* log;
        const char* tag;
    } cases[] = {
        { "Source: C:\\Downloads\\Setup_Aff17.exe\r\n", "aff17" },
        { "SOURCE: C:\\x\\Setup_A.EXE\n", "a" },
        { "source: C:\\x\\setup_one.exe\nsource: C:\\x\\setup_two.exe\n", "two" },
        { "source: C:\\x\\setup_one.exe\nsource: C:\\x.exe\\setup_two\n", "one" }, // backslash after the last ".exe"
        { "source: C:\\x\\setup_.exe\n", "" },
        { "source: C:\\x\\setup.exe\n", "default" },
        { "installed C:\\x\\setup_a.exe\n", "default" }, // no "source:" marker
        { "", "default" },
    };
    // The streamed log text names the failing case in the test output.
    for (const auto& c : cases) {
        log(c.log);
        EXPECT_EQ(SiteLinks::GetInstallSourceTag(), QString::fromUtf8(c.tag)) << c.log;
    }
}

TEST_F(SiteLinksTest, NoLogGivesDefaultAndTheCurrentFolderDoesNotCount)
{
    // The stray log has a tag of its own, so getting "default" shows that the current folder's
    // install.log is not read.
    QTemporaryDir elsewhere;
    QFile stray(QDir(elsewhere.path()).filePath(QStringLiteral("install.log")));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("source: C:\\x\\setup_stray.exe\n");
    stray.close();
    const QString previous = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    const QString tag = SiteLinks::GetInstallSourceTag();
    // The working folder is restored before the check, so a failed expectation cannot leave later
    // tests running in the temporary folder.
    QDir::setCurrent(previous);
    EXPECT_EQ(tag, QStringLiteral("default"));
}

TEST_F(SiteLinksTest, LinksCarryTheTagAndThePageKey)
{
    log("Source: C:\\Downloads\\Setup_Aff17.exe\n");
    // With the tag aff17, both utm_source and utm_campaign carry the tag, and gotopg carries the
    // page.
    const QString base
        = QStringLiteral("http://127.0.0.1:9/appdirect.asp?utm_source=aff17&utm_medium=PPD&utm_campaign=aff17&gotopg=");
    // Known keys map to lowercase page names in any case; any other key, including an empty one,
    // gives homepage.
    const struct {
        const char* key;
        const char* page;
    } cases[] = {
        { "AboutUs", "aboutus" },
        { "contactus", "contactus" },
        { "FEEDBACK", "feedback" },
        { "support", "support" },
        { "help", "help" },
        { "SuggestDirectory", "suggestdirectory" },
        { "homepage", "homepage" },
        { "anything", "homepage" },
        { "", "homepage" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SiteLinks::BuildSiteLink(QString::fromUtf8(c.key)), base + QString::fromUtf8(c.page)) << c.key;
}

TEST_F(SiteLinksTest, TagIsEncodedInTheQuery)
{
    // The tag keeps "&", "=", "#" and the space. In both query fields these become %26, %3D, %23
    // and %20, so the tag cannot add a gotopg of its own or end the query early.
    log("source: C:\\x\\setup_a&gotopg=evil#x y.exe\n");
    EXPECT_EQ(SiteLinks::BuildSiteLink(QStringLiteral("aboutus")),
        QStringLiteral("http://127.0.0.1:9/appdirect.asp?utm_source=a%26gotopg%3Devil%23x%20y&utm_medium=PPD"
                       "&utm_campaign=a%26gotopg%3Devil%23x%20y&gotopg=aboutus"));
}

TEST_F(SiteLinksTest, OnlyWebAddressesAreOpened)
{
    // Each address that is passed on is appended to shell.opened, which the counts below check.
    RecordingShell shell;
    SiteLinks::openSitePage(QStringLiteral("feedback"));
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened.at(0).toString(),
        QStringLiteral(
            "http://127.0.0.1:9/appdirect.asp?utm_source=default&utm_medium=PPD&utm_campaign=default&gotopg=feedback"));

    // Each of these sites replaces the settings file, and none is an http address; the count
    // staying at 1 shows that none was passed on.
    for (const char* site : { "file:///etc", "javascript:alert(1)", "ftp://127.0.0.1/" }) {
        m_folder.write(Settings::fileName(), QByteArray("[General]\nMakerSite=") + site + "\n");
        SiteLinks::openSitePage(QStringLiteral("feedback"));
    }
    EXPECT_EQ(shell.opened.size(), 1);
}

TEST_F(SiteLinksTest, HelpOpensTheShippedPage)
{
    RecordingShell shell;
    SiteLinks::openHelp();
    ASSERT_EQ(shell.opened.size(), 1);
    // The help page opens as a local file address built from the program folder's copy.
    EXPECT_EQ(shell.opened.at(0), QUrl::fromLocalFile(m_folder.filePath(SiteLinks::helpFileName())));
    EXPECT_TRUE(m_messages.shown.isEmpty());
}

TEST_F(SiteLinksTest, WhatCannotBeOpenedIsReported)
{
    RecordingShell shell;
    const QString help = m_folder.filePath(SiteLinks::helpFileName());
    // Each case decides whether the shell fails and expects exactly one message naming what could
    // not be opened.
    const struct {
        const char* name;
        std::function<void()> open;
        bool browser;
        QString shown;
    } cases[] = {
        { "no browser", [] { SiteLinks::openSitePage(QStringLiteral("aboutus")); }, false,
            QStringLiteral("Unable to open %1. Please check that a web browser is installed.")
                .arg(SiteLinks::BuildSiteLink(QStringLiteral("aboutus"))) },
        { "no help viewer", [] { SiteLinks::openHelp(); }, false,
            QStringLiteral("Unable to open the help file %1.").arg(help) },
        { "no help page",
            [&] {
                // Here the shell succeeds, so the message must come from the missing file itself.
                QFile::remove(help);
                SiteLinks::openHelp();
            },
            true, QStringLiteral("Unable to open the help file %1.").arg(help) },
    };
    for (const auto& c : cases) {
        // openFails is set again for every case, so the third case does not inherit the failing
        // shell of the first two.
        shell.openFails = !c.browser;
        c.open();
        EXPECT_EQ(m_messages.shown, QStringList { c.shown }) << c.name;
        m_messages.shown.clear();
    }
    // Nothing reached shell.opened: the first two cases fail in the shell, and the third never
    // gets to it.
    EXPECT_TRUE(shell.opened.isEmpty());
}

} // namespace
