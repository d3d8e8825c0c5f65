/*
 * Drives the update-catalogue dialog end to end through the UpdateWindow fixture. Each test
 * arranges the remote catalogue, the maker's site settings, the connection string or the
 * connection, then calls click(), which runs frmUpdateDB::imgUpdateDB_Click with the submitter and
 * main window and counts refill callbacks. Hooks handed to once before the click act while the run
 * is under way, so a test can read the dialog mid-run or press Cancel, Close or Escape in a chosen
 * phase. After the click, tests check the dialog, the local tDirectory rows, the refill count, the
 * messages shown and whether both windows are enabled again; table tests call nextCase between
 * cases.
 */
#include "RemoteWindows.h"

#include "dialogs/frmUpdateDB.h"
#include "platform/SecretStore.h"
#include "store/Class1.h"
#include "store/Passwords.h"
#include "store/RemoteWork.h"
#include "tests/dialogs/PopupLooks.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/KeptSecrets.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <atomic>
#include <optional>
#include <thread>

namespace {

// Fixed modification date stamped on the directories most tests add to the remote catalogue, so
// whether the remote list counts as newer than the local one does not depend on the clock.
const QDateTime remoteDate(QDate(2026, 12, 1), QTime(10, 0));

// Fixture whose remote catalogue starts with one directory, id 7, so a plain run on the empty
// local table finds exactly one new row.
class UpdateWindow : public RemoteWindowTest {
public:
    void SetUp() override
    {
        RemoteWindowTest::SetUp();
        // Stops before seeding when the base setup skipped the test or failed fatally, so remote
        // is not touched after such a setup.
        if (IsSkipped() || HasFatalFailure())
            return;
        remote->addDirectory({ 7, QStringLiteral("Seven"), QStringLiteral("http://seven.example/") }, remoteDate);
    }

    void click()
    {
        // Runs the update as the toolbar click does; the refill callback only counts, so refills
        // shows whether a run got far enough to ask for the lists to be filled again (0 after
        // every early end below).
        frmUpdateDB::imgUpdateDB_Click(submitter, &mainWindow, [this] { ++refills; });
    }
    qint64 localDirectories()
    {
        // Counts the rows of the local directory table, read back through the alias n.
        return local(QStringLiteral("select count(*) as n from tDirectory")).rows.first().integer(QStringLiteral("n"));
    }

    // Refill callbacks seen so far; the table test sets it back to 0 for each case.
    int refills = 0;
};

TEST_F(UpdateWindow, ACompleteRunShowsEveryPhaseDoneAndWaitsForDone)
{
    // While the rows come in, the dialog counts them.
    QString whileReading;
    // The labels are read the first time the read bar is above 0, while rows are still coming in;
    // once the run ends Label4 reads 100% instead.
    once([] { return openWindow<frmUpdateDB>() && openWindow<frmUpdateDB>()->ProgressBar2->value() > 0; },
        [&whileReading] {
            frmUpdateDB* dialog = openWindow<frmUpdateDB>();
            whileReading = dialog->Label3->text() + QLatin1Char('|') + dialog->Label4->text();
        });

    click();

    // With one remote row, the read phase reports "1 of 1 rows read" while the connection status
    // still reads Connected.
    EXPECT_EQ(whileReading, QStringLiteral("Connected|1 of 1 rows read"));

    frmUpdateDB* dialog = openWindow<frmUpdateDB>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(localDirectories(), 1);
    EXPECT_EQ(refills, 1);
    // After a complete run each of the three phase bars stands at 100.
    for (QProgressBar* bar : { dialog->ProgressBar1, dialog->ProgressBar2, dialog->ProgressBar3 })
        EXPECT_EQ(bar->value(), 100);
    EXPECT_EQ(dialog->Label3->text(), QStringLiteral("Connected"));
    EXPECT_EQ(dialog->Label4->text(), QStringLiteral("100%"));
    EXPECT_EQ(dialog->Label6->text(), QStringLiteral("Saved"));
    // The finished status is right-aligned; the second run below checks that it starts
    // left-aligned again.
    EXPECT_TRUE(dialog->Label6->alignment() & Qt::AlignRight);
    EXPECT_EQ(dialog->lblSummary->text(), QStringLiteral("1 new, 0 changed, 0 removed."));
    EXPECT_EQ(PopupLooks::cutTexts(*dialog), QStringList());
    EXPECT_TRUE(dialog->imgDone->isEnabled());
    EXPECT_FALSE(dialog->imgCancel->isEnabled()) << "nothing is left to cancel";
    EXPECT_EQ(dialog->focusWidget(), dialog->imgDone) << "the keys reach the dialog";
    // While the finished dialog waits for Done, both the submitter and the main window stay
    // disabled; only closing it enables them.
    EXPECT_FALSE(submitter->isEnabled());
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('\n')).toStdString();

    QTest::mouseClick(dialog->imgDone, Qt::LeftButton);
    EXPECT_EQ(openWindow<frmUpdateDB>(), nullptr);
    EXPECT_TRUE(submitter->isEnabled());
    EXPECT_TRUE(mainWindow.isEnabled());

    // The next run starts afresh, whatever Done of the last one did: the bars at 0, the status
    // left-aligned.
    bool fresh = false;
    // The second run is checked as it opens, before it has moved: bar 0, status not right-aligned,
    // Done disabled, focus on Cancel, and is then cancelled from inside the hook.
    once([] { return openWindow<frmUpdateDB>() != nullptr; },
        [&fresh] {
            frmUpdateDB* next = openWindow<frmUpdateDB>();
            fresh = next->ProgressBar3->value() == 0 && !(next->Label6->alignment() & Qt::AlignRight)
                && !next->imgDone->isEnabled() && next->focusWidget() == next->imgCancel;
            QTest::mouseClick(next->imgCancel, Qt::LeftButton);
        });
    click();
    EXPECT_TRUE(fresh);

    // Nothing newer: the run says so.
    messages.shown.clear();
    // Third run: the first run's save left a local stamp no older than remoteDate, so nothing is
    // read or saved; the cancelled second run added no refill, and this one still raises refills
    // from 1 to 2.
    click();
    ASSERT_NE(openWindow<frmUpdateDB>(), nullptr);
    EXPECT_EQ(
        openWindow<frmUpdateDB>()->lblSummary->text(), QStringLiteral("The directory list is already up to date."));
    EXPECT_EQ(openWindow<frmUpdateDB>()->Label4->text(), QStringLiteral("Nothing new"));
    EXPECT_EQ(openWindow<frmUpdateDB>()->Label6->text(), QStringLiteral("Nothing to save"));
    EXPECT_FALSE(openWindow<frmUpdateDB>()->imgCancel->isEnabled());
    EXPECT_EQ(refills, 2);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('\n')).toStdString();
    // The finished dialog stays open after click returns, so the test closes it itself.
    openWindow<frmUpdateDB>()->close();
}

// Escape does nothing while the update works; once it has finished, Escape closes the dialog as
// Done does.
TEST_F(UpdateWindow, EscapeClosesTheDialogOnceTheUpdateHasFinished)
{
    bool openAfterEscape = false;
    // Escape is pressed mid-read; the dialog must still be open right after the key, and the run
    // must go on to Saved.
    once([] { return openWindow<frmUpdateDB>() && openWindow<frmUpdateDB>()->ProgressBar2->value() > 0; },
        [&openAfterEscape] {
            QTest::keyClick(openWindow<frmUpdateDB>()->windowHandle(), Qt::Key_Escape);
            openAfterEscape = openWindow<frmUpdateDB>() != nullptr;
        });

    click();

    EXPECT_TRUE(openAfterEscape);
    frmUpdateDB* dialog = openWindow<frmUpdateDB>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Label6->text(), QStringLiteral("Saved")) << "the update went on";
    EXPECT_EQ(localDirectories(), 1);
    // After the finish Escape acts as Done: the dialog is gone and both windows are enabled again.
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(openWindow<frmUpdateDB>(), nullptr);
    EXPECT_TRUE(submitter->isEnabled());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('\n')).toStdString();
}

TEST_F(UpdateWindow, ARunThatEndsEarlyEnablesTheWindowsAndChangesNothing)
{
    // Each case stops a run before anything is saved in one way and names the single message that
    // run must leave.
    struct Case {
        const char* name;
        std::function<void(UpdateWindow&)> arrange;
        const char* message; // the start of the one message shown; "" for none
    };
    const Case cases[] = {
        { "Cancel in the first phase",
            [](UpdateWindow& t) {
                // Waiting for the first bar to pass 5 puts the Cancel inside the first phase
                // rather than before it has begun.
                t.once([] { return openWindow<frmUpdateDB>() && openWindow<frmUpdateDB>()->ProgressBar1->value() > 5; },
                    [] { QTest::mouseClick(openWindow<frmUpdateDB>()->imgCancel, Qt::LeftButton); });
            },
            "" },
        { "the close button in the second phase",
            [](UpdateWindow& t) {
                t.once([] { return openWindow<frmUpdateDB>() && openWindow<frmUpdateDB>()->ProgressBar2->value() > 5; },
                    [] { QTest::mouseClick(openWindow<frmUpdateDB>()->imgClose, Qt::LeftButton); });
            },
            "" },
        { "the connection lost while the rows are read",
            [](UpdateWindow& t) {
                t.once([] { return openWindow<frmUpdateDB>() && openWindow<frmUpdateDB>()->ProgressBar2->value() > 5; },
                    [&t] { t.online.goOffline(); });
            },
            "You are not connected to internet. Please check your connection." },
        { "nothing activated in the remote catalogue",
            [](UpdateWindow&) {
                // Replaces directory 7 with a single directory whose fields leave nothing the
                // update can take, as the expected message says.
                remote->clear();
                remote->addDirectory(
                    { 8, QStringLiteral("Off"), QStringLiteral("http://off.example/"), 1, {}, {}, 1, 1, 1, 0 },
                    remoteDate);
            },
            "The directory catalogue was not updated: The remote catalogue lists no activated directory" },
        { "the remote connection string refused",
            [](UpdateWindow& t) { t.site.connectString = [] { return std::string("Driver=QSQLITE"); }; },
            "The directory catalogue was not updated: The remote connection string names no PostgreSQL" },
        { "Cancel while the maker's site is silent",
            [](UpdateWindow& t) {
                // With the maker's site silent, Cancel is clicked as soon as the dialog exists,
                // before the site has answered.
                t.silentSite();
                t.once([] { return openWindow<frmUpdateDB>() != nullptr; },
                    [] { QTest::mouseClick(openWindow<frmUpdateDB>()->imgCancel, Qt::LeftButton); });
            },
            "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the working connection string, since one case replaces it.
        site.connectString = [] { return remote->clientString().toStdString(); };
        refills = 0;
        bool sawSaved = false;
        c.arrange(*this);
        // A case that reaches the Saved status at any point in the run sets sawSaved and so fails
        // below.
        once(
            [] {
                return openWindow<frmUpdateDB>()
                    && openWindow<frmUpdateDB>()->Label6->text() == QStringLiteral("Saved");
            },
            [&sawSaved] { sawSaved = true; });

        click();

        // After an early end the dialog is closed, no refill was asked for and no local row was
        // written.
        EXPECT_EQ(openWindow<frmUpdateDB>(), nullptr);
        EXPECT_EQ(refills, 0);
        EXPECT_FALSE(sawSaved);
        EXPECT_EQ(localDirectories(), 0);
        expectEndedEarly(c.message);
        nextCase();
    }
}

TEST_F(UpdateWindow, CancelWhileTheConnectionStringIsAwaitedStopsTheRunAndNoSecondOneStarts)
{
    // Atomic because the connection-string callback polls runEnded and sets asked, while the test
    // reads asked and sets runEnded.
    std::atomic<bool> asked = false;
    std::atomic<bool> runEnded = false;
    // Held until the run has ended, so the cancel always comes while it is awaited.
    site.connectString = [&asked, &runEnded] {
        asked = true;
        // 60000 ms caps the wait so the callback returns even if runEnded is never set.
        const QDeadlineTimer deadline(60000);
        while (!runEnded && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return remote->clientString().toStdString();
    };
    int dialogsDuringTheWait = 0;
    // As soon as the string is asked for, Cancel is clicked and then a second click follows at
    // once; no dialog may be open after it, although the first run is still waiting for its
    // string.
    once([&asked] { return asked.load(); },
        [this, &dialogsDuringTheWait] {
            QTest::mouseClick(openWindow<frmUpdateDB>()->imgCancel, Qt::LeftButton);
            click(); // the windows are enabled again: a second click comes in
            dialogsDuringTheWait = openWindow<frmUpdateDB>() ? 1 : 0;
        });

    click();
    // Set only after click has returned, so the cancelled run ends while the callback is still
    // holding its string back.
    runEnded = true;

    EXPECT_EQ(dialogsDuringTheWait, 0);
    EXPECT_EQ(refills, 0);
    EXPECT_EQ(localDirectories(), 0);
    expectEndedEarly("");
}

// A maker's site that is down or mistyped is named, with the setting that gives it; only a
// computer that is offline hears that it is not connected.
TEST_F(UpdateWindow, AMakersSiteThatDoesNotAnswerIsNamedUnlessTheComputerIsOffline)
{
    // Two ways for the maker's site to stay silent: a port nobody listens on, and a server that
    // accepts and then closes with an empty reply.
    const ClosedPort closed;
    RawServer closing;
    closing.route("/", QByteArray()); // the connection is closed without a word
    const QString settingsFile = site.folder.filePath(QStringLiteral("Velloric.ini"));
    // Builds the expected message, which names the silent address, the setting that gave it and
    // the full path of the settings file.
    const auto silent = [&settingsFile](const QString& address, const char* setting) {
        return QStringLiteral("The maker's site %1 did not answer, though this computer is online. The site may be "
                              "down, or its address mistyped: please check %2 in %3, or try again later.")
            .arg(address, QLatin1String(setting), settingsFile);
    };
    const struct {
        const char* name;
        QByteArray settings;
        int onlineChecks; // connection checks answered online before it goes offline; -1 stays online
        QString message;
    } cases[] = {
        { "nothing listens at the maker's site",
            catalogueSettings(closed.url(QStringLiteral("/")), QStringLiteral("start.html")), -1,
            silent(closed.url(QStringLiteral("/")), "MakerSite") },
        { "the home page's server closes the connection unanswered",
            catalogueSettings(closed.url(QStringLiteral("/")), closing.url(QStringLiteral("/"))), -1,
            silent(closing.url(QStringLiteral("/")), "HomePage") },
        { "the computer goes offline while the site is asked",
            catalogueSettings(closed.url(QStringLiteral("/")), QStringLiteral("start.html")), 1,
            Store::notConnectedText() },
        { "the computer is offline", catalogueSettings(closed.url(QStringLiteral("/")), QStringLiteral("start.html")),
            0, Store::notConnectedText() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        site.folder.write(QStringLiteral("Velloric.ini"), c.settings);
        // The switch exists only for cases that go offline; 1 answers one connection check online
        // and then goes offline, 0 is offline from the first check.
        std::optional<ConnectionSwitch> offline;
        if (c.onlineChecks >= 0)
            offline.emplace(c.onlineChecks);
        QString shownWhileProbing;
        once([] { return openWindow<frmUpdateDB>() != nullptr; },
            [&shownWhileProbing] { shownWhileProbing = openWindow<frmUpdateDB>()->Label3->text(); });

        click();

        if (c.onlineChecks != 0) { // offline from the start, the site is never asked
            // While the site is being asked, the status names the host being reached.
            EXPECT_EQ(shownWhileProbing, QStringLiteral("Reaching 127.0.0.1"));
        }
        // Each case shows exactly one message and ends like any early stop: dialog closed, no
        // refill, both windows enabled.
        EXPECT_EQ(messages.shown, QStringList { c.message });
        EXPECT_EQ(openWindow<frmUpdateDB>(), nullptr);
        EXPECT_EQ(refills, 0);
        EXPECT_TRUE(submitter->isEnabled());
        EXPECT_TRUE(mainWindow.isEnabled());
        // Dropping the switch puts the connection back online before the next case.
        offline.reset();
        nextCase();
    }
}

// The tests' catalogue server takes no TLS. A connection that asks for it is refused in plain
// words that name what asked: the setting and its file, or the maker's connection string.
TEST_F(UpdateWindow, ACatalogueServerWithoutTlsIsToldInPlainWordsWithWhatAskedForTls)
{
    const QString settingsFile = site.folder.filePath(QStringLiteral("Velloric.ini"));
    // Common start of every refusal; the rest says what asked for TLS and what to do.
    const QString noTls = QStringLiteral("The directory catalogue was not updated: The catalogue's server at 127.0.0.1 "
                                         "takes no encrypted (TLS) connection, ");
    const auto bySetting = [&](const char* mode) {
        return noTls
            + QStringLiteral("but the setting RemoteSslMode in %1 asks for one (%2). Please ask the maker for a "
                             "server with TLS, or, if you trust the network between you, set RemoteSslMode to "
                             "prefer there.")
                  .arg(settingsFile, QLatin1String(mode));
    };
    // Three sources of the TLS demand: the default, a user setting, and the maker's connection
    // string; only the last one blames the string instead of the settings file.
    const struct {
        const char* name;
        const char* sslSetting; // the RemoteSslMode line, if any
        const char* replyMode; // added to the connection string
        QString message;
    } cases[] = {
        { "the default verify-full", "", "", bySetting("verify-full") },
        { "require, set by the user", "RemoteSslMode=require\n", "", bySetting("require") },
        { "the connection string asks for it", "RemoteSslMode=prefer\n", ";SslMode=require",
            noTls
                + QStringLiteral(
                    "but the maker's connection string asks for one (SslMode require). Please tell the maker.") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString siteAddress = site.server.url(QStringLiteral("/"));
        // Each case writes fresh settings that point both site addresses at the test server and
        // end with the case's RemoteSslMode line, or none for the default.
        site.folder.write(QStringLiteral("Velloric.ini"),
            QStringLiteral("[General]\nMakerSite=%1\nHomePage=%1\nConnectAccessA1=access\n%2")
                .arg(siteAddress, QLatin1String(c.sslSetting))
                .toUtf8());
        const std::string replyMode = c.replyMode;
        // The mode is captured by value because site keeps this callback after the loop iteration
        // ends.
        site.connectString = [replyMode] { return remote->clientString().toStdString() + replyMode; };

        click();

        EXPECT_EQ(messages.shown, QStringList { c.message });
        EXPECT_EQ(openWindow<frmUpdateDB>(), nullptr);
        EXPECT_EQ(refills, 0);
        EXPECT_EQ(localDirectories(), 0);
        EXPECT_TRUE(submitter->isEnabled());
        EXPECT_TRUE(mainWindow.isEnabled());
        nextCase();
    }
    // Besides the plain message, the driver's own text is expected in the error log.
    EXPECT_TRUE(QString::fromUtf8(site.folder.read(QStringLiteral("errorLog.txt")))
                    .contains(QStringLiteral("server does not support SSL")))
        << "the driver's own words are kept in the error log";
}

TEST_F(UpdateWindow, HostileCatalogueValuesAreHeldToTheLocalColumns)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* stored; // "id|name|url|traffic rank" of each local directory, in id order
        const char* summary;
    };
    // 100000 characters, far past the 250 the stored name is held to below.
    const QString longName = QString(100000, QLatin1Char('n'));
    // An address of well over 3000 characters, used to show that an over-long address is dropped
    // rather than cut.
    const QString longAddress = QStringLiteral("http://long.example/") + QString(3000, QLatin1Char('a'));
    const Case cases[] = {
        { "a name and a traffic rank longer than their columns",
            [&] {
                // Sixty nines as the traffic rank, longer than the 50 the stored rank is held to,
                // so both the name and the rank are cut: "2 over-long values cut".
                remote->addDirectory(
                    { 8, longName, QStringLiteral("http://eight.example/"), 1, QString(60, QLatin1Char('9')) },
                    remoteDate);
            },
            "7|Seven|http://seven.example/|100\n8|nnnn|http://eight.example/|99999",
            "2 new, 0 changed, 0 removed. 2 over-long values cut." },
        { "an address longer than its column",
            [&] {
                // Unlike a name, an over-long address is not shortened; the directory is left out
                // and only 7 is stored.
                remote->addDirectory({ 8, QStringLiteral("Eight"), longAddress }, remoteDate);
            },
            "7|Seven|http://seven.example/|100",
            "1 new, 0 changed, 0 removed. 1 directory left out: no usable address." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        local(QStringLiteral("delete from tDirectory"));
        remote->clear();
        // Each case starts with an empty local table and a remote catalogue holding only directory
        // 7.
        remote->addDirectory({ 7, QStringLiteral("Seven"), QStringLiteral("http://seven.example/") }, remoteDate);
        c.arrange();

        click();

        frmUpdateDB* dialog = openWindow<frmUpdateDB>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->lblSummary->text(), QString::fromUtf8(c.summary));
        QStringList stored;
        for (const Db::Row& row :
            local(
                QStringLiteral("select intDirId, strArtDir, strDirURL, strAlexaRank from tDirectory order by intDirId"))
                .rows) {
            const QString name = row.text(QStringLiteral("strArtDir"));
            // A name made only of n and longer than four characters is written as nnnn, and the
            // rank is cut to its first five characters, so a cut rank of nines compares as 99999
            // in the expected text.
            stored.append(
                QStringLiteral("%1|%2|%3|%4")
                    .arg(row.text(QStringLiteral("intDirId")),
                        name.size() > 4 && name.count(QLatin1Char('n')) == name.size() ? QStringLiteral("nnnn") : name,
                        row.text(QStringLiteral("strDirURL")), row.text(QStringLiteral("strAlexaRank")).left(5)));
            // The cut name and rank must fit the bounds of the local columns.
            EXPECT_LE(name.size(), 250);
            EXPECT_LE(row.text(QStringLiteral("strAlexaRank")).size(), 50);
        }
        EXPECT_EQ(stored.join(QLatin1Char('\n')), QString::fromUtf8(c.stored));
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('\n')).toStdString();
        dialog->close();
        nextCase();
    }
}

} // namespace

namespace {

// A change of scheme, host or port moves a directory to another origin and drops its stored login;
// case 14 changes only the path, since PATH.example:80 is the same host in other case with http's
// default port, so its login stays.
TEST_F(UpdateWindow, ADirectoryMovedToAnotherOriginLosesItsLoginAndIsNamed)
{
    struct Case {
        qint64 id;
        const char* name;
        const char* before;
        const char* after;
        bool loginKept;
    };
    const Case cases[] = {
        { 11, "Scheme", "http://scheme.example/add", "https://scheme.example/add", false },
        { 12, "Host", "http://host.example/add", "http://elsewhere.example/add", false },
        { 13, "Port", "http://port.example/add", "http://port.example:8080/add", false },
        { 14, "Path", "http://path.example/add", "http://PATH.example:80/submit?x=1", true },
    };
    remote->clear();
    for (const Case& c : cases) {
        // Each directory starts with a stored password under its key and a local row dated before
        // remoteDate, so the remote row counts as newer.
        SecretStore::store({ Store::directoryPasswordKey(c.id), {}, {} }, QStringLiteral("secret"));
        local(QStringLiteral("insert into tDirectory (intDirId, strArtDir, strDirURL, dtModified, strUName, strPwdKey) "
                             "values (?, ?, ?, '2026-11-01 10:00:00', 'me', ?)"),
            { c.id, QString::fromLatin1(c.name), QString::fromLatin1(c.before), Store::directoryPasswordKey(c.id) });
        remote->addDirectory({ c.id, QString::fromLatin1(c.name), QString::fromLatin1(c.after) }, remoteDate);
    }

    click();

    ASSERT_EQ(messages.shown.size(), 1);
    // The single message ends with the names of the directories that lost their login, one per
    // line after a blank line, in case order; Path is not among them.
    EXPECT_TRUE(messages.shown.first().endsWith(QStringLiteral("\n\nScheme\nHost\nPort")))
        << messages.shown.first().toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Db::Row row
            = local(QStringLiteral("select strUName, strPwdKey from tDirectory where intDirId = ?"), { c.id })
                  .rows.first();
        EXPECT_EQ(row.text(QStringLiteral("strUName")), c.loginKept ? QStringLiteral("me") : QString());
        EXPECT_EQ(row.isNull(QStringLiteral("strPwdKey")), !c.loginKept);
        EXPECT_EQ(keptSecret(Store::directoryPasswordKey(c.id)), c.loginKept ? QStringLiteral("secret") : QString());
        // The secret is removed so it does not carry over into another test.
        SecretStore::remove(Store::directoryPasswordKey(c.id));
    }
    openWindow<frmUpdateDB>()->close();
}

// A remote date far in the future is stored as the time of the run, and a local date that far
// ahead still lets a later remote catalogue in.
TEST_F(UpdateWindow, ACatalogueDatedFarAheadHoldsBackNoLaterUpdate)
{
    const QDateTime farAhead(QDate(9999, 12, 31), QTime(0, 0));
    const auto stamp = [] {
        return local(QStringLiteral("select max(dtModified) as d from tDirectory"))
            .rows.first()
            .dateTime(QStringLiteral("d"));
    };
    // The remote catalogue far ahead: taken as of now.
    remote->clear();
    remote->addDirectory({ 7, QStringLiteral("Seven"), QStringLiteral("http://seven.example/") }, farAhead);
    click();
    // The far-ahead remote date is taken as now: the stored stamp is within 60 seconds of the
    // current time.
    EXPECT_LE(qAbs(stamp().secsTo(QDateTime::currentDateTime())), 60);
    openWindow<frmUpdateDB>()->close();

    // A local catalogue that carries such a date still takes a later remote one.
    local(QStringLiteral("update tDirectory set dtModified = '9999-12-31 00:00:00'"));
    // One hour ahead: later than now but far earlier than the 9999 stamp just written locally, and
    // the run must still take it.
    const QDateTime soon = QDateTime::currentDateTime().addSecs(3600);
    remote->addDirectory({ 8, QStringLiteral("Eight"), QStringLiteral("http://eight.example/") }, soon);
    // Dates every remote row as soon, so the whole catalogue is an hour ahead, not only the new
    // directory.
    remote->owner().run(QStringLiteral("update tDirectory set dtModified = ?"), { soon });
    click();
    EXPECT_EQ(localDirectories(), 2);
    EXPECT_EQ(openWindow<frmUpdateDB>()->lblSummary->text(), QStringLiteral("1 new, 0 changed, 0 removed."));
    // The 9999 stamp is replaced by one from this run instead of being kept as the largest.
    EXPECT_LT(stamp().date().year(), 9999);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('\n')).toStdString();
    openWindow<frmUpdateDB>()->close();
}

TEST_F(UpdateWindow, ACatalogueThatCannotBeReadIsToldInWordsAndTheDriverTextLogged)
{
    // Renames a column the update reads, so reading the catalogue fails; it is renamed back right
    // after the click so the remote schema is as before.
    remote->owner().execute(QStringLiteral("alter table tDirectory rename column strAlexaRank to strRank"));

    click();

    remote->owner().execute(QStringLiteral("alter table tDirectory rename column strRank to strAlexaRank"));
    EXPECT_EQ(messages.shown,
        QStringList { QStringLiteral("The directory catalogue was not updated: The maker's directory catalogue could "
                                     "not be read. The details are in the error log.") });
    EXPECT_EQ(openWindow<frmUpdateDB>(), nullptr);
    EXPECT_EQ(localDirectories(), 0);
    // The log must hold the driver's text, which names the missing column in lower case.
    EXPECT_TRUE(
        QString::fromUtf8(site.folder.read(QStringLiteral("errorLog.txt"))).contains(QStringLiteral("stralexarank")))
        << site.folder.read(QStringLiteral("errorLog.txt")).toStdString();
}

} // namespace
