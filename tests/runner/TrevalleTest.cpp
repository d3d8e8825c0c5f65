// The real Trevalle executable on a real program folder: a schedule that is due runs through
// the hidden browser against loopback directory sites while this test, like Velloric, holds the
// same database open; a run killed again and again submits no directory twice; and a second
// Trevalle of the same user ends at once.

#include "platform/ConnectionState.h"
#include "platform/ErrorLog.h"
#include "platform/Wait.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/TestServer.h"

#include <QDir>
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>

#include <chrono>
#include <memory>
#include <thread>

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
    explicit DirectorySite(std::chrono::milliseconds answerDelay = {})
    {
        server.routes.Get("/submit", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(articleForm, "text/html");
        });
        server.routes.Post("/post", [this, answerDelay](const httplib::Request& request, httplib::Response& response) {
            std::this_thread::sleep_for(answerDelay);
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
    sql(QStringLiteral("insert into tSchedule (intArtId, strDirId, dtStartDate, dtTime, bitArtDone) "
                       "values (?, '1,2', '2026-12-20', '09:00:00 AM', 0)"),
        { article });
    const qint64 schedule = scalar(QStringLiteral("select max(intId) as v from tSchedule")).toLongLong();
    const auto done = [&] {
        return scalar(QStringLiteral("select bitArtDone as v from tSchedule where intId = ?"), { schedule }).toInt();
    };

    // Velloric's connection to the same file stays open throughout.
    Db::Session velloric(Store::OpenLocalConnection());
    start(first, QStringLiteral("2026-12-20T09:30:00"));
    waitWhile([&] { return done() == 0 && first.state() == QProcess::Running; }, 120000);

    ASSERT_EQ(done(), 1);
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

// Trevalle killed (SIGKILL) at random moments of a run of seven directories, once ended by the
// session's SIGTERM, and a directory added through Velloric's edit between two kills; then left
// to finish. No directory may receive the article twice, each directory of the edited schedule
// must be run or accounted for, and the schedule must end marked with those that received it.
TEST_F(TrevalleTest, KilledAtRandomMomentsItSubmitsNoDirectoryTwiceAndLosesNothing)
{
    if (!ConnectionState::current().connected)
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
    const qint64 article = addArticle(QStringLiteral("Gardening"), QStringLiteral("Dig, then plant."));
    sql(QStringLiteral("insert into tSchedule (intArtId, strDirId, dtStartDate, dtTime, bitArtDone) "
                       "values (?, '1,2,3,4,5,6,7', '2026-12-20', '09:00:00 AM', 0)"),
        { article });
    const qint64 schedule = scalar(QStringLiteral("select max(intId) as v from tSchedule")).toLongLong();
    const auto done = [&] {
        return scalar(QStringLiteral("select bitArtDone as v from tSchedule where intId = ?"), { schedule }).toInt();
    };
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
            // As Velloric's Done stores an edit: Site 8 added, the time kept.
            scheduleWindow.articleId = QString::number(article);
            Class1 edit;
            edit.intSchId = schedule;
            edit.strDirId = QStringLiteral(",1,2,3,4,5,6,7,8");
            edit.dtStartDate = QDate(2026, 12, 20);
            edit.dtTime = QStringLiteral("09:00:00");
            edit.strAmPm = QStringLiteral("AM");
            edit.AddSchedule(edit);
        }
        if (kill == 2) {
            // The session ends while a directory is under way: that one is finished, no other begun.
            // A directory the last kill left started stays so: wait for the next one.
            const int earlier = records();
            start(first, now);
            waitWhile([&] { return (records() == earlier || startedRecords() == 0) && done() == 0; }, 60000);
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
    waitWhile([&] { return done() == 0 && first.state() == QProcess::Running; }, 240000);
    ASSERT_EQ(done(), 1);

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
    waitWhile([&] { return !QFile::exists(folder.filePath(QStringLiteral("runtime/Trevalle.lock"))); }, 30000);
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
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
