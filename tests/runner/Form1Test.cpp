// The hidden submission window in this process, against loopback directory sites: what it
// does offline, with a directory name it cannot find, with result pages that come late, with
// pages whose images never arrive, and what it logs of the directories that failed.

#include "runner/Form1.h"
#include "autofill/AutoSubmit.h"
#include "platform/ConnectionState.h"
#include "platform/ErrorLog.h"
#include "platform/SecretStore.h"
#include "platform/Settings.h"
#include "platform/WebBrowser.h"
#include "runner/ScheduledRun.h"
#include "store/Passwords.h"
#include "submitter/DirectoryRow.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/AnsweringSites.h"
#include "tests/support/DesktopKeyring.h"
#include "tests/support/ScriptedDirectory.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestConnection.h"
#include "tests/support/TestServer.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <QMutex>
#include <QTimer>

namespace {

const char* const articleForm = R"(<html><body><form name="submitarticle" action="/post" method="post">
<input name="title"><input type="submit" name="submit" value="Submit"></form></body></html>)";

class Form1Test : public StoreTest {
protected:
    Form1Test()
    {
        site.routes.Get("/submit", [this](const httplib::Request&, httplib::Response& response) {
            ++pageLoads;
            response.set_content(R"(<html><body><form action="/post" method="post"><input name="title">
<input type="submit" name="submit" value="Submit"></form></body></html>)",
                "text/html");
        });
        site.routes.Post("/post", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html><body><ul><li>Article added</li></ul></body></html>", "text/html");
        });
        // An image that never arrives: its request is held until the test ends.
        site.routes.Get("/hanging.png", [this](const httplib::Request&, httplib::Response& response) {
            while (!released)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            response.status = 404;
        });
        site.start();
        addDirectory({ 1, QStringLiteral("One"), site.url(QStringLiteral("/submit")) });
        article = Store::ArticleId(addArticle(QStringLiteral("Gardening")));
    }
    ~Form1Test() override { released = true; }

    std::atomic<bool> released = false;
    TestServer site;
    std::atomic<int> pageLoads = 0;
    TestConnection connection;
    Store::ArticleId article;
    const Store::ScheduleId unscheduled; // no stored schedule: the click marks match no row
    const Store::IdName one { Store::DirectoryId(1), QStringLiteral("One") };
};

TEST_F(Form1Test, OfflineTheRowIsReportedAndNothingIsOpened)
{
    connection.connected = false;
    const Runner::SchedulerPass::Outcome outcome = Runner::runScheduleInHiddenWindow(unscheduled, article, { one });
    EXPECT_TRUE(outcome.offline);
    EXPECT_TRUE(outcome.successIds.isEmpty());
    EXPECT_EQ(pageLoads, 0);
}

TEST_F(Form1Test, ASuccessIsCreditedToTheOpenedDirectoryWhateverItsRowShows)
{
    Form1 window(unscheduled, article);
    ASSERT_TRUE(window.Form_Load());
    ASSERT_EQ(window.directoryList().count(), 1);
    Autofill::AutoSubmitToDirectories(window.fillTarget(), { one }, {}, 30000);
    ASSERT_EQ(pageLoads, 1);
    EXPECT_EQ(window.coldiridsAuto, QList { Store::DirectoryId(1) });
    EXPECT_EQ(window.directoryList().row(0).subItem(12).reportIcon, QStringLiteral("AutoChecked"));
    EXPECT_EQ(window.Label1, article) << "the scheduled article stays current";

    // The row now shows another name: it still opens its own directory, by its id.
    window.directoryList().setText(0, 2, QStringLiteral("Gone"));
    window.directoryList().setSelected(0, true);
    window.boolAuto = true;
    window.openDirectory(DirectoryRow::idAt(window.directoryList(), 0));
    EXPECT_EQ(pageLoads, 2);
    EXPECT_EQ(window.lblDblClick, Store::DirectoryId(1));
    EXPECT_EQ(window.coldiridsAuto, QList { Store::DirectoryId(1) });
}

TEST_F(Form1Test, ADirectoryIsCreditedOnceForTheRow)
{
    Form1 window(unscheduled, article);
    ASSERT_TRUE(window.Form_Load());
    Autofill::AutoSubmitToDirectories(window.fillTarget(), { one, one }, {}, 30000);
    ASSERT_EQ(pageLoads, 2);
    EXPECT_EQ(window.coldiridsAuto, QList { Store::DirectoryId(1) });
}

// The driver's wait for directory "Late" runs out just as its success page has loaded: the
// next directory is opened (its page comes slowly) before that page is read.
TEST_F(Form1Test, HtmlClickGoesBackToTheAddressTheDoubleClickOpened)
{
    Form1 window(unscheduled, article);
    ASSERT_TRUE(window.Form_Load());
    Autofill::AutoSubmitToDirectories(window.fillTarget(), { one }, {}, 30000);
    ASSERT_EQ(pageLoads, 1);
    // The stored address changes after the opening (an edit, a catalogue update): the way back
    // is still the page that was opened.
    sql(QStringLiteral("update tDirectory set strDirURL = ? where intDirId = 1"),
        { site.url(QStringLiteral("/moved")) });
    window.HTML_Click();
    ASSERT_TRUE(window.browser().waitWhileBusy(30000));
    EXPECT_EQ(pageLoads, 2);
    EXPECT_EQ(window.browserLocation(), site.url(QStringLiteral("/submit")));
}

TEST_F(Form1Test, ASuccessPageReadAfterTheNextDirectoryOpenedIsCreditedToItsOwnDirectory)
{
    const auto form
        = [](const httplib::Request&, httplib::Response& response) { response.set_content(articleForm, "text/html"); };
    const auto success = [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html><body><ul><li>Article added</li></ul></body></html>", "text/html");
    };
    TestServer late;
    late.routes.Get("/submit", form);
    late.routes.Post("/post", success);
    late.start();
    TestServer next;
    next.routes.Get("/submit", [&](const httplib::Request& request, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        form(request, response);
    });
    next.routes.Post("/post", success);
    next.start();
    addDirectory({ 2, QStringLiteral("Late"), late.url(QStringLiteral("/submit")) });
    addDirectory({ 3, QStringLiteral("Next"), next.url(QStringLiteral("/submit")) });

    Form1 window(unscheduled, article);
    ASSERT_TRUE(window.Form_Load());
    bool movedOn = false;
    QObject::connect(&window.browser(), &WebBrowser::DownloadComplete, &window, [&] {
        if (movedOn || window.browserLocation() != late.url(QStringLiteral("/post")))
            return;
        movedOn = true;
        // Before the run that would read the page starts.
        QTimer::singleShot(Autofill::FormFilling::runDelayMs / 2, &window, [&] {
            Autofill::AutoSubmitToDirectories(
                window.fillTarget(), { { Store::DirectoryId(3), QStringLiteral("Next") } }, {}, 30000);
        });
    });
    Autofill::AutoSubmitToDirectories(
        window.fillTarget(), { { Store::DirectoryId(2), QStringLiteral("Late") } }, {}, 30000);
    ASSERT_TRUE(movedOn);
    EXPECT_EQ(window.lblDblClick, Store::DirectoryId(3));
    EXPECT_EQ(window.coldiridsAuto, (QList { Store::DirectoryId(2), Store::DirectoryId(3) }));
}

// The last directory answers its submission after the driver's waits have run out: the
// window stays until that answer is read, and the schedule row names both directories. Each
// wait gives a page long enough to load on a loaded machine, and the answer is held past the
// two waits that may follow the opening of the directory (the double click's and the
// driver's, each of at most BrowserWaitSeconds), so it comes late whatever the load.
TEST_F(Form1Test, ALateAnswerOfTheLastDirectoryStillReachesTheScheduleRow)
{
    constexpr int browserWaitSeconds = 8;
    folder.write(Settings::fileName(),
        QStringLiteral("[General]\nBrowserWaitSeconds=%1\nLateResultWaitSeconds=600\n")
            .arg(browserWaitSeconds)
            .toUtf8());
    TestServer slow;
    slow.routes.Get("/submit",
        [](const httplib::Request&, httplib::Response& response) { response.set_content(articleForm, "text/html"); });
    slow.routes.Post("/post", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::seconds(2 * browserWaitSeconds + 4));
        response.set_content("<html><body><ul><li>Article added</li></ul></body></html>", "text/html");
    });
    slow.start();
    addDirectory({ 2, QStringLiteral("Slow"), slow.url(QStringLiteral("/submit")) });
    sql(QStringLiteral("insert into tSchedule (intArtId, strDirId, dtStartDate, dtTime, bitArtDone) "
                       "values (?, '1,2', '2026-12-20', '09:00:00 AM', 0)"),
        { article.value() });

    TestClock clock(QDateTime(QDate(2026, 12, 20), QTime(9, 30)));
    Runner::SchedulerPass pass(Runner::runScheduleInHiddenWindow);
    ASSERT_TRUE(pass.tick());
    EXPECT_EQ(scalar(QStringLiteral("select bitArtDone as v from tSchedule")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select strDirDone as v from tSchedule")).toString(), QStringLiteral(",One,Slow"))
        << folder.read(ErrorLog::fileName()).toStdString();
}

// Neither the submission page nor the page that answers it ever finishes loading; each is
// read and acted on once its own document is there.
TEST_F(Form1Test, APageWhoseImageNeverArrivesIsFilledSubmittedAndRead)
{
    folder.write(Settings::fileName(), "[General]\nBrowserWaitSeconds=15\n");
    const std::string hanging = site.url(QStringLiteral("/hanging.png")).toStdString();
    QMutex mutex;
    std::string posted;
    TestServer images;
    images.routes.Get("/submit", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html><body><img src=\"" + hanging + R"("><form action="/post" method="post">
<input name="title"><input type="submit" name="submit" value="Submit"></form></body></html>)",
            "text/html");
    });
    images.routes.Post("/post", [&](const httplib::Request& request, httplib::Response& response) {
        QMutexLocker lock(&mutex);
        posted = request.get_param_value("title");
        response.set_content(
            "<html><body><img src=\"" + hanging + "\"><ul><li>Article added</li></ul></body></html>", "text/html");
    });
    images.start();
    addDirectory({ 2, QStringLiteral("Images"), images.url(QStringLiteral("/submit")) });

    Form1 window(unscheduled, article);
    ASSERT_TRUE(window.Form_Load());
    Autofill::AutoSubmitToDirectories(
        window.fillTarget(), { { Store::DirectoryId(2), QStringLiteral("Images") } }, {}, 15000);
    QMutexLocker lock(&mutex);
    EXPECT_EQ(posted, "Gardening");
    EXPECT_EQ(window.coldiridsAuto, QList { Store::DirectoryId(2) });
}

// Pages that send their form by script, or show the form again in their answer: the
// directory receives the article once per opening, however long the run goes on waiting
// for a result.
TEST_F(Form1Test, EachOpeningSendsTheArticleOnceWhateverThePageDoesAfterTheClick)
{
    folder.write(Settings::fileName(), "[General]\nBrowserWaitSeconds=15\nLateResultWaitSeconds=3\n");
    qint64 id = 1;
    for (const ScriptedSending& sending : scriptedSendings()) {
        SCOPED_TRACE(sending.name);
        const ScriptedDirectory site(sending);
        const Store::IdName directory { Store::DirectoryId(++id), QString::fromLatin1(sending.name) };
        addDirectory({ directory.id.value(), directory.name, site.url() });

        const Runner::SchedulerPass::Outcome outcome
            = Runner::runScheduleInHiddenWindow(unscheduled, article, { directory });

        EXPECT_EQ(site.posts(), 1);
        EXPECT_EQ(outcome.successIds, sending.accepted ? QList { directory.id } : QList<Store::DirectoryId> {});
    }
}

// Each directory the article did not reach gets an entry with the reason, in the words of
// Velloric's summary, naming what the site said; one it reached gets none.
TEST_F(Form1Test, EveryFailedDirectoryIsLoggedWithItsReason)
{
    const AnsweringSites answering(articleForm);
    TestServer noForm;
    noForm.routes.Get("/submit", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html><body><p>Closed for submissions.</p></body></html>", "text/html");
    });
    noForm.start();
    TestServer noSuccess;
    noSuccess.routes.Get("/submit",
        [](const httplib::Request&, httplib::Response& response) { response.set_content(articleForm, "text/html"); });
    noSuccess.routes.Post("/post", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html><body><p>Received.</p></body></html>", "text/html");
    });
    noSuccess.start();
    addDirectory({ 2, QStringLiteral("Unreachable"), QStringLiteral("http://127.0.0.1:1/submit") });
    addDirectory({ 3, QStringLiteral("No form"), noForm.url(QStringLiteral("/submit")) });
    addDirectory({ 4, QStringLiteral("No success"), noSuccess.url(QStringLiteral("/submit")) });
    QList<Store::IdName> directories { one, { Store::DirectoryId(2), QStringLiteral("Unreachable") },
        { Store::DirectoryId(3), QStringLiteral("No form") }, { Store::DirectoryId(4), QStringLiteral("No success") },
        { Store::DirectoryId(5), QStringLiteral("Missing") } };
    for (const auto& [name, url] : answering.directories()) {
        directories.append({ Store::DirectoryId(directories.size() + 1), name });
        addDirectory({ directories.last().id.value(), name, url });
    }

    const Runner::SchedulerPass::Outcome outcome = Runner::runScheduleInHiddenWindow(unscheduled, article, directories);
    EXPECT_EQ(outcome.successIds, (QList { Store::DirectoryId(1), Store::DirectoryId(6) }));

    const QString log = QString::fromLocal8Bit(folder.read(ErrorLog::fileName()));
    const std::pair<const char*, const char*> failed[] = {
        { "Unreachable", "its page could not be reached" },
        { "No form", "its page had no form to fill" },
        { "No success", "no page showed that the article was accepted" },
        { "Missing", "it is not in the directory list" },
        { "Before", "its site answered \"Sorry, this article has already been submitted\"" },
        { "Gone", "its page came with the HTTP error 404 Not Found" },
        { "Server error", "its site answered the form with the HTTP error 500 Internal Server Error" },
        { "Answer gone", "its site answered the form with the HTTP error 404 Not Found" },
        { "Gone bare", "its page came with the HTTP error 404 Not Found" },
    };
    for (const auto& [name, reason] : failed) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(log.contains(QStringLiteral("The scheduled article %1 was not submitted to the directory \"%2\": "
                                                "%3.\r\ndate: ")
                                     .arg(article.toString(), QString::fromLatin1(name), QString::fromLatin1(reason))))
            << log.toStdString();
    }
    EXPECT_FALSE(log.contains(QStringLiteral("\"One\""))) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("Source: Scheduled run")), 9);
}

// A site that refuses the login kept for it shows its login page again after each one: the
// login is posted once, and the log says it was refused and to check it.
TEST_F(Form1Test, ALoginTheSiteRefusesIsPostedOnceAndLogged)
{
    folder.write(Settings::fileName(), "[General]\nBrowserWaitSeconds=10\nLateResultWaitSeconds=1\n");
    std::atomic<int> logins = 0;
    TestServer refusing;
    refusing.routes.Get("/submit", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"(<html><body><form action="/login" method="post"><input name="username">
<input type="password" name="password"><input type="submit" name="B7" value="Submit"></form></body></html>)",
            "text/html");
    });
    refusing.routes.Post("/login", [&](const httplib::Request&, httplib::Response& response) {
        ++logins;
        response.set_redirect("/submit", 303);
    });
    refusing.start();
    addDirectory({ 2, QStringLiteral("Refusing"), refusing.url(QStringLiteral("/submit")) });
    sql(QStringLiteral("update tDirectory set bitLogin = 1, strUName = 'writer', strPwdKey = ? where intDirId = 2"),
        { Store::directoryPasswordKey(2) });
    SecretStore::store({ Store::directoryPasswordKey(2), {}, Store::originOf(refusing.url(QStringLiteral("/submit"))) },
        QStringLiteral("wrong"));

    const Runner::SchedulerPass::Outcome outcome = Runner::runScheduleInHiddenWindow(
        unscheduled, article, { { Store::DirectoryId(2), QStringLiteral("Refusing") } });

    EXPECT_TRUE(outcome.successIds.isEmpty());
    EXPECT_EQ(logins, 1);
    const QString log = QString::fromLocal8Bit(folder.read(ErrorLog::fileName()));
    EXPECT_TRUE(log.contains(QStringLiteral("The scheduled article %1 was not submitted to the directory "
                                            "\"Refusing\": its login was refused (check the user name and "
                                            "password kept for it).")
                                 .arg(article.value())))
        << log.toStdString();
}

// A directory whose stored login the keyring cannot give is not opened, so no page gets an
// empty password. A keyring that cannot answer now (none running, or locked with the entry in
// it) leaves the directory pending; one that answers without the entry has lost it for good.
// The scheduler tells either, once (SchedulerPassTest). Runs in a private session with
// a keyring, which it locks last; built a second time to run with no D-Bus session at all
// (see CMakeLists.txt).
TEST_F(Form1Test, ADirectoryWhoseLoginTheKeyringCannotGiveIsNotOpened)
{
    sql(QStringLiteral("update tDirectory set bitLogin = 1, strUName = 'writer', strPwdKey = ? where intDirId = 1"),
        { Store::directoryPasswordKey(1) });
    const bool noKeyring = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").contains(QLatin1String("velloric-no-bus"));
    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool gone; // else unread for now
        const char* why; // why it is unread, as the scheduler tells it
    };
    QList<Case> cases;
    if (noKeyring) {
        cases.append({ "no keyring", [] {}, false,
            "its stored login could not be read: there is no D-Bus session (start or unlock the desktop's keyring)" });
    } else {
        cases.append({ "no entry", [] {}, true, "" });
        cases.append({ "locked",
            [] {
                SecretStore::store({ Store::directoryPasswordKey(1), {}, {} }, QStringLiteral("kept"));
                lockKeyring();
            },
            false,
            "its stored login could not be read: the keyring \"Login\" is locked (unlock it in the desktop's "
            "password manager)" });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        QFile::remove(folder.filePath(ErrorLog::fileName()));

        const Runner::SchedulerPass::Outcome outcome = Runner::runScheduleInHiddenWindow(unscheduled, article, { one });

        EXPECT_TRUE(outcome.successIds.isEmpty());
        EXPECT_EQ(outcome.loginUnread, !c.gone);
        EXPECT_EQ(outcome.loginGone, c.gone);
        EXPECT_EQ(outcome.loginUnreadWhy, QString::fromUtf8(c.why));
        EXPECT_EQ(pageLoads, 0);
        EXPECT_FALSE(QString::fromLocal8Bit(folder.read(ErrorLog::fileName())).contains(QStringLiteral("\"One\"")))
            << "the scheduler tells it, once";
    }
    if (!noKeyring)
        restartKeyring(); // unlocked again, for whatever runs next
}

// A stored login kept for another site is not sent to the directory's: the log says so, not
// that the keyring is locked or no longer holds it.
TEST_F(Form1Test, ALoginKeptForAnotherSiteIsLoggedAsSuch)
{
    sql(QStringLiteral("update tDirectory set bitLogin = 1, strUName = 'writer', strPwdKey = ? where intDirId = 1"),
        { Store::directoryPasswordKey(1) });
    SecretStore::store(
        { Store::directoryPasswordKey(1), {}, QStringLiteral("https://elsewhere.example") }, QStringLiteral("kept"));

    const Runner::SchedulerPass::Outcome outcome = Runner::runScheduleInHiddenWindow(unscheduled, article, { one });

    EXPECT_TRUE(outcome.loginGone);
    EXPECT_EQ(pageLoads, 0);
    // The scheduler logs it once, with this reason.
    EXPECT_EQ(outcome.loginGoneWhy,
        QStringLiteral("its stored login was kept for https://elsewhere.example, not for its "
                       "site %1")
            .arg(Store::originOf(site.url(QStringLiteral("/submit")))));
    const QString log = QString::fromLocal8Bit(folder.read(ErrorLog::fileName()));
    EXPECT_FALSE(log.contains(QLatin1String("keyring"))) << log.toStdString();
}

} // namespace
