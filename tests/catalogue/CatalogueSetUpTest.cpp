// A new user's first steps: the shipped settings name no catalogue, so the catalogue update and
// the broken-link report say that none is set up, and where to set it, on any machine, and
// reach for nothing. The connection's own message stays for a catalogue that is set up.

#include "dialogs/ReportLinkPopup.h"
#include "dialogs/frmReportMessage.h"
#include "dialogs/frmUpdateDB.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestConnection.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TestServer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace {

// Runs against a copy of the database and the settings file, with a local web server standing in
// for any site the windows might contact.
class CatalogueSetUpTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Every GET is answered and counted, so a test can prove that nothing was requested.
        site.routes.Get(".*", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.set_content("home", "text/html");
        });
        site.start();
    }

    // The shipped settings file with `changes` ("Key=value" lines) in place of its own lines.
    void shippedSettingsWith(const QStringList& changes) const
    {
        // The shipped file is read from source each time, so changes from an earlier case never
        // carry over.
        QFile file(QDir(TestProgramFolder::shippedSource()).filePath(QStringLiteral("Velloric.ini")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        for (const QString& change : changes) {
            const QString key = change.section(QLatin1Char('='), 0, 0);
            // The key is put into the pattern as written, and the multiline option makes ^ and $
            // match one line, so the whole Key=value line is replaced.
            const QRegularExpression line(QStringLiteral("^%1=.*$").arg(key), QRegularExpression::MultilineOption);
            // A key missing from the file fails the test here instead of being silently ignored.
            ASSERT_TRUE(text.contains(line)) << key.toStdString();
            text.replace(line, change);
        }
        folder.write(QStringLiteral("Velloric.ini"), text.toUtf8());
    }

    template <class Window> static bool windowOpen()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Only a visible window counts; a window that was built but never shown does not.
            if (qobject_cast<Window*>(widget) && widget->isVisible())
                return true;
        }
        return false;
    }

    TestProgramFolder folder { { QStringLiteral("Brenholt.mdb"), QStringLiteral("Velloric.ini") } };
    TestServer site;
    std::atomic<int> requests = 0;
    ScriptedMessages messages;
    QWidget mainWindow;
    // Owned by mainWindow; both are checked afterwards to show that neither is left disabled.
    QWidget* submitter = new QWidget(&mainWindow);
};

TEST_F(CatalogueSetUpTest, UpdateAndReportSayThatNoCatalogueIsSetUpAndWhereToSetIt)
{
    const QString siteAddress = site.url(QStringLiteral("/"));
    const QString notSetUp = QStringLiteral("No directory catalogue is set up.");
    const QString offline = QStringLiteral("You are not connected to internet. Please check your connection.");
    const struct {
        const char* name;
        QStringList settings;
        bool online;
        QString message; // the start of the one message shown
    } cases[] = {
        { "the shipped settings", {}, true, notSetUp },
        { "the shipped settings, offline", {}, false, notSetUp },
        { "a maker's site without access values", { QStringLiteral("MakerSite=") + siteAddress }, true, notSetUp },
        { "access values for the placeholder site",
            { QStringLiteral("MakerSite=HTTPS://WWW.velloric.example/"), QStringLiteral("ConnectAccessB2=b") }, true,
            notSetUp },
        { "access values and no maker's site", { QStringLiteral("MakerSite="), QStringLiteral("ConnectAccessA1=a") },
            true, notSetUp },
        { "a catalogue set up, offline",
            { QStringLiteral("MakerSite=") + siteAddress, QStringLiteral("ConnectAccessC3=c") }, false, offline },
    };
    const struct {
        const char* name;
        std::function<void()> click;
    } windows[] = {
        { "Update Database",
            [this] {
                // Nothing is fetched in any case, so the list refresh must never run.
                frmUpdateDB::imgUpdateDB_Click(submitter, &mainWindow, [] { ADD_FAILURE() << "the list is refilled"; });
            } },
        { "Report Broken Link",
            [this] { frmReportMessage::imgReportLink_Click(submitter, &mainWindow, 1, Store::DirectoryId(3)); } },
    };
    for (const auto& c : cases) {
        for (const auto& window : windows) {
            SCOPED_TRACE(std::string(window.name) + " with " + c.name);
            // Every window is tried under every case, and the settings are rewritten before each
            // try.
            shippedSettingsWith(c.settings);
            // Kept for the rest of the pass, so this pass's online state holds while the window is
            // clicked.
            const TestConnection connection(c.online);
            messages.shown.clear();
            requests = 0;

            window.click();

            ASSERT_EQ(messages.shown.size(), 1) << messages.shown.join(QLatin1Char('\n')).toStdString();
            const QString shown = messages.shown.first();
            EXPECT_TRUE(shown.startsWith(c.message)) << shown.toStdString();
            // The not-set-up message also gives the settings file's full path and the setting's
            // quoted name, and never adds the offline text.
            if (c.message == notSetUp) {
                EXPECT_TRUE(shown.contains(folder.filePath(QStringLiteral("Velloric.ini")))) << shown.toStdString();
                EXPECT_TRUE(shown.contains(QStringLiteral("\"The directory catalogue\""))) << shown.toStdString();
                EXPECT_FALSE(shown.contains(offline)) << shown.toStdString();
            }
            EXPECT_EQ(requests, 0) << "the maker's site is not asked";
            EXPECT_FALSE(windowOpen<frmUpdateDB>());
            EXPECT_FALSE(windowOpen<frmReportMessage>());
            EXPECT_TRUE(submitter->isEnabled());
            EXPECT_TRUE(mainWindow.isEnabled());
        }
    }
}

// With nothing set up the directory list is empty: Report Broken Link tells that cause, not
// to select a directory that cannot be there.
TEST_F(CatalogueSetUpTest, ReportBrokenLinkWithNoDirectoryChosenSaysFirstThatNoCatalogueIsSetUp)
{
    bool askedForADirectory = false;
    QTimer watch;
    // Polls every 10 ms for the directory-selection popup; if one opens, the poll records it and
    // presses OK so the test is not left waiting on it.
    QObject::connect(&watch, &QTimer::timeout, [&askedForADirectory] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* popup = qobject_cast<ReportLinkPopup*>(widget); popup && popup->isVisible()) {
                askedForADirectory = true;
                QTest::mouseClick(popup->imgOk, Qt::LeftButton);
            }
        }
    });
    watch.start(10);
    const struct {
        const char* name;
        int selectedRows;
        bool online;
    } cases[] = { { "an empty list", 0, true }, { "an empty list, offline", 0, false }, { "two rows", 2, true } };
    shippedSettingsWith({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TestConnection connection(c.online);
        messages.shown.clear();
        askedForADirectory = false;

        // The empty DirectoryId() means no directory is chosen.
        frmReportMessage::imgReportLink_Click(submitter, &mainWindow, c.selectedRows, Store::DirectoryId());

        ASSERT_EQ(messages.shown.size(), 1) << messages.shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(messages.shown.first().startsWith(QStringLiteral("No directory catalogue is set up.")))
            << messages.shown.first().toStdString();
        EXPECT_TRUE(messages.shown.first().contains(folder.filePath(QStringLiteral("Velloric.ini"))));
        EXPECT_FALSE(askedForADirectory);
        EXPECT_EQ(requests, 0);
        EXPECT_TRUE(submitter->isEnabled());
        EXPECT_TRUE(mainWindow.isEnabled());
    }
}

} // namespace
