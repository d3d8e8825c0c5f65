/*
 * Exercises the broken-link report from frmReportMessage::imgReportLink_Click against the remote
 * tbBrokenLink, with the fixture's main window and submitter widget standing in for the program's
 * windows. Each test arranges the popup or dialog interaction with once(), whose timer fires while
 * the report runs, then calls click(). Afterwards it inspects what was written remotely, the
 * windows' enabled states and the messages shown. The cases cover asking for exactly one
 * directory, a successful report that waits for Done, and runs that end early through the user,
 * the connection, the maker's site, a missing address or a refused remote write.
 */
#include "RemoteWindows.h"

#include "dialogs/ReportLinkPopup.h"
#include "dialogs/frmReportMessage.h"
#include "store/Class1.h"
#include "store/RemoteWork.h"
#include "tests/dialogs/PopupLooks.h"
#include "tests/support/ClosedPort.h"

#include <QAccessible>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

namespace {

// The address holds a quote and SQL-like text, and the tests expect it stored and shown exactly as
// written.
const QString brokenLink = QStringLiteral("http://broken.example/it's');--");

class ReportWindow : public RemoteWindowTest {
public:
    void SetUp() override
    {
        RemoteWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Directory 3 is the one click() reports by default; its other columns take the table's
        // defaults.
        local(QStringLiteral("insert into tDirectory (intDirId, strArtDir, strDirURL) values (3, 'Broken', ?)"),
            { brokenLink });
    }

    void click(int selectedRows = 1, Store::DirectoryId lblDirId = Store::DirectoryId(3))
    {
        frmReportMessage::imgReportLink_Click(submitter, &mainWindow, selectedRows, lblDirId);
    }
    QStringList reported()
    {
        QStringList links;
        // Read as the owner from the remote table, so only what the report actually wrote is
        // counted.
        for (const Db::Row& row : remote->owner().run(QStringLiteral("select strBrokenLink from tbBrokenLink")).rows)
            links.append(row.text(QStringLiteral("strBrokenLink")));
        return links;
    }
};

TEST_F(ReportWindow, NotExactlyOneCurrentDirectoryAsksForOneAndSendsNothing)
{
    struct Case {
        int selected;
        qint64 dirId;
        bool closeCross;
    };
    // The shipped picture takes the place of the text on the screen.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(QDir().mkpath(site.folder.filePath(QStringLiteral("images"))));
    ASSERT_TRUE(picture.save(site.folder.filePath(QStringLiteral("images/report_broken_link_popup.bmp"))));
    // Zero or three selected rows, and directory 0 with either the close cross or OK, must each
    // end at the popup without opening the report dialog.
    for (const Case& c : { Case { 0, 3, false }, Case { 3, 3, false }, Case { 1, 0, true }, Case { 1, 0, false } }) {
        SCOPED_TRACE(testing::Message() << c.selected << " selected, directory \"" << c.dirId << '"');
        bool submitterDisabled = false;
        // The action runs from the popup's event loop while click() has not yet returned. That
        // lets it see the submitter disabled and press a button that closes the popup.
        once([] { return openWindow<ReportLinkPopup>() != nullptr; },
            [&] {
                ReportLinkPopup* popup = openWindow<ReportLinkPopup>();
                submitterDisabled = !submitter->isEnabled() && mainWindow.isEnabled() && popup->isModal();
                EXPECT_EQ(popup->pos(), QPoint(320, 300));
                // A screen reader reads the box and its buttons, whatever picture it shows.
                const auto spoken = [](QWidget* widget, QAccessible::Text text) {
                    return QAccessible::queryAccessibleInterface(widget)->text(text);
                };
                EXPECT_EQ(spoken(popup, QAccessible::Name), QStringLiteral("Report Broken Link"));
                EXPECT_EQ(spoken(popup, QAccessible::Description),
                    QStringLiteral("Please select the directory you would like to report..."));
                EXPECT_FALSE(popup->picture->pixmap().isNull());
                EXPECT_EQ(spoken(popup->picture, QAccessible::Name),
                    QStringLiteral("Please select the directory you would like to report..."));
                EXPECT_EQ(spoken(popup->imgOk, QAccessible::Name), QStringLiteral("OK"));
                EXPECT_EQ(spoken(popup->imgClose, QAccessible::Name), QStringLiteral("Close"));
                QTest::mouseClick(c.closeCross ? popup->imgClose : popup->imgOk, Qt::LeftButton);
            });

        click(c.selected, Store::DirectoryId(c.dirId));

        // The submitter was off while the modal popup was up; afterwards it must be on again, with
        // nothing sent or shown.
        EXPECT_TRUE(submitterDisabled);
        EXPECT_TRUE(submitter->isEnabled());
        EXPECT_EQ(openWindow<frmReportMessage>(), nullptr);
        EXPECT_TRUE(messages.shown.isEmpty());
    }
    EXPECT_TRUE(reported().isEmpty());
}

TEST_F(ReportWindow, AReportSaysSentOnceTheLinkIsStored)
{
    bool mainEnabledDuringTheRun = false;
    // Sampled once the report dialog appears: during the run the main window stays usable and only
    // the submitter is disabled.
    once([] { return openWindow<frmReportMessage>() != nullptr; },
        [&] { mainEnabledDuringTheRun = mainWindow.isEnabled() && !submitter->isEnabled(); });

    click();

    EXPECT_TRUE(mainEnabledDuringTheRun);
    EXPECT_EQ(reported(), QStringList { brokenLink });
    frmReportMessage* dialog = openWindow<frmReportMessage>();
    ASSERT_NE(dialog, nullptr);
    // After success the dialog stays open with both bars full until Done is pressed, and the
    // submitter stays disabled until then.
    EXPECT_EQ(dialog->ProgressBar1->value(), 100);
    EXPECT_EQ(dialog->ProgressBar2->value(), 100);
    EXPECT_EQ(dialog->Label3->text(), QStringLiteral("Connected"));
    EXPECT_EQ(dialog->Label4->text(), QStringLiteral("Sent"));
    // The address sent is named, not "Selected directory".
    EXPECT_EQ(dialog->lblMsg->text(),
        brokenLink
            + QStringLiteral(" has been successfully reported as broken link. Please check again in 48 hours (click "
                             "the Update Database button)."));
    // A success is not drawn in the red of a failure.
    const QColor colour = dialog->lblMsg->palette().color(QPalette::WindowText);
    // A green component above the red one rules out the failure colour without fixing an exact
    // shade.
    EXPECT_GT(colour.green(), colour.red()) << colour.name().toStdString();
    EXPECT_EQ(PopupLooks::cutTexts(*dialog), QStringList());
    EXPECT_EQ(dialog->focusWidget(), dialog->imgDone) << "it takes the keyboard focus";
    EXPECT_FALSE(submitter->isEnabled());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('\n')).toStdString();

    QTest::mouseClick(dialog->imgDone, Qt::LeftButton);
    EXPECT_EQ(openWindow<frmReportMessage>(), nullptr);
    EXPECT_TRUE(submitter->isEnabled());
}

TEST_F(ReportWindow, AReportThatEndsEarlySendsNothingAndNeverSaysSent)
{
    struct Case {
        const char* name;
        std::function<void(ReportWindow&)> arrange;
        const char* message; // the start of the one message shown; "" for none
    };
    const Case cases[] = {
        { "Done while connecting",
            [](ReportWindow& t) {
                t.once(
                    [] {
                        // Done is pressed once the first bar passes 5, while the connection is
                        // still being made.
                        return openWindow<frmReportMessage>()
                            && openWindow<frmReportMessage>()->ProgressBar1->value() > 5;
                    },
                    [] { QTest::mouseClick(openWindow<frmReportMessage>()->imgDone, Qt::LeftButton); });
            },
            "" },
        { "the close cross while the maker's site is silent",
            [](ReportWindow& t) {
                // The site accepts the probe's connection and never answers, so only the close
                // cross ends the wait.
                t.silentSite();
                t.once([] { return openWindow<frmReportMessage>() != nullptr; },
                    [] { QTest::mouseClick(openWindow<frmReportMessage>()->imgClose, Qt::LeftButton); });
            },
            "" },
        { "the connection lost in the first phase",
            [](ReportWindow& t) {
                // Going offline once the first bar passes 5 must produce the not-connected message
                // and no report.
                t.once(
                    [] {
                        return openWindow<frmReportMessage>()
                            && openWindow<frmReportMessage>()->ProgressBar1->value() > 5;
                    },
                    [&t] { t.online.goOffline(); });
            },
            "You are not connected to internet. Please check your connection." },
        { "the maker's site refuses the connection string",
            [](ReportWindow& t) { t.site.connectString = [] { return std::string(); }; },
            "The broken link was not reported: The maker's site sent an empty remote connection string." },
        { "a directory without an address",
            [](ReportWindow& t) { t.local(QStringLiteral("update tDirectory set strDirURL = null")); },
            "The broken link was not reported: the directory has no address." },
        { "a maker's site that does not answer, named",
            [](ReportWindow& t) {
                // Static, so the closed port outlives this lambda while click() runs. start.html
                // is not a web address, so the probe asks the site itself, whose address the
                // message names.
                static const ClosedPort closed;
                t.site.folder.write(QStringLiteral("Velloric.ini"),
                    catalogueSettings(closed.url(QStringLiteral("/")), QStringLiteral("start.html")));
            },
            "The maker's site http://127.0.0.1:" },
        { "the remote broken-link table refuses the row (the last case: its column comes back after the loop)",
            [](ReportWindow& t) {
                // The previous case set the address to Null, and SetUp runs once per test rather
                // than per case, so the address is put back before the remote column is renamed.
                t.local(QStringLiteral("update tDirectory set strDirURL = ?"), { brokenLink });
                remote->owner().execute(
                    QStringLiteral("alter table tbBrokenLink rename column strBrokenLink to strLink"));
            },
            "The broken link was not reported: The maker's broken-link list could not be written. The details are in "
            "the error log." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset on every pass, since the empty-string case replaces it.
        site.connectString = [] { return remote->clientString().toStdString(); };
        bool sawSent = false;
        c.arrange(*this);
        // Watches for Sent at any moment of the run, so even a brief false success is caught.
        once(
            [] {
                return openWindow<frmReportMessage>()
                    && openWindow<frmReportMessage>()->Label4->text() == QStringLiteral("Sent");
            },
            [&sawSent] { sawSent = true; });

        click();

        EXPECT_EQ(openWindow<frmReportMessage>(), nullptr);
        EXPECT_FALSE(sawSent);
        expectEndedEarly(c.message);
        // Back online, settings pointing at the answering site again, leftover timers deleted and
        // messages cleared before the next case.
        nextCase();
    }
    // The column is renamed back so the check of reported rows can read the table.
    remote->owner().execute(QStringLiteral("alter table tbBrokenLink rename column strLink to strBrokenLink"));
    EXPECT_TRUE(reported().isEmpty());
    // PostgreSQL folds the unquoted column name to lower case in its error, so the error log is
    // expected to contain strbrokenlink.
    EXPECT_TRUE(
        QString::fromUtf8(site.folder.read(QStringLiteral("errorLog.txt"))).contains(QStringLiteral("strbrokenlink")));
}

} // namespace
