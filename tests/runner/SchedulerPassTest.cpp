#include "runner/SchedulerPass.h"

#include "platform/ErrorLog.h"
#include "platform/ProgramFolder.h"
#include "tests/store/StoreFixture.h"

#include <QFile>

#include <stdexcept>

namespace {

const QDateTime startOfDay(QDate(2026, 12, 20), QTime(9, 0, 0));

// A pass over a real database with a clock the test moves and a recorded run.
class SchedulerPassTest : public StoreTest {
protected:
    SchedulerPassTest()
    {
        addDirectory({ 1, QStringLiteral("Alpha") });
        addDirectory({ 2, QStringLiteral("Beta") });
        article = addArticle(QStringLiteral("Scheduled"));
    }

    // A schedule due at `due` ("hh:mm:ss AM" on the test day) for the directory ids `dirIds`.
    qint64 addSchedule(const QString& dtTime, const QString& dirIds)
    {
        sql(QStringLiteral("insert into tSchedule (intArtId, strDirId, dtStartDate, dtTime, bitArtDone) "
                           "values (?, ?, '2026-12-20', ?, 0)"),
            { article, dirIds, dtTime });
        return scalar(QStringLiteral("select max(intId) as v from tSchedule")).toLongLong();
    }
    QVariant column(qint64 schedule, const QString& name)
    {
        return scalar(QStringLiteral("select %1 as v from tSchedule where intId = ?").arg(name), { schedule });
    }
    QString log() const
    {
        QFile file(ProgramFolder::filePath(ErrorLog::fileName()));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    SchedulerPass pass()
    {
        return SchedulerPass([this] { return now; },
            [this](const QString& articleId, const QStringList& names) {
                runs.append({ articleId, names });
                if (failRun)
                    throw std::runtime_error("the browser went away");
                return outcome;
            });
    }

    struct Run {
        QString articleId;
        QStringList names;
    };
    qint64 article = 0;
    QDateTime now = startOfDay;
    QList<Run> runs;
    SchedulerPass::Outcome outcome;
    bool failRun = false;
};

TEST_F(SchedulerPassTest, PassesComeAtMostOnceInTheGateTime)
{
    SchedulerPass scheduler = pass();
    EXPECT_TRUE(scheduler.tick()); // the first tick after the start
    now = now.addSecs(599);
    EXPECT_FALSE(scheduler.tick());
    now = now.addSecs(1);
    EXPECT_TRUE(scheduler.tick());
}

TEST_F(SchedulerPassTest, ARowIsDueFromItsOwnSecondOn)
{
    const qint64 due = addSchedule(QStringLiteral("09:00:00 AM"), QStringLiteral("1"));
    const qint64 later = addSchedule(QStringLiteral("09:00:01 AM"), QStringLiteral("2"));
    now = startOfDay.addMSecs(999);
    pass().tick();

    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].articleId, QString::number(article));
    EXPECT_EQ(runs[0].names, QStringList { QStringLiteral("Alpha") });
    EXPECT_TRUE(column(due, QStringLiteral("bitArtDone")).toBool());
    EXPECT_FALSE(column(later, QStringLiteral("bitArtDone")).toBool());
}

TEST_F(SchedulerPassTest, TheRowKeepsOneNamePerSuccessAndSkipsUnknownDirectories)
{
    const qint64 schedule = addSchedule(QStringLiteral("08:00:00 AM"), QStringLiteral("1,99,2"));
    outcome.successIds = { 2, 2, 1 };
    pass().tick();

    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].names, (QStringList { QStringLiteral("Alpha"), QStringLiteral("Beta") }));
    EXPECT_EQ(column(schedule, QStringLiteral("strDirDone")).toString(), QStringLiteral(",Beta,Beta,Alpha"));
}

TEST_F(SchedulerPassTest, AnUnreadableRowIsLoggedAndTheRowsAfterItStillRun)
{
    const qint64 broken = addSchedule(QStringLiteral("not a time"), QStringLiteral("1"));
    const qint64 fine = addSchedule(QStringLiteral("08:30:00 AM"), QStringLiteral("2"));
    pass().tick();

    EXPECT_FALSE(column(broken, QStringLiteral("bitArtDone")).toBool());
    EXPECT_TRUE(column(fine, QStringLiteral("bitArtDone")).toBool());
    EXPECT_TRUE(log().contains(QStringLiteral("Form Load")));
}

TEST_F(SchedulerPassTest, OfflineLeavesTheScheduleAndThoseAfterItPendingForTheNextPass)
{
    const qint64 first = addSchedule(QStringLiteral("08:00:00 AM"), QStringLiteral("1"));
    const qint64 second = addSchedule(QStringLiteral("08:30:00 AM"), QStringLiteral("2"));
    outcome.offline = true;
    SchedulerPass scheduler = pass();
    scheduler.tick();

    EXPECT_EQ(runs.size(), 1);
    EXPECT_FALSE(column(first, QStringLiteral("bitArtDone")).toBool());
    EXPECT_FALSE(column(second, QStringLiteral("bitArtDone")).toBool());
    EXPECT_TRUE(log().contains(QStringLiteral("not connected")));

    outcome.offline = false;
    now = now.addSecs(SchedulerPass::gateSeconds);
    scheduler.tick();
    EXPECT_EQ(runs.size(), 3);
    EXPECT_TRUE(column(first, QStringLiteral("bitArtDone")).toBool());
    EXPECT_TRUE(column(second, QStringLiteral("bitArtDone")).toBool());
}

TEST_F(SchedulerPassTest, AFailureInsideARunIsLoggedAndTheScheduleIsNotRunTwice)
{
    const qint64 schedule = addSchedule(QStringLiteral("08:00:00 AM"), QStringLiteral("1"));
    failRun = true;
    SchedulerPass scheduler = pass();
    scheduler.tick();
    now = now.addSecs(SchedulerPass::gateSeconds);
    scheduler.tick();

    EXPECT_EQ(runs.size(), 1);
    EXPECT_TRUE(column(schedule, QStringLiteral("bitArtDone")).toBool());
    EXPECT_EQ(column(schedule, QStringLiteral("strDirDone")).toString(), QString());
    EXPECT_TRUE(log().contains(QStringLiteral("the browser went away")));
}

} // namespace
