// The local file's tables carry their version: an older file is brought up to this program's
// at its first opening, keeping what it holds; a file of a newer program is refused and kept.

#include "store/Migrations.h"
#include "tests/store/StoreFixture.h"

namespace {

class MigrationTest : public StoreTest {
protected:
    int fileVersion()
    {
        return int(sql(QStringLiteral("pragma user_version")).rows.first().integer(QStringLiteral("user_version")));
    }
    bool hasProgressTable()
    {
        return scalar(QStringLiteral("select count(*) as v from sqlite_master where name = 'tScheduleDir'")).toInt()
            == 1;
    }
};

TEST_F(MigrationTest, TheShippedFileIsAtThisProgramsVersion)
{
    EXPECT_EQ(fileVersion(), Store::schemaVersion);
    EXPECT_TRUE(hasProgressTable());
}

TEST_F(MigrationTest, AFileFromBeforeTheRunProgressGetsItsTableAtTheFirstOperation)
{
    sql(QStringLiteral("drop table tScheduleDir"));
    sql(QStringLiteral("pragma user_version = 0"));
    sql(QStringLiteral("insert into tSchedule (intId, intArtId, strDirId, dtStartDate, dtTime, bitArtDone) "
                       "values (7, 1, '1', '2026-12-20', '09:00:00 AM', 0)"));

    EXPECT_EQ(Class1().GetSchDetails().size(), 1);

    EXPECT_TRUE(hasProgressTable());
    EXPECT_EQ(fileVersion(), Store::schemaVersion);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) as v from tSchedule")).toInt(), 1) << "the schedule is kept";
}

TEST_F(MigrationTest, AFileOfVersionZeroThatHasTheTableKeepsItsProgress)
{
    sql(QStringLiteral("pragma user_version = 0"));
    sql(QStringLiteral("insert into tSchedule (intId, intArtId, strDirId, dtStartDate, dtTime, bitArtDone) "
                       "values (7, 1, '1', '2026-12-20', '09:00:00 AM', 0)"));
    sql(QStringLiteral("insert into tScheduleDir (intSchId, intDirId, strState) values (7, 1, 'submitted')"));

    Class1().GetSchDetails();

    EXPECT_EQ(fileVersion(), Store::schemaVersion);
    EXPECT_EQ(scalar(QStringLiteral("select strState as v from tScheduleDir")).toString(), QStringLiteral("submitted"));
}

TEST_F(MigrationTest, AFileWhoseScheduleViewReadOtherTimesGetsTheWindowsReading)
{
    // The view of files of version 1: any case of "am"/"pm", hours up to 19.
    sql(QStringLiteral("drop view vSchedule"));
    sql(QStringLiteral("create view vSchedule as select s.*, "
                       "case when upper(s.dtTime) glob '[0-1][0-9]:[0-5][0-9]:[0-5][0-9] [AP]M' "
                       "then datetime(s.dtStartDate, '+' || (cast(substr(s.dtTime, 1, 2) as integer) % 12 "
                       "+ case upper(substr(s.dtTime, 10, 2)) when 'PM' then 12 else 0 end) || ' hours') "
                       "end as nextSchedule from tSchedule s"));
    sql(QStringLiteral("pragma user_version = 1"));
    sql(QStringLiteral(
        "insert into tSchedule (intId, intArtId, strDirId, dtStartDate, dtTime, bitArtDone) "
        "values (7, 1, '1', '2026-12-20', '13:00:00 AM', 0), (8, 1, '1', '2026-12-20', '09:30:00 PM', 0)"));

    const QList<Store::Schedule> pending = Class1().GetSchDetails();

    EXPECT_EQ(fileVersion(), Store::schemaVersion);
    ASSERT_EQ(pending.size(), 2);
    for (const Store::Schedule& schedule : pending) {
        EXPECT_EQ(schedule.nextSchedule, schedule.id == 7 ? QString() : QStringLiteral("2026-12-20 21:30:00"))
            << schedule.id;
    }
}

TEST_F(MigrationTest, AFileOfANewerProgramIsRefusedWithAMessageAndLeftAsItIs)
{
    sql(QStringLiteral("pragma user_version = %1").arg(Store::schemaVersion + 1));
    try {
        Class1().GetSchDetails();
        ADD_FAILURE() << "a newer file was used";
    } catch (const DbError& refused) {
        EXPECT_TRUE(refused.text().contains(QStringLiteral("newer version"))) << refused.text().toStdString();
    }
    EXPECT_THROW(Class1().GetHistory(), DbError) << "refused at every operation, not only the first";
    EXPECT_EQ(fileVersion(), Store::schemaVersion + 1);
}

} // namespace
