#include "runner/SchedulerPass.h"

#include "platform/ErrorLog.h"
#include "platform/ProgramFolder.h"
#include "store/Migrations.h"
#include "store/ScheduleProgress.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/TestClock.h"
#include "tests/support/TextLists.h"

#include <QFile>

#include <stdexcept>
#include <utility>

using Runner::SchedulerPass;

namespace {

const QDateTime startOfDay(QDate(2026, 12, 20), QTime(9, 0, 0));

// A pass over a real database with the program's clock in the test's hand and a recorded run.
class SchedulerPassTest : public StoreTest {
protected:
    SchedulerPassTest()
    {
        addDirectory({ 1, QStringLiteral("Alpha") });
        addDirectory({ 2, QStringLiteral("Beta") });
        addDirectory({ 3, QStringLiteral("Gamma") });
        article = addArticle(QStringLiteral("Scheduled"));
    }

    // A schedule due at `dtTime` ("hh:mm:ss AM", on the test day unless `date` says otherwise)
    // for the directory ids `dirIds`.
    qint64 addSchedule(const QString& dtTime, const QString& dirIds, const QDate& date = startOfDay.date())
    {
        sql(QStringLiteral("insert into tSchedule (intArtId, strDirId, dtStartDate, dtTime, bitArtDone) "
                           "values (?, ?, ?, ?, 0)"),
            { article, dirIds, date.toString(Qt::ISODate), dtTime });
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

    // The run as Trevalle makes it: one directory at a time. `duringRun` stands for what
    // happens while a directory is open (Velloric storing an edit).
    SchedulerPass pass()
    {
        return SchedulerPass([this](Store::ScheduleId scheduleId, Store::ArticleId articleId,
                                 const QList<Store::IdName>& directories) {
            QStringList names;
            QList<Store::DirectoryId> ids;
            for (const Store::IdName& directory : directories) {
                // The directory goes by its id; its name comes along for the log.
                if (!directory.name.isEmpty()) {
                    EXPECT_EQ(directoryIds.value(directory.name), directory.id.value()) << directory.name.toStdString();
                }
                names.append(directory.name);
                ids.append(directory.id);
            }
            EXPECT_EQ(articleId, Store::ArticleId(article)) << "the row's article";
            runs.append({ names, ids });
            if (duringRun)
                duringRun();
            if (failRun) {
                if (clickBeforeFailing)
                    Store::ScheduleProgress::noteClick(scheduleId, directories.value(0).id);
                throw std::runtime_error("the browser went away");
            }
            SchedulerPass::Outcome result = outcome;
            for (const Store::IdName& directory : directories) {
                if (succeeding.contains(directory.name))
                    result.successIds.append(directory.id);
                if (held.contains(directory.name))
                    result.*held.value(directory.name) = true;
            }
            return result;
        });
    }
    QStringList namesRun() const
    {
        QStringList names;
        for (const Run& run : runs)
            names += run.names;
        return names;
    }
    QString state(qint64 schedule, qint64 directory)
    {
        return scalar(QStringLiteral("select strState as v from tScheduleDir where intSchId = ? and intDirId = ?"),
            { schedule, directory })
            .toString();
    }

    struct Run {
        QStringList names;
        QList<Store::DirectoryId> ids;
    };
    qint64 article = 0;
    TestClock clock { startOfDay };
    QList<Run> runs;
    SchedulerPass::Outcome outcome;
    QStringList succeeding;
    QHash<QString, bool SchedulerPass::Outcome::*> held; // by name: what keeps the directory from being sent
    QHash<QString, qint64> directoryIds { { QStringLiteral("Alpha"), 1 }, { QStringLiteral("Beta"), 2 },
        { QStringLiteral("Gamma"), 3 } };
    std::function<void()> duringRun;
    bool failRun = false;
    bool clickBeforeFailing = false;
};

TEST_F(SchedulerPassTest, PassesComeAtMostOnceInTheGateTime)
{
    SchedulerPass scheduler = pass();
    EXPECT_TRUE(scheduler.tick()); // the first tick after the start
    clock.advance(599999);
    EXPECT_FALSE(scheduler.tick());
    clock.advance(1);
    EXPECT_TRUE(scheduler.tick());
}

TEST_F(SchedulerPassTest, AWallClockSetBackDoesNotHoldUpThePasses)
{
    SchedulerPass scheduler = pass();
    EXPECT_TRUE(scheduler.tick());
    clock.wall = clock.wall.addSecs(-3600);
    clock.advance(SchedulerPass::gateSeconds * 1000);
    EXPECT_TRUE(scheduler.tick());
}

TEST_F(SchedulerPassTest, TheNextDueMomentIsTheEarliestThatNoPassHasLeftPending)
{
    SchedulerPass scheduler = pass();
    EXPECT_FALSE(scheduler.nextDue().isValid()) << "nothing pending";
    addSchedule(QStringLiteral("09:10:00 AM"), QStringLiteral("1"));
    addSchedule(QStringLiteral("not a time"), QStringLiteral("1"));
    const qint64 early = addSchedule(QStringLiteral("09:05:00 AM"), QStringLiteral("2"));
    const QDate day = startOfDay.date();
    EXPECT_EQ(scheduler.nextDue(), QDateTime(day, QTime(9, 5, 0)));

    // Offline, the pass leaves the row for the sweep rather than for a pass at once, again and again.
    outcome.offline = true;
    clock.wall = QDateTime(day, QTime(9, 5, 0, 500));
    scheduler.pass();
    EXPECT_EQ(runs.size(), 1);
    EXPECT_EQ(scheduler.nextDue(), QDateTime(day, QTime(9, 10, 0)));

    // Moved by Velloric to a later time, it is the next again.
    sql(QStringLiteral("update tSchedule set dtTime = '09:07:00 AM' where intId = ?"), { early });
    EXPECT_EQ(scheduler.nextDue(), QDateTime(day, QTime(9, 7, 0)));
}

// New York's clocks jump from 02:00 to 03:00 on 8 March 2026 and go back from 02:00 to 01:00
// on 1 November.
TEST_F(SchedulerPassTest, OnTheNightsTheClocksChangeARowRunsOnceAtItsFirstValidMoment)
{
    ScopedTimeZone zone("America/New_York");
    const qint64 skipped = addSchedule(QStringLiteral("02:30:00 AM"), QStringLiteral("1"), QDate(2026, 3, 8));
    const qint64 repeated = addSchedule(QStringLiteral("01:30:00 AM"), QStringLiteral("2"), QDate(2026, 11, 1));
    SchedulerPass scheduler = pass();

    clock.wall = QDateTime(QDate(2026, 3, 8), QTime(1, 59, 59));
    scheduler.pass();
    EXPECT_TRUE(runs.isEmpty());
    clock.wall = clock.wall.addSecs(1); // 03:00:00, the first moment after the skipped hour
    scheduler.pass();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_TRUE(column(skipped, QStringLiteral("bitArtDone")).toBool());

    clock.wall = QDateTime(QDate(2026, 11, 1), QTime(5, 29, 59), Qt::UTC).toLocalTime(); // 01:29:59, the first time
    scheduler.pass();
    EXPECT_EQ(runs.size(), 1);
    clock.wall = clock.wall.addSecs(1);
    scheduler.pass();
    EXPECT_EQ(runs.size(), 2);
    EXPECT_TRUE(column(repeated, QStringLiteral("bitArtDone")).toBool());
    clock.wall = clock.wall.addSecs(3600); // 01:30:00 again, an hour later
    EXPECT_EQ(clock.wall.time(), QTime(1, 30, 0));
    scheduler.pass();
    EXPECT_EQ(runs.size(), 2);
}

TEST_F(SchedulerPassTest, EachDirectoryRunsOnceAndTheRowKeepsThoseThatSucceeded)
{
    const qint64 schedule = addSchedule(QStringLiteral("08:00:00 AM"), QStringLiteral("2,99,1,2"));
    succeeding = { QStringLiteral("Beta"), QStringLiteral("Alpha") };
    pass().tick();

    EXPECT_EQ(namesRun(), (QStringList { QStringLiteral("Beta"), QStringLiteral("Alpha") }));
    EXPECT_EQ(column(schedule, QStringLiteral("strDirDone")).toString(), QStringLiteral(",Beta,Alpha"));
    EXPECT_EQ(state(schedule, 99), QStringLiteral("failed")) << "a directory gone from the catalogue";
}

// Trevalle was killed twice: once after a click on Beta's page, once while Gamma's page was
// still loading; Alpha had received the article before.
TEST_F(SchedulerPassTest, ARestartOpensNoDirectoryAgainThatMayHaveReceivedTheArticle)
{
    const qint64 schedule = addSchedule(QStringLiteral("08:00:00 AM"), QStringLiteral("1,2,3"));
    sql(QStringLiteral("insert into tScheduleDir (intSchId, intDirId, strState) values (?, 1, 'submitted'), "
                       "(?, 2, 'clicked'), (?, 3, 'started')"),
        { schedule, schedule, schedule });
    succeeding = { QStringLiteral("Gamma") };
    pass().tick();

    EXPECT_EQ(namesRun(), QStringList { QStringLiteral("Gamma") });
    EXPECT_EQ(state(schedule, 2), QStringLiteral("interrupted"));
    EXPECT_TRUE(log().contains(QStringLiteral("\"Beta\"; it may have received the article")));
    EXPECT_TRUE(column(schedule, QStringLiteral("bitArtDone")).toBool());
    EXPECT_EQ(column(schedule, QStringLiteral("strDirDone")).toString(), QStringLiteral(",Alpha,Gamma"));
}

// Velloric stores an edit of schedule "1,2" while Trevalle submits to Alpha.
TEST_F(SchedulerPassTest, AnEditStoredDuringARunIsTheOneUsedForTheDirectoriesNotYetStarted)
{
    struct Case {
        const char* what;
        const char* edit;
        QStringList runFirst; // in the pass during which the edit came
        QStringList runLater; // in a pass after the new time
    };
    const Case cases[] = {
        { "a directory added", "strDirId = '1,2,3'", texts({ "Alpha", "Beta", "Gamma" }), {} },
        { "a directory not yet started dropped", "strDirId = '1'", texts({ "Alpha" }), {} },
        { "another directory in place of one", "strDirId = '1,3'", texts({ "Alpha", "Gamma" }), {} },
        { "a later time", "dtTime = '10:00:00 AM'", texts({ "Alpha" }), texts({ "Beta" }) },
    };
    for (const Case& c : cases) {
        sql(QStringLiteral("delete from tSchedule"));
        const qint64 schedule = addSchedule(QStringLiteral("08:00:00 AM"), QStringLiteral("1,2"));
        runs.clear();
        clock.wall = startOfDay;
        bool edited = false;
        duringRun = [&] {
            if (!std::exchange(edited, true))
                sql(QStringLiteral("update tSchedule set %1 where intId = ?").arg(QLatin1String(c.edit)), { schedule });
        };
        SchedulerPass scheduler = pass();
        scheduler.tick();
        EXPECT_EQ(namesRun(), c.runFirst) << c.what;
        EXPECT_EQ(column(schedule, QStringLiteral("bitArtDone")).toBool(), c.runLater.isEmpty()) << c.what;

        runs.clear();
        clock.advance(3600 * 1000);
        scheduler.tick();
        EXPECT_EQ(namesRun(), c.runLater) << c.what;
        EXPECT_TRUE(column(schedule, QStringLiteral("bitArtDone")).toBool()) << c.what;
    }
}

TEST_F(SchedulerPassTest, AnOldDatabaseGetsTheProgressTable)
{
    // A file from before the table, migrated as the program's next start migrates it.
    sql(QStringLiteral("drop table tScheduleDir"));
    sql(QStringLiteral("pragma user_version = 0"));
    Db::Session session(Store::OpenLocalConnection());
    Store::migrate(session);
    const qint64 schedule = addSchedule(QStringLiteral("08:00:00 AM"), QStringLiteral("1"));
    succeeding = { QStringLiteral("Alpha") };
    pass().tick();

    EXPECT_EQ(namesRun(), QStringList { QStringLiteral("Alpha") });
    EXPECT_EQ(column(schedule, QStringLiteral("strDirDone")).toString(), QStringLiteral(",Alpha"));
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

// Offline, or with a click that could not be recorded (another program held the database),
// nothing was sent: the schedule and those after it stay pending for the next pass.
TEST_F(SchedulerPassTest, OfflineOrAnUnrecordedClickLeavesTheScheduleAndThoseAfterItPendingForTheNextPass)
{
    struct Case {
        const char* name;
        bool SchedulerPass::Outcome::*flag;
    };
    const Case cases[] = {
        { "offline", &SchedulerPass::Outcome::offline },
        { "click not recorded", &SchedulerPass::Outcome::clickUnmarked },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql(QStringLiteral("delete from tScheduleDir"));
        sql(QStringLiteral("delete from tSchedule"));
        runs.clear();
        const qint64 first = addSchedule(QStringLiteral("08:00:00 AM"), QStringLiteral("1"));
        const qint64 second = addSchedule(QStringLiteral("08:30:00 AM"), QStringLiteral("2"));
        outcome.*c.flag = true;
        SchedulerPass scheduler = pass();
        scheduler.tick();

        EXPECT_EQ(runs.size(), 1);
        EXPECT_FALSE(column(first, QStringLiteral("bitArtDone")).toBool());
        EXPECT_FALSE(column(second, QStringLiteral("bitArtDone")).toBool());
        EXPECT_EQ(state(first, 1), QString()) << "the directory is pending again";

        outcome.*c.flag = false;
        clock.advance(SchedulerPass::gateSeconds * 1000);
        scheduler.tick();
        EXPECT_EQ(runs.size(), 3);
        EXPECT_TRUE(column(first, QStringLiteral("bitArtDone")).toBool());
        EXPECT_TRUE(column(second, QStringLiteral("bitArtDone")).toBool());
    }
    EXPECT_TRUE(log().contains(QStringLiteral("not connected")));
}

// A login the keyring cannot give now holds up its directory alone: the directories after it
// and the later schedules run, it stays pending and is tried at each sweep, and the user is
// told once. One the keyring no longer holds cannot come back: it is recorded, and its
// schedule is done with the others.
TEST_F(SchedulerPassTest, AnUnreadableLoginHoldsUpItsDirectoryAloneAndIsToldOnce)
{
    const qint64 first = addSchedule(QStringLiteral("08:00:00 AM"), QStringLiteral("1,2"));
    const qint64 second = addSchedule(QStringLiteral("08:30:00 AM"), QStringLiteral("3"));
    succeeding = { QStringLiteral("Beta"), QStringLiteral("Gamma") };
    held = { { QStringLiteral("Alpha"), &SchedulerPass::Outcome::loginUnread } };
    SchedulerPass scheduler = pass();
    for (int sweep = 0; sweep < 3; ++sweep) {
        scheduler.tick();
        clock.advance(SchedulerPass::gateSeconds * 1000);
    }

    EXPECT_EQ(namesRun(), texts({ "Alpha", "Beta", "Gamma", "Alpha", "Alpha" }));
    EXPECT_FALSE(column(first, QStringLiteral("bitArtDone")).toBool());
    EXPECT_TRUE(column(second, QStringLiteral("bitArtDone")).toBool());
    EXPECT_EQ(state(first, 1), QString()) << "pending";
    EXPECT_EQ(state(first, 2), QStringLiteral("submitted"));
    EXPECT_EQ(log().count(QStringLiteral("could not be read")), 1) << log().toStdString();
    EXPECT_TRUE(
        log().contains(QStringLiteral("Schedule %1 was not submitted to the directory \"Alpha\" yet").arg(first)));

    held = { { QStringLiteral("Alpha"), &SchedulerPass::Outcome::loginGone } };
    scheduler.tick();
    EXPECT_TRUE(column(first, QStringLiteral("bitArtDone")).toBool());
    EXPECT_EQ(column(first, QStringLiteral("strDirDone")).toString(), QStringLiteral(",Beta"));
    EXPECT_EQ(state(first, 1), QStringLiteral("login gone"));
    EXPECT_EQ(Store::ScheduleProgress::namesIn(Store::ScheduleId(first), Store::ScheduleProgress::State::LoginGone),
        texts({ "Alpha" }));
    EXPECT_TRUE(log().contains(QStringLiteral("its stored password is no longer in the desktop's keyring")));
}

// A name from the catalogue stays text inside the entry that names it: its line breaks start no
// entry of their own, and its direction controls turn none of the words after it around.
TEST_F(SchedulerPassTest, ADirectoryNameStaysInsideTheLogEntryThatNamesIt)
{
    const QString name = QStringLiteral("Delta\r\n\r\n7\r\nforged\u202E entry");
    addDirectory({ 4, name });
    directoryIds.insert(name, 4);
    const qint64 schedule = addSchedule(QStringLiteral("08:00:00 AM"), QStringLiteral("4"));
    held = { { name, &SchedulerPass::Outcome::loginUnread } };
    pass().tick();

    EXPECT_TRUE(log().contains(QStringLiteral("Schedule %1 was not submitted to the directory "
                                              "\"\u2068Delta\\r\\n\\r\\n7\\r\\nforged\\u202E entry\u2069\" yet: ")
                                   .arg(schedule)))
        << log().toStdString();
    EXPECT_FALSE(log().contains(QStringLiteral("\r\nforged")));
    EXPECT_FALSE(log().contains(QChar(0x202e)));
}

// Whether a scheduled directory is in the catalogue is a question about its id: one whose name
// is Null or empty is run all the same; only one the catalogue lacks is recorded failed.
TEST_F(SchedulerPassTest, ADirectoryWithoutANameIsRunAndOneTheCatalogueLacksIsNot)
{
    addDirectory({ 4, QVariant() });
    addDirectory({ 5, QStringLiteral("") });
    const qint64 schedule = addSchedule(QStringLiteral("08:00:00 AM"), QStringLiteral("4,5,9"));
    pass().tick();

    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].ids, QList { Store::DirectoryId(4) });
    EXPECT_EQ(runs[1].ids, QList { Store::DirectoryId(5) });
    EXPECT_EQ(state(schedule, 4), QStringLiteral("failed")) << "it ran and showed no success";
    EXPECT_EQ(scalar(QStringLiteral("select strReason as v from tScheduleDir where intDirId = 9")).toString(),
        QStringLiteral("it is not in the catalogue"));
    EXPECT_TRUE(column(schedule, QStringLiteral("bitArtDone")).toBool());
}

// A schedule table that cannot be read (a database the store refuses) is logged once, not at
// every tick.
TEST_F(SchedulerPassTest, ATableThatCannotBeReadIsLoggedOnceNotAtEveryTick)
{
    sql(QStringLiteral("drop view vSchedule"));
    SchedulerPass scheduler = pass();
    for (int minute = 0; minute < 3; ++minute) {
        scheduler.nextDue();
        scheduler.pass();
    }
    EXPECT_EQ(log().count(QStringLiteral("Form Load")), 1) << log().toStdString();
}

// A run that breaks off is logged with its schedule, its directory and whether it is tried
// again. After a click its directory may have received the article,
// so it is never opened again and the row is marked; before one nothing was sent, and the row
// stays pending for the next sweep.
TEST_F(SchedulerPassTest, AFailureInsideARunIsLoggedAndNoDirectoryIsRunTwice)
{
    for (const bool clickedFirst : { true, false }) {
        SCOPED_TRACE(clickedFirst ? "after a click" : "before any click");
        runs.clear();
        const qint64 schedule = addSchedule(QStringLiteral("08:00:00 AM"), QStringLiteral("1"));
        failRun = true;
        clickBeforeFailing = clickedFirst;
        SchedulerPass scheduler = pass();
        scheduler.tick();
        failRun = false;
        clock.advance(SchedulerPass::gateSeconds * 1000);
        scheduler.tick();

        EXPECT_EQ(runs.size(), clickedFirst ? 1 : 2);
        EXPECT_TRUE(column(schedule, QStringLiteral("bitArtDone")).toBool());
        EXPECT_TRUE(log().contains(
            QStringLiteral("The run of schedule %1 for the directory \"Alpha\" ended without an outcome: the browser "
                           "went away. %2")
                .arg(schedule)
                .arg(clickedFirst ? QStringLiteral("It may have received the article and is not submitted to again.")
                                  : QStringLiteral("Nothing was sent; it stays pending and is tried again."))))
            << log().toStdString();
        sql(QStringLiteral("delete from tSchedule"));
        sql(QStringLiteral("delete from tScheduleDir"));
        QFile::remove(ProgramFolder::filePath(ErrorLog::fileName()));
    }
}

} // namespace
