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
