// The real Trevalle executable on a real program folder: a schedule that is due runs through
// the hidden browser against two loopback directory sites while this test, like Velloric,
// holds the same database open; and a second Trevalle of the same user ends at once.

#include "platform/ConnectionState.h"
#include "platform/Wait.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/TestServer.h"

#include <QDir>
#include <QMutex>
#include <QProcess>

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

    DirectorySite()
    {
        server.routes.Get("/submit", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(articleForm, "text/html");
        });
        server.routes.Post("/post", [this](const httplib::Request& request, httplib::Response& response) {
            {
                QMutexLocker lock(&m_mutex);
                m_posts.push_back({ request.path, { request.params.begin(), request.params.end() } });
            }
            response.set_content(successPage, "text/html");
        });
        server.start();
    }

    QString url() const { return server.url(QStringLiteral("/submit")); }
    std::vector<Post> posts()
    {
        QMutexLocker lock(&m_mutex);
        return m_posts;
    }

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

class TrevalleTest : public StoreTest {
protected:
    TrevalleTest()
    {
        QDir(folder.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(
            folder.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~TrevalleTest() override
    {
        for (QProcess* process : { &first, &second }) {
            process->kill();
            process->waitForFinished(10000);
        }
    }

    // Trevalle as log-on starts it, in this test's program folder, with a short tick and
    // the clock starting at `now`. The runtime folder (and with it the one-per-user lock) is
    // the test's own.
    void start(QProcess& process, const QString& now = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELLORIC_HOME"), folder.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox --disable-gpu"));
        environment.insert(QStringLiteral("TREVALLE_TICK_MS"), QStringLiteral("300"));
        if (!now.isEmpty())
            environment.insert(QStringLiteral("TREVALLE_NOW"), now);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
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
    int done(qint64 schedule)
    {
        return scalar(QStringLiteral("select bitArtDone as v from tSchedule where intId = ?"), { schedule }).toInt();
    }
    // Waits until `schedule` is marked run or Trevalle has ended.
    void waitUntilRun(qint64 schedule, int timeoutMs)
    {
        waitWhile([&] { return done(schedule) == 0 && first.state() == QProcess::Running; }, timeoutMs);
    }

    QProcess first;
    QProcess second;
};

TEST_F(TrevalleTest, RunsADueScheduleAndMarksItWithTheDirectoriesThatSucceeded)
{
    // Trevalle checks the system's connection state; offline it rightly leaves the row pending.
    if (!ConnectionState::current().connected)
        GTEST_SKIP() << "this machine reports no network connection";
    DirectorySite one;
    DirectorySite two;
    addDirectory({ 1, QStringLiteral("One"), one.url() });
    addDirectory({ 2, QStringLiteral("Two"), two.url() });
    const qint64 article = addArticle(QStringLiteral("Gardening"), QStringLiteral("Dig, then plant."));
    const qint64 schedule = addSchedule(article, QStringLiteral("1,2"), QStringLiteral("09:00:00 AM"));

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
}

// The sweep makes a pass at most once in ten minutes; a schedule that Velloric stores after one
// still runs within a minute of its time, here within seconds.
TEST_F(TrevalleTest, AScheduleStoredAfterAPassRunsAtItsTimeNotAtTheNextSweep)
{
    if (!ConnectionState::current().connected)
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

TEST_F(TrevalleTest, ASecondStartOfTheSameUserEndsQuietly)
{
    start(first);
    // The first one holds the lock once its lock file is there.
    waitWhile([&] { return !QFile::exists(folder.filePath(QStringLiteral("runtime/Trevalle.lock"))); }, 30000);
    start(second);
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
}

} // namespace
