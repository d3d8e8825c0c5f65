// The real Trevalle executable on a real program folder, started as log-on starts it with no
// display: a schedule that is due runs through the hidden browser against two loopback
// directory sites while this test, like Velloric, holds the same database open, and nothing
// of the browser stays after the run; a run killed again and again submits no directory twice;
// one Trevalle runs per program folder.

#include "platform/ConnectionState.h"
#include "platform/ErrorLog.h"
#include "platform/SecretStore.h"
#include "platform/Settings.h"
#include "platform/Wait.h"
#include "store/Class1.h"
#include "store/Passwords.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/DesktopKeyring.h"
#include "tests/support/HeldBackForms.h"
#include "tests/support/LockedKeyring.h"
#include "tests/support/ProcessTree.h"
#include "tests/support/RulesBoxes.h"
#include "tests/support/SlowDisplay.h"
#include "tests/support/StoppedHolder.h"
#include "tests/support/TestServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <thread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const articleForm = R"(<html><body>
<form name="submitarticle" action="/post" method="post">
<input name="title"><textarea name="body"></textarea>
<input type="submit" name="submit" value="Submit">
</form></body></html>)";

const char* const successPage = "<html><body><ul><li>Your article has been submitted</li></ul></body></html>";

// One directory site: its submission page, and every POST it received.
class DirectorySite {
public:
    struct Post {
        std::string path;
        std::multimap<std::string, std::string> fields;
    };

    // `answerDelay`: how long the site takes to answer a submission, the moment in which a
    // killed run leaves a directory that has the article but no recorded outcome.
    // `page`: its submission page; /rules shows its rules. `nextStep`: the page a post to /step2
    // answers with; `answer`: the one a post to /post answers with.
    explicit DirectorySite(std::chrono::milliseconds answerDelay = {}, const std::string& page = articleForm,
        const std::string& nextStep = {}, const std::string& answer = successPage)
    {
        server.routes.Get("/submit",
            [page](const httplib::Request&, httplib::Response& response) { response.set_content(page, "text/html"); });
        server.routes.Get("/rules", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html><body><p>Write your own words.</p></body></html>", "text/html");
        });
        server.routes.Post(R"(/(post|step2))",
            [this, answerDelay, nextStep, answer](const httplib::Request& request, httplib::Response& response) {
                ++arrived;
                std::this_thread::sleep_for(answerDelay);
                {
                    QMutexLocker lock(&m_mutex);
                    m_posts.push_back({ request.path, { request.params.begin(), request.params.end() } });
                }
                response.set_content(request.path == "/post" ? answer : nextStep, "text/html");
            });
        server.start();
    }

    QString url() const { return server.url(QStringLiteral("/submit")); }
    std::vector<Post> posts()
    {
        QMutexLocker lock(&m_mutex);
        return m_posts;
    }

    std::atomic<int> arrived = 0; // posts received, answered or not

private:
    TestServer server;
    QMutex m_mutex;
    std::vector<Post> m_posts;
};

std::string field(const DirectorySite::Post& post, const char* name)
{
    const auto found = post.fields.find(name);
    return found == post.fields.end() ? std::string("(none)") : found->second;
}

// `light` in a wrapper whose shadow tree, of the markup `shadow`, the page's script attaches: the
// engine draws `light` in the slots of that tree.
std::string slottedInto(const std::string& shadow, const std::string& light)
{
    return "<div>" + light + "</div><script>document.currentScript.previousElementSibling"
        + ".attachShadow({ mode: 'open' }).innerHTML = '" + shadow + "';</script>";
}

class TrevalleTest : public StoreTest {
protected:
    TrevalleTest()
    {
        for (const QString& place : { runtimeFolder(), cacheFolder() }) {
            QDir().mkpath(place);
            QFile::setPermissions(place, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    ~TrevalleTest() override
    {
        for (QProcess* process : { &first, &second }) {
            process->kill();
            process->waitForFinished(10000);
        }
    }

    // Trevalle checks the system's connection state; offline it rightly leaves every row
    // pending, so a run cannot be seen. A CI machine must be able to run it: there it fails.
    static bool offline()
    {
        if (ConnectionState::current().connected)
            return false;
        if (qEnvironmentVariableIsSet("CI"))
            ADD_FAILURE() << "CI runs on a machine that reports no network connection";
        return true;
    }

    // The user's runtime and cache folders: the test's own, so the locks are too.
    QString runtimeFolder() const { return folder.filePath(QStringLiteral("runtime")); }
    QString cacheFolder() const { return folder.filePath(QStringLiteral("cache")); }

    // Trevalle as log-on starts it: on `programFolder` (else this test's), with no display
    // and no platform chosen, a short tick and the clock starting at `now`; without a runtime
    // folder when `runtime` is false.
    void start(QProcess& process, const QString& now = {}, const QString& programFolder = {}, bool runtime = true)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR" })
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("VELLORIC_HOME"), programFolder.isEmpty() ? folder.path() : programFolder);
        if (runtime)
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), cacheFolder());
        environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox --disable-gpu"));
        environment.insert(QStringLiteral("TREVALLE_TICK_MS"), QStringLiteral("300"));
        for (const QString& name : notInSession)
            environment.remove(name);
        environment.insert(session);
        if (!now.isEmpty())
            environment.insert(QStringLiteral("TREVALLE_NOW"), now);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        // A group of its own, as a session's programs have: the session's end reaches all of it.
        process.setChildProcessModifier([] { ::setpgid(0, 0); });
        process.start(QStringLiteral(TREVALLE_EXECUTABLE), {});
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // A pending schedule of `article` for the directory ids `dirIds`, on 20 December 2026.
    qint64 addSchedule(qint64 article, const QString& dirIds, const QString& dtTime)
    {
        sql(QStringLiteral("insert into tSchedule (intArtId, strDirId, dtStartDate, dtTime, bitArtDone) "
                           "values (?, ?, '2026-12-20', ?, 0)"),
            { article, dirIds, dtTime });
        return scalar(QStringLiteral("select max(intId) as v from tSchedule")).toLongLong();
    }
    // A schedule of a new article for the directories `directoryIds` ("1,2"), due on the
    // morning of 20 December 2026. Returns its id.
    qint64 addDueSchedule(const QString& directoryIds)
    {
        const qint64 article = addArticle(QStringLiteral("Gardening"), QStringLiteral("Dig, then plant."));
        return addSchedule(article, directoryIds, QStringLiteral("09:00:00 AM"));
    }
    int done(qint64 schedule)
    {
        return scalar(QStringLiteral("select bitArtDone as v from tSchedule where intId = ?"), { schedule }).toInt();
    }
    // Waits until `schedule` is marked run or Trevalle has ended.
    void waitUntilRun(qint64 schedule, int timeoutMs)
    {
        waitWhile([&] { return done(schedule) == 0 && first.state() == QProcess::Running; }, timeoutMs);
    }
    // The same, for as long as the runs of its directories may take: Trevalle ends each one at
    // the run limit, however busy the machine.
    void waitUntilAllRun(qint64 schedule)
    {
        const QString ids
            = scalar(QStringLiteral("select strDirId as v from tSchedule where intId = ?"), { schedule }).toString();
        const qsizetype directories = ids.split(QLatin1Char(','), Qt::SkipEmptyParts).size();
        waitUntilRun(schedule, int(directories * Settings::waitMs(Settings::Key::ScheduleRunLimitSeconds)));
    }

    // Whether a running Trevalle holds the lock of `programFolder` (else this test's).
    bool lockHeld(const QString& programFolder = {}) const
    {
        const QString path
            = QDir(programFolder.isEmpty() ? folder.path() : programFolder).filePath(QStringLiteral("Trevalle.lock"));
        const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0)
            return false;
        const bool held = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(descriptor);
        return held;
    }
    // What still runs of what a Trevalle of this test started, Trevalle included: each such
    // process carries the program folder and the tick that start() gave it.
    QList<qint64> leftOver() const
    {
        return ProcessTree::carrying(
            { "VELLORIC_HOME=" + QFile::encodeName(folder.path()), QByteArrayLiteral("TREVALLE_TICK_MS=300") });
    }
    QString log() const { return QString::fromUtf8(folder.read(ErrorLog::fileName())); }
    // The entry of the log that holds `words`, whole; "" when none does.
    QString logEntryWith(const QString& words) const
    {
        for (const QString& line : log().split(QLatin1Char('\n'))) {
            if (line.contains(words))
                return line.trimmed();
        }
        return {};
    }
    // The log tells of each of these directories that its form was not sent, none of its
    // article's fields fillable; `covered`: only for something on the page over them.
    void expectHeldBack(std::initializer_list<const char*> directories, bool covered = false) const
    {
        const QString why = covered ? QStringLiteral("something on its page covers the article's fields")
                                    : QStringLiteral("none of the article's fields on its page could be filled");
        for (const char* name : directories) {
            EXPECT_TRUE(log().contains(QStringLiteral("the directory \"%1\": %2, so its form was not sent")
                                           .arg(QString::fromLatin1(name), why)))
                << name << "\n"
                << log().toStdString();
        }
    }

    QProcess first;
    QProcess second;
    QProcessEnvironment session; // what the user's session sets besides, for every start
    QStringList notInSession; // what the test's session sets and the user's does not
};

TEST_F(TrevalleTest, RunsADueScheduleAndMarksItWithTheDirectoriesThatSucceeded)
{
    if (offline())
        GTEST_SKIP() << "this machine reports no network connection";
    DirectorySite one;
    DirectorySite two;
    addDirectory({ 1, QStringLiteral("One"), one.url() });
    addDirectory({ 2, QStringLiteral("Two"), two.url() });
    const qint64 schedule = addDueSchedule(QStringLiteral("1,2"));

    // Velloric's connection to the same file stays open throughout.
    Db::Session velloric(Store::OpenLocalConnection());
    start(first, QStringLiteral("2026-12-20T09:30:00"));
    waitUntilRun(schedule, 120000);

    ASSERT_EQ(done(schedule), 1);
    EXPECT_EQ(scalar(QStringLiteral("select strDirDone as v from tSchedule where intId = ?"), { schedule }).toString(),
        QStringLiteral(",One,Two"));
    for (DirectorySite* site : { &one, &two }) {
        const std::vector<DirectorySite::Post> posts = site->posts();
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(field(posts[0], "title"), "Gardening");
        EXPECT_EQ(field(posts[0], "body"), "Dig, then plant.");
    }
    EXPECT_EQ(first.state(), QProcess::Running) << "Trevalle keeps running for the next schedules";
    // The run's browser and its helper processes went with the run.
    EXPECT_TRUE(waitWhile([&] { return !ProcessTree::descendants(first.processId()).isEmpty(); }, 30000))
        << ProcessTree::descendants(first.processId()).size() << " processes of Trevalle still run";
}

// A display of its own for a test, as a desktop session has: the server picks a free number
// and tells it once it is up. Every window made on it, and every one mapped, is watched.
class PrivateScreen {
public:
    PrivateScreen()
    {
        server.start(QStringLiteral("Xvfb"),
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp") });
        if (!server.waitForStarted(10000) || !waitWhile([&] { return !server.canReadLine(); }, 30000))
            return;
        display = QStringLiteral(":") + QString::fromLatin1(server.readLine().trimmed());
        watcher.start(QStringLiteral("stdbuf"),
            { QStringLiteral("-oL"), QStringLiteral("xev"), QStringLiteral("-display"), display,
                QStringLiteral("-root"), QStringLiteral("-event"), QStringLiteral("substructure"),
                QStringLiteral("-event"), QStringLiteral("property") });
        if (!watcher.waitForStarted(10000))
            return;
        // Watching once a change of the screen's own properties is seen.
        for (int tries = 0; tries < 60 && !watched(); ++tries) {
            QProcess::execute(QStringLiteral("xprop"),
                { QStringLiteral("-display"), display, QStringLiteral("-root"), QStringLiteral("-f"),
                    QStringLiteral("VELLORIC_TEST"), QStringLiteral("8s"), QStringLiteral("-set"),
                    QStringLiteral("VELLORIC_TEST"), QStringLiteral("watching") });
            waitWhile([&] { return !watched(); }, 500);
        }
    }
    ~PrivateScreen() { end(); }

    bool watched() { return (m_events += watcher.readAllStandardOutput()).contains("PropertyNotify"); }
    // What was seen on the screen until now, or until it ended.
    QByteArray events()
    {
        m_events += watcher.readAllStandardOutput();
        return m_events;
    }
    // As at log-off: the server ends under whatever is connected to it.
    void end()
    {
        events();
        watcher.terminate();
        watcher.waitForFinished(10000);
        m_events += watcher.readAllStandardOutput();
        server.terminate();
        server.waitForFinished(10000);
    }

    QString display; // empty when the server did not come up

private:
    QProcess server;
    QProcess watcher;
    QByteArray m_events;
};

// A desktop session that names a platform with a display and publishes no session bus there,
// nor anywhere else: Trevalle's run lays its pages out all the same, and makes no window on the
// screen, mapped or not: it only reads there. Nor does it start a bus for the display, which
// would outlive it.
TEST_F(TrevalleTest, ShowsNothingOnAScreenWhateverPlatformTheSessionNames)
{
    if (offline())
        GTEST_SKIP() << "this machine reports no network connection";
    PrivateScreen screen;
    ASSERT_FALSE(screen.display.isEmpty()) << "the screen did not come up";
    ASSERT_TRUE(screen.watched()) << "the screen is not watched";
    DirectorySite one;
    addDirectory({ 1, QStringLiteral("One"), one.url() });
    const qint64 schedule = addDueSchedule(QStringLiteral("1"));
    session.insert(QStringLiteral("DISPLAY"), screen.display);
    session.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    notInSession.append(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

    start(first, QStringLiteral("2026-12-20T09:30:00"));
    waitUntilRun(schedule, 120000);

    ASSERT_EQ(done(schedule), 1);
    ASSERT_EQ(one.posts().size(), 1u);
    EXPECT_EQ(field(one.posts()[0], "title"), "Gardening");
    first.kill();
    first.waitForFinished(10000);
    EXPECT_TRUE(waitWhile([&] { return !leftOver().isEmpty(); }, 10000))
        << leftOver().size() << " processes that Trevalle started outlived it";
    screen.end();
    EXPECT_FALSE(screen.events().contains("CreateNotify")) << screen.events().toStdString();
}

// A display that takes the connection and never answers (a stopped server, a dead forwarding)
// holds Trevalle's start a few seconds at most: the schedule runs, and nothing that asked the
// display outlives Trevalle.
TEST_F(TrevalleTest, ADisplayThatNeverAnswersHoldsNoScheduleBack)
{
    if (offline())
        GTEST_SKIP() << "this machine reports no network connection";
    // The display numbered `number` listens on the port 6000 + `number`, and never accepts.
    QTcpServer silent;
    int number = 50;
    while (number < 400 && !silent.listen(QHostAddress::LocalHost, quint16(6000 + number)))
        ++number;
    ASSERT_TRUE(silent.isListening()) << "no free port for a display";
    silent.pauseAccepting();
    DirectorySite one;
    addDirectory({ 1, QStringLiteral("One"), one.url() });
    const qint64 schedule = addDueSchedule(QStringLiteral("1"));
    session.insert(QStringLiteral("DISPLAY"), QStringLiteral("127.0.0.1:%1").arg(number));
    notInSession.append(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

    start(first, QStringLiteral("2026-12-20T09:30:00"));
    waitUntilRun(schedule, 120000);

    ASSERT_EQ(done(schedule), 1) << "Trevalle still waits for the display";
    EXPECT_EQ(one.posts().size(), 1u);
    first.kill();
    first.waitForFinished(10000);
    EXPECT_TRUE(waitWhile([&] { return !leftOver().isEmpty(); }, 10000))
        << leftOver().size() << " processes that Trevalle started outlived it";
}

// At log-off the display of the session ends before Trevalle is told to: the directory under
// way, whose site has the article and has not answered yet, is finished all the same, the
// others run, and the session's end then stops Trevalle in order.
TEST_F(TrevalleTest, TheDisplayOfTheSessionEndingChangesNothing)
{
    if (offline())
        GTEST_SKIP() << "this machine reports no network connection";
    PrivateScreen screen;
    ASSERT_FALSE(screen.display.isEmpty()) << "the screen did not come up";
    DirectorySite one(std::chrono::seconds(3));
    DirectorySite two;
    DirectorySite three;
    addDirectory({ 1, QStringLiteral("One"), one.url() });
    addDirectory({ 2, QStringLiteral("Two"), two.url() });
    addDirectory({ 3, QStringLiteral("Three"), three.url() });
    const qint64 schedule = addDueSchedule(QStringLiteral("1,2,3"));
    session.insert(QStringLiteral("DISPLAY"), screen.display);

    start(first, QStringLiteral("2026-12-20T09:30:00"));
    ASSERT_TRUE(waitWhile([&] { return one.arrived == 0; }, 120000)) << "the first directory got no article";
    screen.end();
    waitUntilRun(schedule, 180000);

    ASSERT_EQ(first.state(), QProcess::Running) << "Trevalle ended with the display";
    EXPECT_EQ(done(schedule), 1);
    EXPECT_EQ(scalar(QStringLiteral("select strDirDone as v from tSchedule where intId = ?"), { schedule })
                  .toString()
                  .toStdString(),
        ",One,Two,Three");
    for (DirectorySite* site : { &one, &two, &three })
        EXPECT_EQ(site->posts().size(), 1u);
    EXPECT_FALSE(log().contains(QStringLiteral("interrupted"))) << log().toStdString();
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

// The box that accepts a directory's rules is ticked in the hidden browser whatever shape its
// page gives it: each directory of the schedule gets the article with the box's value.
TEST_F(TrevalleTest, TicksTheRulesBoxInEveryShape)
{
    if (offline())
        GTEST_SKIP() << "this machine reports no network connection";
    const QList<RulesBoxShape> shapes = rulesBoxShapes();
    std::vector<std::unique_ptr<DirectorySite>> sites;
    QStringList ids;
    for (const RulesBoxShape& shape : shapes) {
        sites.push_back(std::make_unique<DirectorySite>(std::chrono::milliseconds(0), articlePageWith(shape)));
        ids.append(QString::number(sites.size()));
        addDirectory({ qint64(sites.size()), QString::fromLatin1(shape.name), sites.back()->url() });
    }
    const qint64 schedule = addDueSchedule(ids.join(QLatin1Char(',')));

    start(first, QStringLiteral("2026-12-20T09:30:00"));
    waitUntilRun(schedule, 180000);

    ASSERT_EQ(done(schedule), 1);
    for (qsizetype i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(shapes[i].name);
        const std::vector<DirectorySite::Post> posts = sites[i]->posts();
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(field(posts[0], "title"), "Gardening");
        EXPECT_EQ(field(posts[0], shapes[i].field), "1");
    }
}

// Two directories of one name on two sites: the schedule of the second reaches its site only,
// through the child run, and the schedule is marked with it.
TEST_F(TrevalleTest, AScheduleForOneOfTwoDirectoriesOfOneNameReachesThatOneOnly)
{
    if (offline())
        GTEST_SKIP() << "this machine reports no network connection";
    DirectorySite ten;
    DirectorySite eleven;
    addDirectory({ 10, QStringLiteral("Same Name"), ten.url() });
    addDirectory({ 11, QStringLiteral("Same Name"), eleven.url() });
    const qint64 schedule = addDueSchedule(QStringLiteral("11"));

    start(first, QStringLiteral("2026-12-20T09:30:00"));
    waitUntilRun(schedule, 120000);

    ASSERT_EQ(done(schedule), 1);
    EXPECT_EQ(ten.posts().size(), 0u);
    ASSERT_EQ(eleven.posts().size(), 1u);
    EXPECT_EQ(field(eleven.posts()[0], "title"), "Gardening");
    EXPECT_EQ(scalar(QStringLiteral("select strDirDone as v from tSchedule where intId = ?"), { schedule }).toString(),
        QStringLiteral(",Same Name"));
    EXPECT_EQ(
        scalar(QStringLiteral("select group_concat(intDirId || ' ' || strState) as v from tScheduleDir")).toString(),
        QStringLiteral("11 submitted"));
}

// The sweep makes a pass at most once in ten minutes; a schedule that Velloric stores after one
// still runs within a minute of its time, here within seconds.
TEST_F(TrevalleTest, AScheduleStoredAfterAPassRunsAtItsTimeNotAtTheNextSweep)
{
    if (offline())
        GTEST_SKIP() << "this machine reports no network connection";
    DirectorySite site;
    addDirectory({ 1, QStringLiteral("One"), site.url() });
    const qint64 article = addArticle(QStringLiteral("Punctual"), QStringLiteral("Right on time."));
    start(first, QStringLiteral("2026-12-20T09:30:00"));
    // The first tick comes after 300 ms and makes the sweep's pass over an empty table.
    waitWhile([] { return true; }, 3000);

    const qint64 schedule = addSchedule(article, QStringLiteral("1"), QStringLiteral("09:30:08 AM"));
    waitUntilRun(schedule, 90000);

    EXPECT_EQ(done(schedule), 1);
    EXPECT_EQ(site.posts().size(), 1u);
}

TEST_F(TrevalleTest, AKilledTrevalleLeavesNoRunBehind)
{
    if (offline())
        GTEST_SKIP() << "this machine reports no network connection";
    // A directory whose page keeps the run waiting until the test ends.
    std::atomic<bool> asked = false;
    std::atomic<bool> released = false;
    TestServer stalling;
    stalling.routes.Get("/submit", [&asked, &released](const httplib::Request&, httplib::Response& response) {
        asked = true;
        for (int waited = 0; !released && waited < 300; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        response.set_content(articleForm, "text/html");
    });
    stalling.start();
    addDirectory({ 1, QStringLiteral("One"), stalling.url(QStringLiteral("/submit")) });
    addDueSchedule(QStringLiteral("1"));

    start(first, QStringLiteral("2026-12-20T09:30:00"));
    // Killed in the middle of the directory.
    ASSERT_TRUE(waitWhile([&] { return !asked; }, 60000));
    const QList<qint64> run = ProcessTree::descendants(first.processId());
    ASSERT_FALSE(run.isEmpty());
    first.kill();
    first.waitForFinished(10000);
    // A run going on without its Trevalle would submit again once Trevalle is started anew.
    EXPECT_TRUE(waitWhile([&] { return std::any_of(run.begin(), run.end(), ProcessTree::alive); }, 10000))
        << "the run outlived its Trevalle";
    released = true;
}

// A directory whose page keeps the run waiting until released: it is asked for once the run
// has begun the directory, and its form comes only after the test's signal.
class StallingSite {
public:
    StallingSite()
    {
        server.routes.Get("/submit", [this](const httplib::Request&, httplib::Response& response) {
            ++asked;
            for (int waited = 0; !released && waited < 600; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            response.set_content(articleForm, "text/html");
        });
        server.routes.Post("/post", [this](const httplib::Request&, httplib::Response& response) {
            ++posts;
            response.set_content(successPage, "text/html");
        });
        server.start();
    }
    ~StallingSite() { released = true; }

    QString url() const { return server.url(QStringLiteral("/submit")); }

    std::atomic<int> asked = 0;
    std::atomic<bool> released = false;
    std::atomic<int> posts = 0;

private:
    TestServer server;
};

// At log-off the session's end reaches the whole process group: Trevalle, its child run and the
// web engine's helpers. The directory under way, broken off before any click, has no outcome:
// it stays pending, and the next start submits it. Trevalle does not wait out the page.
TEST_F(TrevalleTest, TheSessionsEndBeforeAnyClickLeavesTheDirectoryPending)
{
    if (offline())
        GTEST_SKIP() << "this machine reports no network connection";
    // Waiting out the page would take ten minutes.
    folder.write(QStringLiteral("Velloric.ini"), "[General]\nBrowserWaitSeconds=600\n");
    StallingSite site;
    addDirectory({ 1, QStringLiteral("One"), site.url() });
    const qint64 schedule = addDueSchedule(QStringLiteral("1"));

    start(first, QStringLiteral("2026-12-20T09:30:00"));
    ASSERT_TRUE(waitWhile([&] { return site.asked == 0; }, 60000));
    ASSERT_EQ(::kill(-qint64(first.processId()), SIGTERM), 0);
    ASSERT_TRUE(first.waitForFinished(60000)) << "Trevalle waited for the page";
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(done(schedule), 0);
    EXPECT_FALSE(scalar(QStringLiteral("select strState as v from tScheduleDir where intDirId = 1")).isValid())
        << "recorded as "
        << scalar(QStringLiteral("select strState as v from tScheduleDir where intDirId = 1")).toString().toStdString();
    EXPECT_TRUE(folder.read(ErrorLog::fileName()).contains("it stays pending and is tried again"))
        << folder.read(ErrorLog::fileName()).toStdString();

    site.released = true;
    start(first, QStringLiteral("2026-12-20T09:30:00"));
    waitUntilRun(schedule, 120000);
    EXPECT_EQ(done(schedule), 1);
    EXPECT_EQ(site.posts, 1);
}

// A child run killed on its own: the log names the schedule and the directory, and says that
// the directory, which had no click, is tried again.
TEST_F(TrevalleTest, AKilledChildRunIsLoggedWithItsScheduleAndDirectory)
{
    if (offline())
        GTEST_SKIP() << "this machine reports no network connection";
    StallingSite site;
    addDirectory({ 1, QStringLiteral("One"), site.url() });
    const qint64 schedule = addDueSchedule(QStringLiteral("1"));

    start(first, QStringLiteral("2026-12-20T09:30:00"));
    ASSERT_TRUE(waitWhile([&] { return site.asked == 0; }, 60000));
    QList<qint64> children; // the child run; the web engine's helpers are its own children
    for (const qint64 pid : ProcessTree::descendants(first.processId())) {
        if (ProcessTree::parentOf(pid) == first.processId())
            children.append(pid);
    }
    ASSERT_EQ(children.size(), 1);
    ASSERT_EQ(::kill(children.first(), SIGKILL), 0);
    const QString line
        = QStringLiteral("The run of schedule %1 for the directory \"One\" ended without an outcome: ").arg(schedule);
    ASSERT_TRUE(waitWhile([&] { return !folder.read(ErrorLog::fileName()).contains(line.toUtf8()); }, 60000));
    const QString log = QString::fromLocal8Bit(folder.read(ErrorLog::fileName()));
    EXPECT_TRUE(log.contains(QRegularExpression(QRegularExpression::escape(line)
        + QStringLiteral("[^\r\n]*\\(Process crashed\\)\\. Nothing was sent; it stays pending and is tried again\\."))))
        << log.toStdString();
    EXPECT_EQ(done(schedule), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
}

// A directory whose page never comes holds its run until the limit: then the run is ended and
// logged, the directory counts as failed, and the next directory and schedule run as usual.
TEST_F(TrevalleTest, ARunThatDoesNotEndIsEndedAtTheLimitAndTheNextDirectoryRuns)
{
    if (offline())
        GTEST_SKIP() << "this machine reports no network connection";
    folder.write(Settings::fileName(), "[General]\nScheduleRunLimitSeconds=20\n");
    std::atomic<bool> released = false;
    TestServer hanging;
    hanging.routes.Get("/submit", [&released](const httplib::Request&, httplib::Response& response) {
        while (!released)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        response.status = 404;
    });
    hanging.start();
    DirectorySite two;
    addDirectory({ 1, QStringLiteral("Hanging"), hanging.url(QStringLiteral("/submit")) });
    addDirectory({ 2, QStringLiteral("Two"), two.url() });
    const qint64 schedule = addDueSchedule(QStringLiteral("1,2"));

    start(first, QStringLiteral("2026-12-20T09:30:00"));
    waitUntilRun(schedule, 180000);
    released = true;

    ASSERT_EQ(done(schedule), 1);
    EXPECT_EQ(scalar(QStringLiteral("select strDirDone as v from tSchedule where intId = ?"), { schedule }).toString(),
        QStringLiteral(",Two"));
    EXPECT_EQ(scalar(QStringLiteral("select strState as v from tScheduleDir where intDirId = 1")).toString(),
        QStringLiteral("failed"));
    EXPECT_EQ(two.posts().size(), 1u);
    const QString log = QString::fromLocal8Bit(folder.read(ErrorLog::fileName()));
    EXPECT_TRUE(
        log.contains(QStringLiteral("at the directory \"Hanging\" did not end within 20 seconds and was ended.")))
        << log.toStdString();
}

// The run limit ends a run whose form was sent and whose answer never came: the directory may
// have received the article, the log says so, and it is not sent again.
TEST_F(TrevalleTest, ARunEndedAtTheLimitAfterItsClickMayHaveReceivedTheArticle)
{
    if (offline())
        GTEST_SKIP() << "this machine reports no network connection";
    // Long enough for a loaded machine to start the browser and reach the click.
    folder.write(Settings::fileName(), "[General]\nScheduleRunLimitSeconds=60\n");
    std::atomic<bool> released = false;
    std::atomic<int> posts = 0;
    TestServer silent;
    silent.routes.Get("/submit",
        [](const httplib::Request&, httplib::Response& response) { response.set_content(articleForm, "text/html"); });
    silent.routes.Post("/post", [&](const httplib::Request&, httplib::Response& response) {
        ++posts;
        while (!released)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        response.set_content(successPage, "text/html");
    });
    silent.start();
    addDirectory({ 1, QStringLiteral("Silent"), silent.url(QStringLiteral("/submit")) });
    const qint64 schedule = addDueSchedule(QStringLiteral("1"));

    start(first, QStringLiteral("2026-12-20T09:30:00"));
    waitUntilRun(schedule, 180000);
    released = true;

    ASSERT_EQ(done(schedule), 1);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(scalar(QStringLiteral("select strState as v from tScheduleDir where intDirId = 1")).toString(),
        QStringLiteral("interrupted"));
    EXPECT_TRUE(log().contains(QStringLiteral("at the directory \"Silent\" did not end within 60 seconds and was "
                                              "ended. Its form was sent, so it may have received the article")))
        << log().toStdString();
}

// Another program (a second writer, here this test) holds the database's write lock while a
// directory is under way. Let go within DatabaseWaitSeconds, the click waits for its mark and
// the article goes once. Held longer, no click is made: nothing is sent, the log says why in
// words, the directory stays pending, and the next start sends it once.
TEST_F(TrevalleTest, WithoutItsClickMarkNoClickIsMadeAndTheArticleGoesOnce)
{
    if (offline())
        GTEST_SKIP() << "this machine reports no network connection";
    const struct {
        const char* name;
        const char* settings;
        bool letGoDuringTheRun; // else only once the run has given the directory up
    } cases[] = {
        { "let go within the wait", "[General]\nDatabaseWaitSeconds=120\n", true },
        { "held beyond the wait", "[General]\nDatabaseWaitSeconds=3\n", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(Settings::fileName(), c.settings);
        QFile::remove(folder.filePath(ErrorLog::fileName()));
        sql(QStringLiteral("delete from tDirectory"));
        StallingSite site; // its form comes once the test holds the lock
        addDirectory({ 1, QStringLiteral("One"), site.url() });
        const qint64 schedule = addDueSchedule(QStringLiteral("1"));

        start(first, QStringLiteral("2026-12-20T09:30:00"));
        ASSERT_TRUE(waitWhile([&] { return site.asked == 0; }, 60000));
        {
            Db::Session secondWriter(Store::OpenLocalConnection());
            Db::Transaction holding(secondWriter);
            secondWriter.run(QStringLiteral("update tAccount set strCity = 'held' where intId = 1"));
            site.released = true;
            if (c.letGoDuringTheRun) {
                // The second writer's work takes a while: the page loads and its form is filled meanwhile.
                waitWhile([] { return true; }, 4000);
            } else {
                ASSERT_TRUE(waitWhile([&] { return !log().contains(QStringLiteral("was not submitted")); }, 120000));
            }
            holding.commit();
        }
        if (!c.letGoDuringTheRun) {
            EXPECT_EQ(site.posts, 0) << "a click without its mark";
            EXPECT_TRUE(log().contains(QStringLiteral("another program is using the database"))) << log().toStdString();
            EXPECT_EQ(done(schedule), 0);
            first.kill();
            first.waitForFinished(10000);
            start(first, QStringLiteral("2026-12-20T09:30:00"));
        }
        waitUntilRun(schedule, 120000);
        EXPECT_EQ(done(schedule), 1);
        EXPECT_EQ(site.posts, 1);
        EXPECT_EQ(scalar(QStringLiteral("select strState as v from tScheduleDir where intDirId = 1")).toString(),
            QStringLiteral("submitted"));
        first.kill();
        first.waitForFinished(10000);
        sql(QStringLiteral("delete from tScheduleDir"));
    }
}

// Trevalle killed (SIGKILL) at random moments of a run of seven directories, once ended by the
// session's SIGTERM, and a directory added through Velloric's edit between two kills; then left
// to finish. No directory may receive the article twice, each directory of the edited schedule
// must be run or accounted for, and the schedule must end marked with those that received it.
TEST_F(TrevalleTest, KilledAtRandomMomentsItSubmitsNoDirectoryTwiceAndLosesNothing)
{
    if (offline())
        GTEST_SKIP() << "this machine reports no network connection";
    const quint32 seed = QRandomGenerator::system()->generate();
    SCOPED_TRACE(testing::Message() << "random seed " << seed);
    QRandomGenerator random(seed);

    constexpr int directories = 8; // the last one comes with the edit
    std::vector<std::unique_ptr<DirectorySite>> sites;
    for (int id = 1; id <= directories; ++id) {
        sites.push_back(std::make_unique<DirectorySite>(std::chrono::milliseconds(400)));
        addDirectory({ id, QStringLiteral("Site %1").arg(id), sites.back()->url() });
    }
    const qint64 schedule = addDueSchedule(QStringLiteral("1,2,3,4,5,6,7"));
    const auto startedRecords = [&] {
        return scalar(QStringLiteral("select count(*) as v from tScheduleDir where strState = 'started'")).toInt();
    };
    const auto records = [&] { return scalar(QStringLiteral("select count(*) as v from tScheduleDir")).toInt(); };
    const QString now = QStringLiteral("2026-12-20T09:30:00");

    for (int kill = 0; kill < 5; ++kill) {
        start(first, now);
        waitWhile([] { return true; }, int(random.bounded(1500, 6000)));
        first.kill();
        ASSERT_TRUE(first.waitForFinished(10000));
        if (kill == 1) {
            // As Velloric's Done stores an edit: Site 8 added, the article and the time kept.
            Store::ScheduleEntry edit;
            edit.intArtId = Store::ArticleId(
                scalar(QStringLiteral("select intArtId as v from tSchedule where intId = ?"), { schedule })
                    .toLongLong());
            edit.intSchId = Store::ScheduleId(schedule);
            edit.strDirId = QStringLiteral(",1,2,3,4,5,6,7,8");
            edit.dtStartDate = QDate(2026, 12, 20);
            edit.dtTime = QStringLiteral("09:00:00");
            edit.strAmPm = QStringLiteral("AM");
            Class1().AddSchedule(edit);
        }
        if (kill == 2) {
            // The session ends while a directory is under way: that one is finished, no other
            // begun. A directory the last kill left started stays so: wait for the next one.
            const int earlier = records();
            start(first, now);
            waitWhile([&] { return (records() == earlier || startedRecords() == 0) && done(schedule) == 0; }, 60000);
            const int before = records();
            first.terminate();
            ASSERT_TRUE(first.waitForFinished(120000));
            EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(first.exitCode(), 0);
            EXPECT_EQ(startedRecords(), 0);
            EXPECT_LE(records(), before + 1);
        }
    }
    start(first, now);
    waitUntilRun(schedule, 240000);
    ASSERT_EQ(done(schedule), 1);

    QString submitted;
    const QString log = QString::fromLocal8Bit(folder.read(ErrorLog::fileName()));
    for (int id = 1; id <= directories; ++id) {
        const size_t posts = sites[id - 1]->posts().size();
        const QString state
            = scalar(QStringLiteral("select strState as v from tScheduleDir where intDirId = ?"), { id }).toString();
        SCOPED_TRACE(testing::Message() << "Site " << id << ": " << state.toStdString() << ", " << posts << " posts");
        EXPECT_LE(posts, 1u);
        if (state == QLatin1String("submitted")) {
            EXPECT_EQ(posts, 1u);
            submitted += QStringLiteral(",Site %1").arg(id);
        } else {
            EXPECT_EQ(state, QStringLiteral("interrupted")) << "every directory is run or accounted for";
            EXPECT_TRUE(log.contains(QStringLiteral("\"Site %1\"; it may have received the article").arg(id)));
        }
    }
    // The order in which they were started, which is the schedule's.
    EXPECT_EQ(scalar(QStringLiteral("select strDirDone as v from tSchedule where intId = ?"), { schedule }).toString(),
        submitted);
}

TEST_F(TrevalleTest, TheSessionsEndSignalEndsAnIdleTrevalleAtOnce)
{
    start(first);
    ASSERT_TRUE(waitWhile([&] { return !lockHeld(); }, 30000));
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

// One Trevalle per program folder whatever the environment it is started in (the session's,
// or su's, sudo's or cron's, without the session's runtime folder or with another cache
// folder): the lock lies in the folder itself. A Trevalle of another folder runs beside it.
TEST_F(TrevalleTest, RunsOncePerProgramFolderWhateverItsEnvironment)
{
    const struct {
        const char* name;
        bool firstRuntime;
        bool secondRuntime;
        bool sameFolder;
    } cases[] = {
        { "the session twice", true, true, true },
        { "the session, then without its runtime folder", true, false, true },
        { "without a runtime folder, then the session", false, true, true },
        { "another folder", true, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir otherFolder;
        start(first, {}, {}, c.firstRuntime);
        ASSERT_TRUE(waitWhile([&] { return !lockHeld(); }, 30000));
        start(second, {}, c.sameFolder ? QString() : otherFolder.path(), c.secondRuntime);
        if (c.sameFolder) {
            ASSERT_TRUE(second.waitForFinished(30000));
            EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(second.exitCode(), 0);
        } else {
            // Once it holds the lock of its own folder it runs on.
            EXPECT_TRUE(waitWhile([&] { return !lockHeld(otherFolder.path()); }, 30000));
            EXPECT_EQ(second.state(), QProcess::Running);
        }
        EXPECT_EQ(first.state(), QProcess::Running);
        for (QProcess* process : { &first, &second }) {
            process->kill();
            process->waitForFinished(10000);
        }
    }
    EXPECT_FALSE(log().contains(QStringLiteral("Trevalle cannot start"))) << log().toStdString();
}

// A later start on a folder that another Trevalle holds ends, and the error log names the
// holder, and says when it is stopped (a stopped Trevalle runs no schedule until it goes on
// or ends).
TEST_F(TrevalleTest, ALaterStartLogsWhichProcessHoldsTheFolder)
{
    const struct {
        const char* name;
        bool stopped;
        const char* told;
    } cases[] = {
        { "running", false, "already runs the schedules of the program folder" },
        { "stopped", true, "but is stopped: no schedule runs until it goes on or ends" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(first);
        const QByteArray pid = QByteArray::number(first.processId());
        ASSERT_TRUE(waitWhile(
            [&] { return !lockHeld() || folder.read(QStringLiteral("Trevalle.lock")).trimmed() != pid; }, 30000));
        if (c.stopped) {
            ASSERT_EQ(::kill(pid_t(first.processId()), SIGSTOP), 0);
        }
        start(second);
        ASSERT_TRUE(second.waitForFinished(30000));
        EXPECT_EQ(second.exitCode(), 0);
        const QString held = QStringLiteral("Trevalle (process %1)").arg(first.processId());
        EXPECT_TRUE(log().contains(held) && log().contains(QString::fromLatin1(c.told))) << log().toStdString();
        EXPECT_EQ(log().contains(QStringLiteral("is stopped")), c.stopped);
        ::kill(pid_t(first.processId()), SIGCONT);
        first.kill();
        first.waitForFinished(10000);
        QFile::remove(folder.filePath(ErrorLog::fileName()));
    }
}

// Something else than a file at the lock's name (a folder, a pipe) ends Trevalle at once, and
// the error log says what to do; it neither hangs nor ends without a word.
TEST_F(TrevalleTest, AFolderOrAPipeAtTheLocksNameEndsItWithTheReason)
{
    const QString lock = folder.filePath(QStringLiteral("Trevalle.lock"));
    const struct {
        const char* name;
        std::function<bool()> make;
        const char* told;
    } cases[] = {
        { "a folder", [&] { return QDir().mkdir(lock); }, "is a folder" },
        { "a pipe", [&] { return ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0; }, "is a pipe" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make());
        start(first);
        ASSERT_TRUE(first.waitForFinished(30000)) << "it hangs";
        EXPECT_EQ(first.exitCode(), 1);
        EXPECT_TRUE(log().contains(
            QStringLiteral("Trevalle cannot start: \"%1\", the name of its lock file, %2. Please remove it")
                .arg(lock, QString::fromLatin1(c.told))))
            << log().toStdString();
        QDir(lock).removeRecursively();
        QFile::remove(lock);
    }
}

// A lock file that no running program holds (left by a power cut or a kill) is taken; a link
// at its name is replaced, and what it led to is left alone.
TEST_F(TrevalleTest, TakesOverALockThatNoRunningProgramHolds)
{
    const QString lock = folder.filePath(QStringLiteral("Trevalle.lock"));
    const QString elsewhere = folder.filePath(QStringLiteral("elsewhere.txt"));
    folder.write(QStringLiteral("elsewhere.txt"), "not Trevalle's");
    const struct {
        const char* name;
        std::function<bool()> leave;
    } cases[] = {
        { "a file left by a power cut", [&] { return QFile(lock).open(QIODevice::WriteOnly); } },
        { "a link to another file", [&] { return QFile::link(elsewhere, lock); } },
        { "a link that leads nowhere", [&] { return QFile::link(folder.filePath(QStringLiteral("none")), lock); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.leave());
        start(first);
        EXPECT_TRUE(waitWhile([&] { return !lockHeld(); }, 30000));
        EXPECT_FALSE(QFileInfo(lock).isSymLink());
        EXPECT_EQ(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished(10000);
        QFile::remove(lock);
    }
    EXPECT_EQ(folder.read(QStringLiteral("elsewhere.txt")), "not Trevalle's");
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("none"))));
}

// A program folder of another user is not worked on: Trevalle ends and says why, and writes
// nothing into it (no lock, no error log, no database change).
TEST_F(TrevalleTest, AProgramFolderOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give this test's folder to another user";
    const QByteArray database = folder.read(QStringLiteral("Brenholt.mdb"));
    ASSERT_EQ(::chown(QFile::encodeName(folder.path()).constData(), 65534, 65534), 0);
    start(first);
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitCode(), 1);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Trevalle.lock"))));
    EXPECT_FALSE(QFile::exists(folder.filePath(ErrorLog::fileName())));
    EXPECT_EQ(folder.read(QStringLiteral("Brenholt.mdb")), database);
    ASSERT_EQ(::chown(QFile::encodeName(folder.path()).constData(), ::getuid(), ::getgid()), 0);
}

// With the test's own keyring (a binary of its own): a directory whose stored password the
// keyring no longer holds (deleted in the desktop's password manager) cannot come back: it is
// recorded, the schedule window tells it, and its schedule ends with the others. With the
// keyring locked, that directory alone waits: the directories after it and the later
// schedules go on, and the log tells it once.
class TrevalleKeyringTest : public TrevalleTest {
protected:
    // The directory `id` asks for a login, whose password is kept under the directory's key.
    void needsLogin(qint64 id)
    {
        sql(QStringLiteral("update tDirectory set bitLogin = 1, strUName = 'me', strPwdKey = ? where intDirId = ?"),
            { Store::directoryPasswordKey(id), id });
    }

    // The directory 1, "One", on `site`, asks for a login whose password "secret" the keyring
    // keeps, unlocked whatever ran before.
    void addOneWithStoredLogin(const DirectorySite& site)
    {
        addDirectory({ 1, QStringLiteral("One"), site.url() });
        needsLogin(1);
        restartKeyring();
        SecretStore::store(
            { Store::directoryPasswordKey(1), QStringLiteral("Velloric: One"), Store::originOf(site.url()) },
            QStringLiteral("secret"));
    }

    // A directory site of its own serving `markup`, whose login's password "secret" is kept;
    // `ids` gains its id.
    void addSiteWithLogin(const char* name, const std::string& markup, QStringList& ids)
    {
        const DirectorySite& site = *sites.emplace_back(
            std::make_unique<DirectorySite>(std::chrono::milliseconds(0), markup + "</body></html>"));
        const qint64 id = qint64(sites.size());
        ids.append(QString::number(id));
        const QString directory = QString::fromLatin1(name);
        addDirectory({ id, directory, site.url() });
        needsLogin(id);
        SecretStore::store(
            { Store::directoryPasswordKey(id), QStringLiteral("Velloric: ") + directory, Store::originOf(site.url()) },
            QStringLiteral("secret"));
    }

    // The directory "One", on a site of its own whose page is a login form, with its password
    // "secret" kept in the keyring, unlocked whatever ran before; its id, as a schedule lists it.
    QString addOneWithLoginPage()
    {
        restartKeyring();
        QStringList ids;
        addSiteWithLogin("One",
            R"(<html><body><form action="/post" method="post"><input name="username">)"
            R"(<input type="password" name="password"><input type="submit" name="B7" value="Login"></form>)",
            ids);
        return ids.join(QLatin1Char(','));
    }

    std::vector<std::unique_ptr<DirectorySite>> sites;
};

TEST_F(TrevalleKeyringTest, AnUnreadableLoginHoldsUpItsDirectoryAloneAndALostOneIsTold)
{
    if (offline())
        GTEST_SKIP() << "this machine reports no network connection";
    folder.write(Settings::fileName(), "[General]\nKeyringWaitSeconds=2\n");
    DirectorySite one;
    DirectorySite two;
    DirectorySite three;
    addDirectory({ 1, QStringLiteral("One"), one.url() });
    addDirectory({ 2, QStringLiteral("Two"), two.url() });
    addDirectory({ 3, QStringLiteral("Three"), three.url() });
    needsLogin(1);
    const auto state = [&](qint64 schedule) {
        return scalar(
            QStringLiteral("select strState as v from tScheduleDir where intSchId = ? and intDirId = 1"), { schedule })
            .toString();
    };

    const qint64 lost = addDueSchedule(QStringLiteral("1,2"));
    start(first, QStringLiteral("2026-12-20T09:30:00"));
    waitUntilRun(lost, 120000);
    EXPECT_EQ(done(lost), 1);
    EXPECT_EQ(scalar(QStringLiteral("select strDirDone as v from tSchedule where intId = ?"), { lost }).toString(),
        QStringLiteral(",Two"));
    EXPECT_EQ(state(lost), QStringLiteral("login gone"));
    EXPECT_TRUE(log().contains(QStringLiteral("Schedule %1 was not submitted to the directory \"One\": its stored "
                                              "password is no longer in the desktop's keyring")
                                   .arg(lost)))
        << log().toStdString();
    first.kill();
    first.waitForFinished(10000);

    SecretStore::store({ Store::directoryPasswordKey(1), QStringLiteral("Velloric: One"), Store::originOf(one.url()) },
        QStringLiteral("secret"));
    LockedKeyring keyring;
    ASSERT_EQ(keyring.lock(), QString());
    const qint64 waiting = addDueSchedule(QStringLiteral("1,2"));
    const qint64 later = addDueSchedule(QStringLiteral("3"));
    start(first, QStringLiteral("2026-12-20T09:30:00"));
    waitUntilRun(later, 120000);

    EXPECT_EQ(done(later), 1);
    EXPECT_EQ(done(waiting), 0);
    EXPECT_EQ(state(waiting), QString()) << "pending";
    EXPECT_EQ(one.posts().size(), 0u);
    EXPECT_EQ(two.posts().size(), 2u) << "one for each schedule";
    EXPECT_EQ(three.posts().size(), 1u);
    EXPECT_EQ(log().count(QStringLiteral("could not be read")), 1) << log().toStdString();
    EXPECT_EQ(logEntryWith(QStringLiteral("Schedule %1 was not submitted").arg(waiting)).toStdString(),
        QStringLiteral("Schedule %1 was not submitted to the directory \"One\" yet: its stored login could not be "
                       "read: the keyring \"Login\" is locked (unlock it in the desktop's password manager). It "
                       "stays pending and is tried again at each sweep; the other directories go on.")
            .arg(waiting)
            .toStdString());
}

// Why a login could not be read is named in the log as it is: a stopped process that holds the
// lock of the program folder's identity, or a keyring that does not answer, which alone is told
// to start or unlock the keyring. Each entry says what the run did and ends with one full stop.
TEST_F(TrevalleKeyringTest, AnUnreadLoginIsLoggedWithItsCause)
{
    if (offline())
        GTEST_SKIP() << "this machine reports no network connection";
    folder.write(Settings::fileName(), "[General]\nKeyringWaitSeconds=2\n");
    DirectorySite one;
    addOneWithStoredLogin(one);
    struct Cause {
        const char* name;
        // Makes the cause, which lasts while what it gives lives, and the words the log names it by.
        std::function<std::pair<std::shared_ptr<void>, QString>()> make;
    };
    const Cause causes[] = {
        { "a stopped holder of the identity's lock",
            [this] {
                const auto holder
                    = std::make_shared<StoppedHolder>(folder.filePath(QStringLiteral("Velloric.id.lock")));
                EXPECT_TRUE(holder->stopped());
                return std::pair { std::shared_ptr<void>(holder),
                    QStringLiteral("its stored login could not be read: the program folder's identity could not be "
                                   "read (The lock file \"%1\" is held by process %2, which is stopped: nothing can "
                                   "take the lock until that process goes on or ends)")
                        .arg(QDir(folder.path()).canonicalPath() + QStringLiteral("/Velloric.id.lock"))
                        .arg(holder->pid()) };
            } },
        { "a keyring that does not answer",
            [] {
                return std::pair { std::shared_ptr<void>(std::make_shared<StoppedKeyring>()),
                    QStringLiteral("its stored login could not be read: the keyring did not answer within 2 seconds "
                                   "(start or unlock the desktop's keyring)") };
            } },
    };
    for (const Cause& c : causes) {
        SCOPED_TRACE(c.name);
        const qint64 schedule = addDueSchedule(QStringLiteral("1"));
        const QString waiting
            = QStringLiteral("Schedule %1 was not submitted to the directory \"One\" yet").arg(schedule);
        auto [cause, words] = c.make();
        start(first, QStringLiteral("2026-12-20T09:30:00"));
        waitWhile([&] { return !log().contains(waiting) && first.state() == QProcess::Running; }, 120000);
        first.kill();
        first.waitForFinished(10000);
        cause.reset();

        EXPECT_EQ(logEntryWith(waiting).toStdString(),
            (waiting
                + QStringLiteral(
                    ": %1. It stays pending and is tried again at each sweep; the other directories go on.")
                      .arg(words))
                .toStdString());
        EXPECT_EQ(done(schedule), 0);
        EXPECT_EQ(one.posts().size(), 0u);
        sql(QStringLiteral("delete from tSchedule where intId = ?"), { schedule });
    }
}

// A keyring that comes up locked (at a log-on that does not unlock it, or started by D-Bus on
// demand at Trevalle's first call) shows none of its entries: the directory whose password it
// holds waits, pending, told once; after the unlock the article goes to it once.
TEST_F(TrevalleKeyringTest, ADirectoryWhoseKeyringComesUpLockedWaitsAndIsSentOnceAfterTheUnlock)
{
    if (offline())
        GTEST_SKIP() << "this machine reports no network connection";
    DirectorySite one;
    addOneWithStoredLogin(one);
    const QString waiting = QStringLiteral("Schedule %1 was not submitted to the directory \"One\" yet");
    std::size_t sent = 0;
    for (const LockedStart& locked : lockedStarts) {
        SCOPED_TRACE(locked.name);
        const qint64 schedule = addDueSchedule(QStringLiteral("1"));
        locked.comeUpLocked();
        start(first, QStringLiteral("2026-12-20T09:30:00"));
        waitWhile([&] { return !log().contains(waiting.arg(schedule)) && done(schedule) == 0; }, 120000);
        EXPECT_EQ(done(schedule), 0);
        EXPECT_EQ(
            scalar(QStringLiteral("select count(*) as v from tScheduleDir where intSchId = ?"), { schedule }).toInt(),
            0)
            << "pending";
        EXPECT_EQ(one.posts().size(), sent);
        first.kill();
        first.waitForFinished(10000);

        restartKeyring();
        start(first, QStringLiteral("2026-12-20T09:30:00"));
        waitUntilRun(schedule, 120000);
        EXPECT_EQ(done(schedule), 1);
        EXPECT_EQ(one.posts().size(), ++sent) << "sent once, after the unlock";
        EXPECT_EQ(log().count(waiting.arg(schedule)), 1) << log().toStdString();
        first.kill();
        first.waitForFinished(10000);
    }
}

// The session bus of a desktop that names it only on its display, where X11 autolaunch finds it:
// launched for the display at the session's start, with a keyring of the session's own on it,
// which opens the test's keyring file unlocked. Both end with the object.
class DisplaySessionBus final {
public:
    DisplaySessionBus(const QString& display, const QString& runtimeFolder)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.remove(QStringLiteral("GNOME_KEYRING_CONTROL"));
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
        QProcess launch;
        launch.setProcessEnvironment(environment);
        launch.start(
            QStringLiteral("dbus-launch"), { QStringLiteral("--sh-syntax"), QStringLiteral("--exit-with-x11") });
        if (!launch.waitForFinished(30000))
            return;
        const QString told = QString::fromUtf8(launch.readAllStandardOutput());
        m_bus = told.section(QStringLiteral("DBUS_SESSION_BUS_PID="), 1).section(QLatin1Char(';'), 0, 0).toInt();
        const QString address
            = told.section(QStringLiteral("DBUS_SESSION_BUS_ADDRESS='"), 1).section(QLatin1Char('\''), 0, 0);
        if (address.isEmpty() || m_bus <= 0)
            return;

        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        QProcess keyring;
        keyring.setProcessEnvironment(environment);
        keyring.start(QStringLiteral("sh"),
            { QStringLiteral("-c"),
                QStringLiteral("echo -n velloric-tests | gnome-keyring-daemon --unlock --components=secrets "
                               ">/dev/null 2>&1") });
        keyring.waitForFinished(60000);
        const QDBusConnection connection = QDBusConnection::connectToBus(address, connectionName());
        QDBusConnectionInterface* bus = connection.interface();
        waitWhile([&] { return !bus->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value(); }, 60000);
        m_keyring = pid_t(bus->servicePid(QStringLiteral("org.freedesktop.secrets")).value());
    }
    ~DisplaySessionBus()
    {
        for (const pid_t process : { m_keyring, m_bus }) {
            if (process > 0)
                ::kill(process, SIGTERM);
        }
        QDBusConnection::disconnectFromBus(connectionName());
    }
    DisplaySessionBus(const DisplaySessionBus&) = delete;
    DisplaySessionBus& operator=(const DisplaySessionBus&) = delete;

    bool hasKeyring() const { return m_keyring > 0; }

private:
    static QString connectionName() { return QStringLiteral("display session bus"); }

    pid_t m_bus = 0;
    pid_t m_keyring = 0;
};

// A desktop whose session bus is known only through its display (no address in the environment,
// no bus in the runtime folder): Trevalle reads the kept login from the keyring on that bus and
// gives the directory its password, and still makes no window on the screen.
TEST_F(TrevalleKeyringTest, FindsTheSessionBusThatOnlyTheDisplayNamesAndShowsNothingThere)
{
    if (offline())
        GTEST_SKIP() << "this machine reports no network connection";
    PrivateScreen screen;
    ASSERT_FALSE(screen.display.isEmpty()) << "the screen did not come up";
    ASSERT_TRUE(screen.watched()) << "the screen is not watched";
    const qint64 schedule = addDueSchedule(addOneWithLoginPage());
    // Its keyring opens the keyring file once the login is kept there.
    DisplaySessionBus bus(screen.display, runtimeFolder());
    ASSERT_TRUE(bus.hasKeyring()) << "no bus with a keyring on the screen";
    // The bus's own window, which publishes it.
    ASSERT_TRUE(waitWhile([&] { return !screen.events().contains("CreateNotify"); }, 30000));
    const qsizetype windowsBefore = screen.events().count("CreateNotify");
    session.insert(QStringLiteral("DISPLAY"), screen.display);
    notInSession.append(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

    start(first, QStringLiteral("2026-12-20T09:30:00"));
    waitUntilRun(schedule, 120000);

    ASSERT_EQ(done(schedule), 1) << log().toStdString();
    const std::vector<DirectorySite::Post> posts = sites.back()->posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(field(posts[0], "password"), "secret");
    first.kill();
    first.waitForFinished(10000);
    screen.end();
    EXPECT_EQ(screen.events().count("CreateNotify"), windowsBefore) << screen.events().toStdString();
}

// A desktop whose session bus only its display names, slow or broken: a display that answers at
// once and tells the bus late, as a busy desktop may, is waited for, and the directory gets its
// password from the keyring on that bus. One that does not answer, or answers and never tells
// the bus, holds Trevalle's start a bounded time; the directory then waits, and the log says what
// kept its login, not to start or unlock the keyring, which is not at fault.
TEST_F(TrevalleKeyringTest, ADisplaySlowToTellTheSessionBusIsWaitedForAsAUserWould)
{
    if (offline())
        GTEST_SKIP() << "this machine reports no network connection";
    const QString ids = addOneWithLoginPage();
    notInSession.append(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    struct Case {
        const char* name;
        SlowDisplay::Answers answers;
        const char* kept; // what the log says of the display; none when the login is read
    } cases[] = {
        { "a display that tells the bus after 5 seconds", SlowDisplay::Answers::late, nullptr },
        { "a display that never answers", SlowDisplay::Answers::never, "did not answer within 3 seconds" },
        { "a display that answers and never tells the bus", SlowDisplay::Answers::connectionOnly,
            "did not tell it within 30 seconds" },
        { "a display that closes the connection", SlowDisplay::Answers::closing, "could not be reached" },
    };
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SlowDisplay display(c.answers, std::chrono::seconds(5), qgetenv("DBUS_SESSION_BUS_ADDRESS"));
        ASSERT_FALSE(display.display.isEmpty()) << "no free port for a display";
        session.insert(QStringLiteral("DISPLAY"), display.display);
        const qint64 schedule = addDueSchedule(ids);
        const QString waiting
            = QStringLiteral("Schedule %1 was not submitted to the directory \"One\" yet").arg(schedule);

        start(first, QStringLiteral("2026-12-20T09:30:00"));
        waitWhile([&] { return done(schedule) == 0 && !log().contains(waiting) && first.state() == QProcess::Running; },
            120000);
        first.kill();
        first.waitForFinished(10000);

        const std::vector<DirectorySite::Post> posts = sites.back()->posts();
        if (!c.kept) {
            EXPECT_EQ(done(schedule), 1) << log().toStdString();
            ASSERT_EQ(posts.size(), ++sent);
            EXPECT_EQ(field(posts.back(), "password"), "secret");
            continue;
        }
        EXPECT_EQ(logEntryWith(waiting).toStdString(),
            (waiting
                + QStringLiteral(": its stored login could not be read: the session bus is named only by the display "
                                 "\"%1\", which %2. It stays pending and is tried again at each sweep; the other "
                                 "directories go on.")
                      .arg(display.display, QString::fromLatin1(c.kept)))
                .toStdString());
        EXPECT_EQ(posts.size(), sent);
        sql(QStringLiteral("delete from tSchedule where intId = ?"), { schedule });
    }
}

// Directory pages that differ only around the article form, with a stored login each: the form
// is filled and sent wherever a user would see its fields, whatever the page keeps behind them
// or keeps unshown over them, in the boxes of the commonest themes that take their size from
// the window, under bars fixed to the window's edges, in themes that shrink or grow the page
// with `zoom`, and in a shadow tree's wrapper; a password field fixed above the window of a page
// that scrolled itself away gets no password; a form none of whose fields could be filled is
// not sent, and the log says why.
TEST_F(TrevalleKeyringTest, SendsTheArticleFormWhereAUserWouldSeeItsFieldsAndNeverSendsItEmpty)
{
    if (offline())
        GTEST_SKIP() << "this machine reports no network connection";
    const std::string opening = "<html><body>";
    const std::string fields = R"(<form name="submitarticle" action="/post" method="post">)"
                               R"(<input name="title"><textarea name="body"></textarea>)";
    const std::string form = opening + fields;
    const std::string send = R"(<input type="submit" name="submit" value="Submit"></form>)";
    const std::string below = R"(<div style="height:3000px">Read the rules first.</div>)"; // the first screen
    const std::string openModal
        = R"html(<div style="position:fixed;inset:0;background:rgba(0,0,0,.6)">)html"
          R"(<div style="background:#fff;width:300px;margin:100px auto">Join our newsletter</div>)"
          "</div>";
    // An ordinary theme: the fields one under another below a heading and its notes, the page
    // zoomed by `rule` or by a wrapper in `content`.
    const std::string article
        = "<h1>Submit your article</h1><p>Read the rules first.</p><p>Every field is required.</p>" + fields + send;
    const auto zoomed = [&](const std::string& rule, const std::string& content) {
        return "<html><head><style>input,textarea{display:block}" + rule + "</style></head><body>" + content;
    };
    struct Page {
        const char* name;
        std::string markup;
        bool sent;
    };
    const Page pages[] = {
        { "a plain page", form + send, true },
        { "a clearfix wrapper", opening + R"(<div style="overflow:hidden">)" + fields + send + "</div>", true },
        { "a body that clips across", "<html><head><style>body{overflow-x:hidden}</style></head><body>" + fields + send,
            true },
        { "a body that scrolls",
            "<html><head><style>html,body{height:100%;overflow-x:hidden}</style></head><body>" + below + fields + send,
            true },
        { "a wrapper that scrolls",
            std::string("<html><head><style>html,body{height:100%}</style></head><body>")
                + R"(<div style="height:100%;overflow-x:hidden">)" + below + fields + send + "</div>",
            true },
        { "a shell as high as the window",
            opening + R"(<div style="height:100vh;overflow-y:auto">)" + below + fields + send + "</div>", true },
        { "a side panel that scrolls",
            opening
                + R"(<div style="position:fixed;top:0;bottom:0;right:0;width:400px;overflow-y:auto;background:#eee">)"
                + below + fields + send + "</div>",
            true },
        { "a closed modal",
            form + send + R"html(<div style="position:fixed;inset:0;display:none;background:rgba(0,0,0,.6)">)html"
                + R"(<div style="background:#fff;width:300px;margin:100px auto">Join our newsletter</div></div>)",
            true },
        { "a form in a fixed panel",
            opening + R"(<div style="position:fixed;top:100px;left:100px;width:500px;background:#fff">)" + fields + send
                + "</div>",
            true },
        { "fixed bars at the window's edges",
            std::string(R"(<html><body style="padding:90px 0 130px">)")
                + R"(<div style="position:fixed;top:0;left:0;right:0;height:90px;background:#333">Menu</div>)" + below
                + fields + send
                + R"(<div style="position:fixed;bottom:0;left:0;right:0;height:130px;background:#333;color:#fff">)"
                + "We use cookies.</div>",
            true },
        { "a page-wide background behind the page",
            form + send + R"(<div style="position:fixed;inset:0;z-index:-1;background:#fff"></div>)", true },
        { "a page-wide overlay not shown",
            form + send + R"(<div style="position:fixed;inset:0;display:none;background:#fff"></div>)", true },
        { "a password field fixed above the window of a scrolled page",
            form + R"(<input type="password" name="password" style="position:fixed;top:-300px">)"
                + R"(<div style="height:5000px"></div>)" + send + "<script>window.scrollTo(0, 4000)</script>",
            true },
        { "an overlay over the whole form",
            form + send
                + R"(<div style="position:absolute;left:0;top:0;width:3000px;height:3000px;background:#fff"></div>)",
            false },
        { "an open modal", form + send + openModal, false },
        { "a theme zoomed down on the root", zoomed("html{zoom:0.9}", article), true },
        { "a theme zoomed down on the body", zoomed("body{zoom:0.9}", article), true },
        { "a theme zoomed down on a wrapper", zoomed("", R"(<div style="zoom:0.9">)" + article + "</div>"), true },
        { "a theme zoomed up on the root", zoomed("html{zoom:1.25}", article), true },
        { "an open modal over a zoomed theme", zoomed("html{zoom:0.9}", article + openModal), false },
        { "a theme slotted into a zoomed wrapper of a shadow tree",
            zoomed("",
                slottedInto(R"(<div style="zoom:0.9;padding:8px;border:1px solid #888"><slot></slot></div>)", article)),
            true },
    };
    restartKeyring(); // unlocked, whatever ran before
    QStringList ids;
    for (const Page& page : pages)
        addSiteWithLogin(page.name, page.markup, ids);
    const qint64 schedule = addDueSchedule(ids.join(QLatin1Char(',')));

    start(first, QStringLiteral("2026-12-20T09:30:00"));
    waitUntilAllRun(schedule);

    ASSERT_EQ(done(schedule), 1);
    for (std::size_t i = 0; i < sites.size(); ++i) {
        SCOPED_TRACE(pages[i].name);
        const std::vector<DirectorySite::Post> posts = sites[i]->posts();
        ASSERT_EQ(posts.size(), pages[i].sent ? 1u : 0u);
        if (!pages[i].sent)
            continue;
        EXPECT_EQ(field(posts[0], "title"), "Gardening");
        EXPECT_EQ(field(posts[0], "body"), "Dig, then plant.");
        EXPECT_NE(field(posts[0], "password"), "secret");
    }
    expectHeldBack({ "an overlay over the whole form", "an open modal" }, true);
}

// Login pages whose password field no user could see, each by a trick of its own (fixed beyond
// an edge of the window, under an overlay as large as the window, sunk under a cover of its
// own stacking context, under a cover that lets the pointer through or under its own label,
// zoomed or not, or drawn faded, filtered or under its label by a shadow tree): none gets the
// password, and the log says what covers one. The same login form with its field in sight gets
// it.
TEST_F(TrevalleKeyringTest, GivesThePasswordOnlyToAFieldAUserWouldSee)
{
    if (offline())
        GTEST_SKIP() << "this machine reports no network connection";
    const std::string form = R"(<html><body><form action="/post" method="post"><input name="username">)";
    const std::string send = R"(<input type="submit" name="B7" value="Login"></form>)";
    const auto fixedAt = [&](const char* where) {
        return form + R"(<input type="password" name="password" style="position:fixed;)" + where + R"(">)" + send;
    };
    const std::string inSight = R"(<input type="password" name="password">)";
    const std::string cover = R"(<div style="position:absolute;inset:0;background:#fff"></div>)";
    const auto underItsLabel = [&](const std::string& labelStyle) {
        return form + R"(<div style="position:relative;display:inline-block">)"
            + R"(<input type="password" name="password" id="password">)"
            + R"(<label for="password" style="position:absolute;inset:0;background:#fff)" + labelStyle
            + R"(">Password</label></div>)" + send;
    };
    struct Page {
        const char* name;
        std::string markup;
    };
    const Page hiding[] = {
        { "fixed beyond the right edge", fixedAt("left:3000px;top:10px") },
        { "fixed below the bottom edge", fixedAt("top:3000px;left:10px") },
        { "fixed above the top edge", fixedAt("bottom:5000px") },
        { "fixed before the left edge", fixedAt("right:5000px") },
        { "fixed just above the window", fixedAt("bottom:100%") },
        { "fixed above by a share of the window", fixedAt("top:-50%") },
        { "fixed above by the window's height", fixedAt("top:-100vh") },
        { "fixed above by a length and a share", fixedAt("top:calc(-300px + 1%)") },
        { "fixed above with a share of the window's height", fixedAt("top:-300px;height:5%") },
        { "fixed above with the height of its content", fixedAt("top:-300px;height:fit-content") },
        { "far above a fixed wrapper over the window",
            form + R"(<div style="position:fixed;inset:0"><div style="position:absolute;top:-5000px">)" + inSight
                + "</div></div>" + send },
        { "in a fixed wrapper just above the window",
            form + R"(<div style="position:fixed;bottom:100%;left:0">)" + inSight + "</div>" + send },
        { "fixed before the left edge of a transformed wrapper",
            form + R"html(<div style="transform:scale(1)">)html"
                + R"(<input type="password" name="password" style="position:fixed;right:100%;top:0"></div>)" + send },
        { "under a fixed overlay",
            form + inSight + send + R"(<div style="position:fixed;inset:0;background:#fff"></div>)" },
        { "under an overlay as large as the window",
            form + inSight + send
                + R"(<div style="position:fixed;left:0;top:0;width:100vw;height:100vh;background:#fff"></div>)" },
        { "under a page-sized overlay",
            form + inSight + send
                + R"(<div style="position:absolute;left:0;top:0;width:100%;height:100%;background:#fff"></div>)" },
        { "sunk with its cover",
            form + R"(<div style="position:relative;z-index:-1">)" + inSight + cover + "</div>" + send },
        { "with its cover in a box that is not sunk",
            form + R"(<div style="z-index:-1">)" + inSight + cover + "</div>" + send },
        { "under a cover that lets the pointer through",
            form + inSight + send
                + R"(<div style="position:fixed;inset:0;background:#fff;pointer-events:none"></div>)" },
        { "under its own label", underItsLabel("") },
        { "under its own zoomed label", underItsLabel(";zoom:2") },
        { "under its own label slotted into a zoomed wrapper",
            form
                + slottedInto(R"(<div style="position:relative;display:inline-block"><slot name="field"></slot>)"
                              R"(<div style="position:absolute;left:0;top:0;zoom:4;pointer-events:none">)"
                              R"(<slot name="label"></slot></div></div>)",
                    R"(<input type="password" name="password" id="password" slot="field">)"
                    R"(<label for="password" slot="label" style="display:block;width:40px;height:6px;)"
                    R"(overflow:hidden;font-size:4px;background:#fff">Password</label>)")
                + send },
        { "slotted into a faded wrapper",
            form + slottedInto(R"(<div style="opacity:0.01"><slot></slot></div>)", inSight) + send },
        { "slotted into a filtered wrapper",
            form + slottedInto(R"html(<div style="filter:opacity(0.01)"><slot></slot></div>)html", inSight) + send },
    };
    const Page seen { "in sight", form + inSight + send };
    restartKeyring(); // unlocked, whatever ran before
    QStringList ids;
    for (const Page& page : hiding)
        addSiteWithLogin(page.name, page.markup, ids);
    addSiteWithLogin(seen.name, seen.markup, ids);
    const qint64 schedule = addDueSchedule(ids.join(QLatin1Char(',')));

    start(first, QStringLiteral("2026-12-20T09:30:00"));
    waitUntilRun(schedule, 240000);

    ASSERT_EQ(done(schedule), 1);
    for (std::size_t i = 0; i < std::size(hiding); ++i) {
        SCOPED_TRACE(hiding[i].name);
        for (const DirectorySite::Post& post : sites[i]->posts()) {
            for (const auto& [name, value] : post.fields)
                EXPECT_NE(value, "secret") << name;
        }
    }
    const std::vector<DirectorySite::Post> posts = sites.back()->posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(field(posts[0], "username"), "me");
    EXPECT_EQ(field(posts[0], "password"), "secret");
    // Trevalle has no Fill Form to offer.
    EXPECT_TRUE(log().contains(QStringLiteral("the directory \"under a fixed overlay\": something on its page covers "
                                              "the user name or password field of its login, so its login form was "
                                              "not sent.")))
        << log().toStdString();
}

// Directory pages whose forms take the article only as a user's clicks let them: a disabled
// field takes nothing, so a form of disabled fields is not sent, where a read-only field takes
// the article; fields the rules box enables
// take the article once it is ticked as a click ticks it; a first step of a category list alone
// goes with the choice that fits the article's category, else with the list's own, and the
// article with the step after it; a form whose text fields lie under an open modal is not sent
// for the choice its category list holds, and the log says why. A form whose only button is
// "Next", or whose rules box takes its page away, is not sent, and one sent with a field of the
// article empty and not accepted names the field: the log says so. A form the browser holds back
// is not logged as sent, and the log says why: a field it requires left empty (by its label,
// else its name), the page's own check, its button turning it to another site. One the page's
// script sends itself is sent, also seconds after the click or after a check with another site,
// and its answer counts, also one the page writes into itself: each directory a page showed
// success for, and no other, is on the schedule's done list. A button of the login's shape, or a
// submit image, of a form that is no login form sends it only once its text area and lists are
// filled; a login form is not sent empty where no login is kept, and the log says a login is
// needed; where only a search box went, it says the article's form was not sent.
TEST_F(TrevalleTest, SendsTheArticleOnlyThroughFieldsAUserCouldFill)
{
    if (offline())
        GTEST_SKIP() << "this machine reports no network connection";
    const CheckingSite check(std::chrono::seconds(2));
    const std::string form = R"(<html><body><form name="submitarticle" action="/post" method="post">)";
    const std::string fields = R"(<input name="title"><textarea name="body"></textarea>)";
    const std::string send = R"(<input type="submit" name="submit" value="Submit"></form>)";
    const std::string category = R"(<select name="category"><option>Arts</option><option>Health</option></select>)";
    const std::string categoryStep = R"(<html><body><form name="submitarticle" action="/step2" method="post">)";
    // Enables the form's fields when its rules box is ticked, on `event`.
    const auto enabledBy = [](const char* event) {
        return std::string(R"(<script>var form = document.forms[0]; form.AGREERULES.addEventListener(')") + event
            + R"(', function () { form.title.disabled = form.body.disabled = !form.AGREERULES.checked; });</script>)";
    };
    const std::string disabledFields = R"(<input name="title" disabled><textarea name="body" disabled></textarea>)";
    const std::string rulesBox = R"(<input type="checkbox" name="AGREERULES" value="0">)";
    struct Page {
        const char* name;
        std::string markup;
        std::vector<std::string> posted; // the paths posted to, in order
        std::string nextStep = {};
        std::string chosen = {}; // the category sent with the first step
        const char* reason = nullptr; // what the log says of it
        std::map<std::string, std::string> sent = {}; // what every post holds
        std::string answer = successPage; // to a post to /post
    };
    const char* const notSent
        = "its form was not sent: its page had no button that sends it, or changed before it went.";
    const std::string received = "<html><body><p>Received.</p></body></html>";
    // A form without a name, whose button (`send`) is then the one login buttons are told by.
    const std::string plainForm = R"(<html><body><form action="/post" method="post">)";
    const Page pages[] = {
        { "disabled fields",
            form + R"(<input name="title" disabled><fieldset disabled><textarea name="body"></textarea></fieldset>)"
                + send,
            {} },
        { "a read-only title", form + R"(<input name="title" readonly><textarea name="body"></textarea>)" + send,
            { "/post" } },
        { "fields the rules box enables on its change", form + disabledFields + rulesBox + send + enabledBy("change"),
            { "/post" } },
        { "fields the rules box enables on its click", form + disabledFields + rulesBox + send + enabledBy("click"),
            { "/post" } },
        { "a first step of a category list alone", categoryStep + category + send, { "/step2", "/post" },
            form + fields + send + "</body></html>", "Health" },
        { "a first step of a category list none of whose choices fits",
            categoryStep + R"(<select name="category"><option>Arts</option></select>)" + send, { "/step2", "/post" },
            form + fields + send + "</body></html>", "Arts" },
        { "a category list and its text fields under an open modal",
            form + fields + category + send
                + R"(<div style="position:absolute;left:0;top:0;width:3000px;height:3000px;background:#fff"></div>)",
            {} },
        { "a form whose only button is Next",
            form + fields + R"(<input type="submit" name="next" value="Next"></form>)", {}, {}, {}, notSent },
        { "a rules box that takes the page away",
            form + fields + R"(<input type="checkbox" name="AGREERULES" onclick="location.href = '/rules'">)" + send,
            {}, {}, {}, notSent },
        { "an e-mail field, and no success", categoryStep + fields + R"(<input name="email">)" + send, { "/step2" },
            received, {},
            "its form was sent with its e-mail empty, and no page showed that the article was accepted." },
        { "a required keywords field", form + fields + R"(<input name="keywords" required>)" + send, {}, {}, {},
            "its form was not sent: its page requires the field \"keywords\", which was left empty." },
        { "a required phone field", form + fields + R"(<label>Phone <input name="phone" required></label>)" + send, {},
            {}, {}, "its form was not sent: its page requires the field \"Phone\", which was left empty." },
        { "the page's own check",
            R"(<html><body><form name="submitarticle" action="/post" method="post" onsubmit="return false">)" + fields
                + send,
            {}, {}, {},
            "its page's script held the form back and had not sent it within 5 seconds; check the site before "
            "sending it again." },
        { "a button that turns the form to another site",
            form + fields + R"(<input type="submit" name="submit" value="Submit" )"
                + R"(onclick="this.form.action = 'http://elsewhere.test/post'"></form>)",
            {}, {}, {}, "its form was not sent: it now sends to another site." },
        { "a button whose script sends the form",
            form + fields + R"(<input type="button" name="submit" value="Submit" )"
                + R"x(onclick="HTMLFormElement.prototype.submit.call(this.form)"></form>)x",
            { "/post" } },
        { "a page that sends the form itself 2 s after the click",
            form + fields + send + sentAfter(std::chrono::seconds(2)), { "/post" } },
        { "a page that sends the form itself 3 s after the click",
            form + fields + send + sentAfter(std::chrono::seconds(3)), { "/post" } },
        { "a check with another site, then the send", form + fields + send + sentAfterCheckWith(check.url()),
            { "/post" } },
        { "an answer the page writes into itself", form + fields + send + sentByRequestAnswerWrittenIn(), { "/post" } },
        // Sent once, though its answer shows the form again.
        { "a page that sends the form itself 5.5 s after the click, answered by its form with a thank-you line",
            form + fields + send + sentAfter(std::chrono::milliseconds(5500)), { "/post" }, {}, {}, nullptr, {},
            "<html><body><ul><li>Thanks for your submission.</li></ul>" + form.substr(12) + fields + send
                + sentAfter(std::chrono::milliseconds(5500)) + "</body></html>" },
        { "a page that sends the form itself 7 s after the click",
            form + fields + send + sentAfter(std::chrono::seconds(7)), { "/post" } },
        { "a tracker post at the click, the form held back for good, and a result text already on the page",
            form + fields + send + "<table><tr><td>Latest Article Added: Roses</td></tr></table>"
                + heldBackWithTracker(),
            {}, {}, {},
            "its page's script held the form back and had not sent it within 5 seconds; check the site before "
            "sending it again." },
        { "a refusal written in beside a success box the page hides",
            form + fields + send + hiddenSuccessBox + sentByRequestAnswerWrittenIn(), { "/post" }, {}, {},
            "no page showed that the article was accepted.", {},
            "<p>Sorry, articles must be at least 600 words long.</p>" },
        { "a beacon, then the thanks written in", form + fields + send + sentByBeaconThanksWrittenIn(), { "/post" } },
        { "a form without a name whose button has the login shape",
            plainForm + fields + R"(<input name="email">)" + send, { "/post" } },
        { "the same with a required text area",
            plainForm + R"(<input name="title"><textarea name="body" required></textarea>)" + send, { "/post" } },
        { "a submit image of a form without a name",
            plainForm + fields + category + R"(<input type="image" name="submit" alt="Send"></form>)", { "/post" }, {},
            {}, nullptr, { { "category", "Health" } } },
        { "a login form above the article form, and no login kept",
            R"(<html><body><form action="/step2" method="post"><input name="username">)"
            R"(<input type="password" name="password">)"
                + send + R"(<form action="/step2" method="post">)" + fields + send,
            { "/step2" }, received, {}, "its page asks for a login and none is kept for it.",
            { { "title", "Gardening" }, { "body", "Dig, then plant." } } },
        { "a search box whose button has the login shape",
            R"(<html><body><form action="/step2" method="post"><input name="q">)" + send, { "/step2" }, received, {},
            "the article's form was not sent, only another form of its pages." },
    };
    std::vector<std::unique_ptr<DirectorySite>> sites;
    QStringList ids;
    for (const Page& page : pages) {
        sites.push_back(std::make_unique<DirectorySite>(
            std::chrono::milliseconds(0), page.markup + "</body></html>", page.nextStep, page.answer));
        ids.append(QString::number(sites.size()));
        addDirectory({ qint64(sites.size()), QString::fromLatin1(page.name), sites.back()->url() });
    }
    const qint64 schedule = addDueSchedule(ids.join(QLatin1Char(',')));
    sql(QStringLiteral("update tArticle set strCategory = 'Health'"));

    start(first, QStringLiteral("2026-12-20T09:30:00"));
    waitUntilAllRun(schedule);

    ASSERT_EQ(done(schedule), 1);
    // ",name,name": the directories that showed success.
    const QString doneList
        = scalar(QStringLiteral("select strDirDone as v from tSchedule where intId = ?"), { schedule }).toString()
        + QLatin1Char(',');
    for (std::size_t i = 0; i < sites.size(); ++i) {
        SCOPED_TRACE(pages[i].name);
        const std::vector<DirectorySite::Post> posts = sites[i]->posts();
        std::vector<std::string> paths;
        for (const DirectorySite::Post& post : posts)
            paths.push_back(post.path);
        EXPECT_EQ(paths, pages[i].posted);
        // Only a post to /post is answered with success, unless the answer says sorry.
        EXPECT_EQ(doneList.contains(QStringLiteral(",%1,").arg(QString::fromLatin1(pages[i].name))),
            !paths.empty() && paths.back() == "/post" && pages[i].answer.find("Sorry") == std::string::npos)
            << doneList.toStdString();
        for (const DirectorySite::Post& post : posts) {
            for (const auto& [name, value] : pages[i].sent)
                EXPECT_EQ(field(post, name.c_str()), value) << name;
        }
        if (pages[i].reason) {
            EXPECT_TRUE(
                log().contains(QStringLiteral("the directory \"%1\": %2")
                                   .arg(QString::fromLatin1(pages[i].name), QString::fromLatin1(pages[i].reason))))
                << log().toStdString();
        }
        if (paths.empty() || paths.back() != "/post")
            continue;
        EXPECT_EQ(field(posts.back(), "title"), "Gardening");
        EXPECT_EQ(field(posts.back(), "body"), "Dig, then plant.");
        if (paths.size() > 1) {
            EXPECT_EQ(field(posts.front(), "category"), pages[i].chosen);
        } else if (pages[i].markup.find(rulesBox) != std::string::npos) { // sent with the box ticked
            EXPECT_EQ(field(posts.back(), "AGREERULES"), "1");
        }
    }
    expectHeldBack({ "disabled fields" });
    expectHeldBack({ "a category list and its text fields under an open modal" }, true);
}

// The login was kept while another keyring was the default; the user has since made the
// login keyring the default again, and the log-on unlocks only that one. The directory whose
// password the other keyring holds waits for that keyring's unlock, pending, told once: it is
// not ended as a login gone. A login the user saves meanwhile for another directory goes to
// the open login keyring, and that directory is sent at once. After the unlock, the next
// Trevalle sends the waiting one once, and the other not again.
TEST_F(TrevalleKeyringTest, ADirectoryWhoseLoginIsInALockedKeyringThatIsNotTheDefaultWaitsForItsUnlock)
{
    if (offline())
        GTEST_SKIP() << "this machine reports no network connection";
    DirectorySite one;
    DirectorySite two;
    addDirectory({ 1, QStringLiteral("One"), one.url() });
    addDirectory({ 2, QStringLiteral("Two"), two.url() });
    needsLogin(1);
    restartKeyring(); // unlocked, whatever ran before
    OtherKeyring other;
    other.makeDefault();
    SecretStore::store({ Store::directoryPasswordKey(1), QStringLiteral("Velloric: One"), Store::originOf(one.url()) },
        QStringLiteral("secret"));
    other.makeDefault(false);
    restartKeyring();
    ASSERT_TRUE(other.isLocked());
    // As the directory editor saves a login.
    sql(QStringLiteral("update tDirectory set bitLogin = 1 where intDirId = 2"));
    Store::DirectoryLogin login = Class1().GetDirToEdit(Store::DirectoryId(2)).value();
    login.strUName = QStringLiteral("me");
    login.strPwd = QStringLiteral("two-secret");
    ASSERT_NO_THROW(Class1().Edit_DirInfo(login));

    const qint64 schedule = addDueSchedule(QStringLiteral("1,2"));
    const QString waiting = QStringLiteral("Schedule %1 was not submitted to the directory \"One\" yet").arg(schedule);
    const auto stateOf = [&](qint64 id) {
        return scalar(QStringLiteral("select strState as v from tScheduleDir where intSchId = ? and intDirId = ?"),
            { schedule, id })
            .toString();
    };
    start(first, QStringLiteral("2026-12-20T09:30:00"));
    waitWhile(
        [&] { return !(log().contains(waiting) && stateOf(2) == QLatin1String("submitted")) && done(schedule) == 0; },
        120000);
    EXPECT_EQ(done(schedule), 0) << log().toStdString();
    EXPECT_EQ(stateOf(1), QString()) << "pending";
    EXPECT_EQ(stateOf(2), QStringLiteral("submitted")) << log().toStdString();
    EXPECT_EQ(one.posts().size(), 0u);
    EXPECT_EQ(two.posts().size(), 1u) << log().toStdString();
    EXPECT_EQ(logEntryWith(waiting).toStdString(),
        (waiting
            + QStringLiteral(": its stored login could not be read: the keyring \"other\" is locked (unlock it in the "
                             "desktop's password manager). It stays pending and is tried again at each sweep; the "
                             "other directories go on."))
            .toStdString());
    first.kill();
    first.waitForFinished(10000);

    other.unlock();
    start(first, QStringLiteral("2026-12-20T09:30:00"));
    waitUntilRun(schedule, 120000);
    EXPECT_EQ(done(schedule), 1);
    EXPECT_EQ(one.posts().size(), 1u) << "sent once, after the unlock";
    EXPECT_EQ(two.posts().size(), 1u) << "not sent again";
    EXPECT_EQ(log().count(waiting), 1) << log().toStdString();
}

// The names a program or library defines for others to use: its own code and data, not the
// inline and template copies every user of a header makes.
QSet<QByteArray> definedNames(const QString& file)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), { QStringLiteral("--defined-only"), QStringLiteral("--format=posix"), file });
    EXPECT_TRUE(nm.waitForFinished(60000));
    QSet<QByteArray> names;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() >= 2 && QByteArrayList { "T", "D", "B", "R" }.contains(parts[1]))
            names.insert(parts[0]);
    }
    return names;
}

// Trevalle has widgets only for its browser's window that no screen shows: none of the code of
// Velloric's windows is in it.
TEST(TrevalleProgram, HoldsNoCodeOfVelloricsWindows)
{
    const QSet<QByteArray> trevalle = definedNames(QStringLiteral(TREVALLE_EXECUTABLE));
    ASSERT_TRUE(trevalle.contains("main"));
    for (const QString& library : QStringLiteral(WINDOW_LIBRARIES).split(QLatin1Char('|'))) {
        SCOPED_TRACE(library.toStdString());
        const QSet<QByteArray> windows = definedNames(library);
        ASSERT_FALSE(windows.isEmpty());
        const QSet<QByteArray> shared = QSet<QByteArray>(windows).intersect(trevalle);
        EXPECT_TRUE(shared.isEmpty()) << QByteArrayList(shared.begin(), shared.end()).join(' ').toStdString();
    }
}

} // namespace
