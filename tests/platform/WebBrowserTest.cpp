// The embedded browser against pages of a loopback server: loads and their end, refused
// addresses, what a page may not do, and script answers at the error boundary.

#include "platform/WebBrowser.h"
#include "platform/ErrorLog.h"
#include "platform/Settings.h"
#include "platform/Wait.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TestServer.h"

#include <QApplication>
#include <QDialog>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Upper bound in milliseconds for every wait on a load or a script answer; a wait that runs out
// fails the check rather than hanging the run.
constexpr int loadMs = 20000;

// Qt WebEngine wants shared OpenGL contexts before the application object exists.
[[maybe_unused]] const bool sharedContexts = [] {
    // Initialising this namespace-scope constant runs the lambda during static initialisation,
    // before main can construct the application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// A page that loads, a page that answers only after a while, and a page whose image never
// arrives (its request is held until the test ends).
class WebBrowserTest : public testing::Test {
protected:
    WebBrowserTest()
    {
        // The handler runs on a server thread and polls `released` every 20 ms, so the image
        // request stays open for the whole test and only then answers 404.
        server.routes.Get("/hanging.png", [this](const httplib::Request&, httplib::Response& response) {
            while (!released)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            response.status = 404;
        });
        server.routes.Get("/page", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html><body><p id='p'>hello</p></body></html>", "text/html");
        });
        server.routes.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
            // Three seconds is long enough for a test to act, or to call Stop, while this load is
            // still under way.
            std::this_thread::sleep_for(std::chrono::seconds(3));
            response.set_content("<html><body>late</body></html>", "text/html");
        });
        server.start();
    }
    // Setting `released` here, before the members are destroyed, lets any held image handler
    // return; `released` is declared before `server`, so it outlives the server's teardown.
    ~WebBrowserTest() override { released = true; }

    // Runs `script` and gives its result.
    QVariant evaluate(WebBrowser& browser, const QString& script)
    {
        // The callback writes into these locals. waitWhile keeps the event loop running until the
        // callback has answered or loadMs has passed. On a timeout the result stays an invalid
        // QVariant, whose string is empty.
        QVariant result;
        bool answered = false;
        browser.runJavaScript(script, QStringLiteral("test"), [&](const QVariant& value) {
            result = value;
            answered = true;
        });
        waitWhile([&] { return !answered; }, loadMs);
        return result;
    }

    // Serves `html` at `path`.
    void serve(const char* path, const char* html)
    {
        // The handler keeps the pointer, not a copy of the text; every caller passes a string
        // literal, which lasts for the whole run.
        server.routes.Get(path,
            [html](const httplib::Request&, httplib::Response& response) { response.set_content(html, "text/html"); });
    }

    // The program folder with start.html, the home page that Settings gives when no settings file
    // says otherwise.
    TestProgramFolder folder { { QStringLiteral("start.html") } };
    // Atomic because the test thread writes it and a server thread reads it.
    std::atomic<bool> released = false;
    TestServer server;
    // An address where no server listens, so a load there fails to connect.
    ClosedPort closed;
};

TEST_F(WebBrowserTest, ALoadIsBusyUntilItEndsAndThenReportsItsEnd)
{
    struct Case {
        const char* name;
        QString address;
        QString shown = {}; // the page the browser shows before; none: the browser is new
    };
    // The last two cases only move within a page already shown, to another fragment and to the
    // same one; they too must count as a load that is busy and then ends.
    const Case cases[] = {
        { "a page", server.url(QStringLiteral("/page")) },
        { "a missing page", server.url(QStringLiteral("/missing")) },
        { "no server at that port", closed.url(QStringLiteral("/")) },
        { "another place in the page shown", server.url(QStringLiteral("/page#form")),
            server.url(QStringLiteral("/page#top")) },
        { "the place in the page shown", server.url(QStringLiteral("/page#top")),
            server.url(QStringLiteral("/page#top")) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebBrowser browser(QStringLiteral("Velloric"));
        if (!c.shown.isEmpty()) {
            // Shown to its end: the load after it is the only one under way.
            QSignalSpy shown(browser.page(), &QWebEnginePage::loadFinished);
            browser.Navigate(c.shown);
            // If the earlier page has not finished loading, the case stops here instead of
            // measuring two overlapping loads.
            ASSERT_TRUE(waitWhile([&] { return shown.isEmpty(); }, loadMs));
        }
        QSignalSpy complete(&browser, &WebBrowser::DownloadComplete);
        browser.Navigate(c.address);
        EXPECT_TRUE(browser.Busy()) << "busy from the call on, so a wait right after it waits";
        EXPECT_TRUE(browser.waitWhileBusy(loadMs));
        EXPECT_FALSE(browser.Busy());
        EXPECT_GE(complete.count(), 1);
    }
}

// The page is read as soon as its document has loaded: an image still on its way holds up
// neither the end of Busy nor the one DownloadComplete of the load.
TEST_F(WebBrowserTest, ALoadEndsWhenItsDocumentHasLoadedWithoutWaitingForItsImages)
{
    // The /hanging.png handler holds the image request, so the document cannot reach readyState
    // 'complete' during the test.
    serve("/image", "<html><body><img src='/hanging.png'><form><input name='title'></form></body></html>");
    WebBrowser browser(QStringLiteral("Velloric"));
    QSignalSpy complete(&browser, &WebBrowser::DownloadComplete);
    browser.Navigate(server.url(QStringLiteral("/image")));
    ASSERT_TRUE(browser.waitWhileBusy(loadMs));
    EXPECT_EQ(complete.count(), 1);
    EXPECT_EQ(evaluate(browser, QStringLiteral("document.readyState")).toString(), QStringLiteral("interactive"))
        << "the image is still on its way";
    EXPECT_EQ(evaluate(browser, QStringLiteral("document.getElementsByName('title').length")).toInt(), 1);

    // The next load is busy again and again ends once.
    browser.Navigate(server.url(QStringLiteral("/page")));
    EXPECT_TRUE(browser.Busy());
    ASSERT_TRUE(browser.waitWhileBusy(loadMs));
    // A predicate that stays true just runs the event loop for 300 ms, so a late, second report of
    // the same load would still be counted before the check.
    waitWhile([] { return true; }, 300);
    EXPECT_EQ(complete.count(), 2);
    EXPECT_EQ(browser.LocationURL(), server.url(QStringLiteral("/page")));
}

TEST_F(WebBrowserTest, APageThatLoadedIsWhereTheBrowserIsAndProgressReachedItsEnd)
{
    WebBrowser browser(QStringLiteral("Velloric"));
    QSignalSpy progress(&browser, &WebBrowser::ProgressChange);
    browser.Navigate(server.url(QStringLiteral("/page")));
    ASSERT_TRUE(browser.waitWhileBusy(loadMs));
    EXPECT_EQ(browser.LocationURL(), server.url(QStringLiteral("/page")));
    EXPECT_EQ(evaluate(browser, QStringLiteral("document.getElementById('p').innerText")).toString(),
        QStringLiteral("hello"));
    ASSERT_FALSE(progress.isEmpty());
    // last() holds the arguments of the final ProgressChange; both values are expected to be 100
    // once the page has loaded.
    EXPECT_EQ(progress.last(), (QList<QVariant> { 100, 100 }));
}

TEST_F(WebBrowserTest, OnlyWebAddressesAreOpened)
{
    // A local file, a script, inline data, FTP, an address without a scheme and an empty string
    // are all to be refused before any load starts.
    const char* refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "data:text/html,<p>x</p>",
        "ftp://127.0.0.1/",
        "127.0.0.1/page",
        "",
    };
    WebBrowser browser(QStringLiteral("Velloric"));
    QSignalSpy complete(&browser, &WebBrowser::DownloadComplete);
    for (const char* address : refused) {
        SCOPED_TRACE(address);
        // A refused address throws WebBrowser::Refused and must leave the browser idle.
        EXPECT_THROW(browser.Navigate(QString::fromLatin1(address)), WebBrowser::Refused);
        EXPECT_FALSE(browser.Busy());
    }
    waitWhile([] { return true; }, 300);
    EXPECT_EQ(complete.count(), 0) << "nothing was loaded";
    // The scheme is matched without regard to case, and acceptance depends on the address alone:
    // nothing listens at the closed port, yet Navigate must not throw.
    EXPECT_NO_THROW(browser.Navigate(QStringLiteral("HTTPS://127.0.0.1:%1/").arg(closed.port())));
}

// While a page the program opens is on its way, the page it leaves behind goes nowhere: its
// script's move to another page neither cancels that load nor takes its place. The page that
// comes may move on by its own script at once.
TEST_F(WebBrowserTest, APageLeftBehindDoesNotTakeThePlaceOfThePageOpenedNext)
{
    std::atomic<int> elsewhere = 0;
    // Counts requests reaching the server thread; any count above zero means the left-behind
    // page's script navigated.
    server.routes.Get("/elsewhere", [&elsewhere](const httplib::Request&, httplib::Response& response) {
        ++elsewhere;
        response.set_content("<html><body>elsewhere</body></html>", "text/html");
    });
    // The timer fires after one second, while the three-second /slow load started next is still on
    // its way.
    serve("/leaving",
        "<html><body><script>setTimeout(function () { location.href = '/elsewhere'; }, 1000);"
        "</script></body></html>");
    // This page moves on while its head is still being parsed, and the browser must follow it.
    serve("/moving", "<html><head><script>location.replace('/page');</script></head><body></body></html>");
    WebBrowser browser(QStringLiteral("Velloric"));
    browser.Navigate(server.url(QStringLiteral("/leaving")));
    ASSERT_TRUE(browser.waitWhileBusy(loadMs));

    browser.Navigate(server.url(QStringLiteral("/slow")));
    ASSERT_TRUE(browser.waitWhileBusy(loadMs));
    EXPECT_EQ(browser.LocationURL(), server.url(QStringLiteral("/slow")));
    EXPECT_EQ(evaluate(browser, QStringLiteral("document.body.textContent")).toString(), QStringLiteral("late"));
    EXPECT_EQ(elsewhere, 0);

    browser.Navigate(server.url(QStringLiteral("/moving")));
    // waitWhile returns true once the location has become /page within loadMs.
    EXPECT_TRUE(waitWhile([&] { return browser.LocationURL() != server.url(QStringLiteral("/page")); }, loadMs));
}

TEST_F(WebBrowserTest, StopEndsTheLoadAtOnceAndReportsItsEnd)
{
    WebBrowser browser(QStringLiteral("Velloric"));
    browser.Navigate(server.url(QStringLiteral("/page")));
    ASSERT_TRUE(browser.waitWhileBusy(loadMs));
    QSignalSpy complete(&browser, &WebBrowser::DownloadComplete);
    browser.Navigate(server.url(QStringLiteral("/slow")));
    // Runs the event loop for 200 ms so the /slow request is under way while its handler still
    // sleeps.
    waitWhile([] { return true; }, 200);
    browser.Stop();
    // Busy must drop at once on Stop, without waiting for the server or the event loop.
    EXPECT_FALSE(browser.Busy());
    // Returns true once the stopped load has reported its end.
    EXPECT_TRUE(waitWhile([&] { return complete.isEmpty(); }, loadMs));
    EXPECT_EQ(browser.LocationURL(), server.url(QStringLiteral("/page"))) << "the slow page never showed";
}

TEST_F(WebBrowserTest, HomeIsTheHomePageOfTheSettingsAndBackAndForwardWalkTheHistory)
{
    WebBrowser browser(QStringLiteral("Velloric"));
    browser.GoBack(); // nothing to go back to: nothing happens
    EXPECT_FALSE(browser.Busy());
    browser.GoHome();
    ASSERT_TRUE(browser.waitWhileBusy(loadMs));
    // GoHome goes to Settings::homePageUrl, which here is the test folder's start.html.
    EXPECT_EQ(browser.LocationURL(), Settings::homePageUrl());
    browser.Navigate(server.url(QStringLiteral("/page")));
    ASSERT_TRUE(browser.waitWhileBusy(loadMs));
    browser.GoBack();
    // History moves asynchronously, so the location is polled until it is back on the home page.
    ASSERT_TRUE(waitWhile([&] { return browser.LocationURL() != Settings::homePageUrl(); }, loadMs));
    browser.GoForward();
    ASSERT_TRUE(waitWhile([&] { return browser.LocationURL() != server.url(QStringLiteral("/page")); }, loadMs));
}

TEST_F(WebBrowserTest, WhileSilentThePageShowsNoDialogAndIsAnsweredNo)
{
    // The script keeps its answers on the body. With Silent set, confirm gives false and prompt
    // null, so the expected JSON is [false,null].
    serve("/dialogs",
        "<html><body><script>"
        "alert('a'); document.body.dataset.answers = JSON.stringify([confirm('c'), prompt('p', 'v')]);"
        "</script></body></html>");
    WebBrowser browser(QStringLiteral("Velloric"));
    browser.Silent = true;
    QWebEngineView view; // a shown page is one that could show a dialog
    view.setPage(browser.page());
    view.show();
    // A dialog that should not be there is closed and counted, so the test ends either way.
    int dialogs = 0;
    QTimer watch;
    // Every 50 ms, any active modal widget is taken as a dialog the page showed.
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ++dialogs;
            modal->close();
        }
    });
    watch.start(50);
    browser.Navigate(server.url(QStringLiteral("/dialogs")));
    ASSERT_TRUE(browser.waitWhileBusy(loadMs));
    EXPECT_EQ(
        evaluate(browser, QStringLiteral("document.body.dataset.answers")).toString(), QStringLiteral("[false,null]"));
    EXPECT_EQ(dialogs, 0);
}

TEST_F(WebBrowserTest, APageIsDeniedWhatItAsksFor)
{
    WebBrowser browser(QStringLiteral("Velloric"));
    browser.Navigate(server.url(QStringLiteral("/page")));
    ASSERT_TRUE(browser.waitWhileBusy(loadMs));
    // Left unanswered, the request would never settle.
    evaluate(browser, QStringLiteral("Notification.requestPermission().then(p => window.permission = p); true"));
    QVariant permission;
    // Polls the page until the promise's handler has stored its answer or loadMs has passed.
    waitWhile(
        [&] {
            permission = evaluate(browser, QStringLiteral("window.permission || ''"));
            return permission.toString().isEmpty();
        },
        loadMs);
    EXPECT_EQ(permission.toString(), QStringLiteral("denied"));
}

TEST_F(WebBrowserTest, EachProgramKeepsItsOwnProfileOnDiskInTheProgramFolder)
{
    WebBrowser velloric(QStringLiteral("Velloric"));
    WebBrowser alsoVelloric(QStringLiteral("Velloric"));
    WebBrowser trevalle(QStringLiteral("Trevalle"));
    QWebEngineProfile* profile = velloric.page()->profile();
    EXPECT_FALSE(profile->isOffTheRecord());
    // The profile is kept on disk under browser/<program name> in the program folder.
    EXPECT_EQ(profile->persistentStoragePath(), folder.filePath(QStringLiteral("browser/Velloric")));
    EXPECT_EQ(alsoVelloric.page()->profile(), profile) << "one profile per program";
    EXPECT_EQ(trevalle.page()->profile()->persistentStoragePath(), folder.filePath(QStringLiteral("browser/Trevalle")));
}

TEST_F(WebBrowserTest, AFailureInAScriptAnswerIsLoggedAndShownAndTheProgramGoesOn)
{
    ScriptedMessages messages;
    WebBrowser browser(QStringLiteral("Velloric"));
    browser.Navigate(server.url(QStringLiteral("/page")));
    ASSERT_TRUE(browser.waitWhileBusy(loadMs));
    bool answered = false;
    // The name passed here is expected in the log as the source of the failure.
    browser.runJavaScript(QStringLiteral("1 + 1"), QStringLiteral("FillForm"), [&](const QVariant& result) {
        answered = true;
        EXPECT_EQ(result.toInt(), 2);
        // Throwing Failure from the callback must not end the program: its text is shown once and
        // written to the error log, and later scripts still run.
        throw Failure(QStringLiteral("The directory's form could not be read."));
    });
    ASSERT_TRUE(waitWhile([&] { return !answered; }, loadMs));
    // The messages shown during the callback must be exactly this one text.
    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("The directory's form could not be read.") });
    const QByteArray log = folder.read(ErrorLog::fileName());
    EXPECT_TRUE(log.contains("The directory's form could not be read.")) << log.toStdString();
    EXPECT_TRUE(log.contains("Source: FillForm")) << log.toStdString();
    EXPECT_EQ(evaluate(browser, QStringLiteral("'still here'")).toString(), QStringLiteral("still here"));
}

TEST_F(WebBrowserTest, AnAnswerThatComesAfterTheBrowserWentIsDropped)
{
    auto browser = std::make_unique<WebBrowser>(QStringLiteral("Velloric"));
    browser->Navigate(server.url(QStringLiteral("/page")));
    ASSERT_TRUE(browser->waitWhileBusy(loadMs));
    bool answered = false;
    browser->runJavaScript(QStringLiteral("1"), QStringLiteral("test"), [&](const QVariant&) { answered = true; });
    // Destroys the browser before the event loop has had a chance to deliver the answer.
    browser.reset();
    // The 300 ms of event loop give a late answer time to arrive; the callback must not run.
    waitWhile([] { return true; }, 300);
    EXPECT_FALSE(answered);
}

} // namespace
