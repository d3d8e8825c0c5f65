/*
 * Checks the database copied into a fresh program folder. The stored query catalogue must list
 * exactly the expected names, each with its number of bound values. The data tables must be empty,
 * tAccount must hold one row with bitHasAcc 0, and the journal mode must be WAL. The shipped file
 * must be owner-only, and the database file, its -wal and its -shm files must be owner-only once a
 * session opens them.
 */
#include "StoreFixture.h"

namespace {

using ShippedDatabaseTest = StoreTest;

// Each stored query takes as many values as its operation binds: the order is the contract.
TEST_F(ShippedDatabaseTest, EveryStoredQueryTakesItsNumberOfValues)
{
    // Each name is paired with the number of '?' placeholders its SQL must hold; for example,
    // proc_Insert takes 16.
    const QList<QPair<const char*, int>> catalogue {
        { "proc_Insert", 16 },
        { "proc_EditArticle", 17 },
        { "proc_GetArtName", 0 },
        { "proc_GetArtDetails", 1 },
        { "proc_DeleteArticle", 1 },
        { "proc_GetDirDetails", 1 },
        { "proc_GetDirURL", 1 },
        { "proc_insertReference", 3 },
        { "proc_EditReference", 3 },
        { "proc_addFav", 2 },
        { "proc_EditDir", 4 },
        { "proc_EditPwd", 3 },
        { "proc_EditPwdAll", 2 },
        { "proc_GetAutoDetails", 1 },
        { "proc_GetCatDetails", 1 },
        { "proc_GetDName", 1 },
        { "proc_insertArtCategory", 2 },
        { "proc_GetDirCatId", 2 },
        { "proc_GetHistory", 0 },
        { "proc_InsertHistory", 4 },
        { "proc_InsertSchedule", 5 },
        { "proc_EditSchedule", 6 },
        { "proc_GetScheduleDetails", 0 },
        { "proc_GetCompleteSchDetails", 0 },
        { "proc_GetSchedule", 1 },
        { "proc_GetDirNameSch", 1 },
        { "proc_GetSchArtId", 1 },
        { "proc_GetAccInfo", 0 },
        { "proc_EditAccInfo", 11 },
    };
    // Comparing the row count with the list's 29 entries catches an extra stored query that the
    // lookups below would never see.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) as v from tStoredQuery")).toInt(), catalogue.size());
    for (const auto& [name, values] : catalogue) {
        const QString sqlText = scalar(
            QStringLiteral("select strSql as v from tStoredQuery where strName = ?"), { QString::fromLatin1(name) })
                                    .toString();
        // Counting '?' characters in the stored text gives the number of values the query binds.
        EXPECT_EQ(sqlText.count(QLatin1Char('?')), values) << name;
    }
}

TEST_F(ShippedDatabaseTest, StartsWithAnEmptyCatalogueAndAnEmptyAccount)
{
    // The table name is spliced into the text rather than bound, because SQL parameters cannot
    // stand for table names.
    for (const char* table : { "tArticle", "tDirectory", "tDirCategory", "tReference", "tHistory", "tSchedule" })
        EXPECT_EQ(scalar(QStringLiteral("select count(*) as v from %1").arg(QString::fromLatin1(table))).toInt(), 0)
            << table;
    // Requires exactly one row with bitHasAcc 0, not merely none with 1.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) as v from tAccount where bitHasAcc = 0")).toInt(), 1);
    // "wal" is the write-ahead log mode, which makes the -wal and -shm files checked in the next
    // test.
    EXPECT_EQ(sql(QStringLiteral("pragma journal_mode")).rows.first().text(QStringLiteral("journal_mode")),
        QStringLiteral("wal"));
}

// It holds every login's user name and address and the account: the shipped copy, a new
// journal and a file that others were let read are the owner's alone once a program opens it.
TEST_F(ShippedDatabaseTest, OnlyTheOwnerMayReadTheFileAndItsJournal)
{
    // The mask covers only read and write bits, so execute bits never affect the comparison.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions all = ownerOnly | QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_EQ(QFile::permissions(TestProgramFolder::shippedSource() + QStringLiteral("/Brenholt.mdb")) & all, ownerOnly)
        << "the shipped copy";

    const QString file = Store::OpenLocalConnection().databaseName;
    // The file is first made readable by group and others, so the check below shows that opening
    // it narrows the rights back.
    QFile::setPermissions(file, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    Db::Session session(Store::OpenLocalConnection());
    // A write makes the journal files appear, and the session stays open until the end of the
    // test, so -wal and -shm exist when their rights are checked.
    session.run(QStringLiteral("delete from tSchedule"));
    for (const QString& path : { file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm") })
        EXPECT_EQ(QFile::permissions(path) & all, ownerOnly) << path.toStdString();
}

} // namespace
