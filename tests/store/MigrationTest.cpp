// The local file's tables carry their version: an older file is brought up to this program's
// at its first opening, keeping what it holds; a file of a newer program is refused and kept.

#include "platform/ErrorLog.h"
#include "store/Migrations.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

namespace {

class MigrationTest : public StoreTest {
protected:
    // What a file holds besides its rows: its tables, views and indexes (their SQL without
    // blanks or case, which a migration writes otherwise than the schema), its stored queries
    // and its version. `readOnly`: a file that must not be touched.
    struct Layout {
        QMap<QString, QString> objects;
        QMap<QString, QString> queries;
        int version = -1;
    };
    static Layout layoutOf(const QString& file, bool readOnly = false)
    {
        QTemporaryDir copy;
        QString path = file;
        if (readOnly) {
            path = copy.filePath(QStringLiteral("copy.mdb"));
            QFile::copy(file, path);
        }
        Db::Connection connection = Store::OpenLocalConnection();
        connection.databaseName = path;
        Db::Session session(connection);
        Layout layout;
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        for (const Db::Row& row : session
                                      .run(QStringLiteral("select type, name, sql from sqlite_master "
                                                          "where name not like 'sqlite_%'"))
                                      .rows) {
            layout.objects.insert(
                row.text(QStringLiteral("type")) + QLatin1Char(' ') + row.text(QStringLiteral("name")),
                row.text(QStringLiteral("sql")).toLower().remove(blanks).remove(QStringLiteral("ifnotexists")));
        }
        for (const Db::Row& row : session.run(QStringLiteral("select strName, strSql from tStoredQuery")).rows)
            layout.queries.insert(row.text(QStringLiteral("strName")), row.text(QStringLiteral("strSql")));
        layout.version = int(
            session.run(QStringLiteral("pragma user_version")).rows.first().integer(QStringLiteral("user_version")));
        return layout;
    }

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
        EXPECT_EQ(schedule.nextSchedule,
            schedule.id == Store::ScheduleId(7) ? QString() : QStringLiteral("2026-12-20 21:30:00"))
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

// A file of the oldest layout (before the run progress and the schedule view of the window's
// reading, with a stored query as it was then and one query it never had) comes out of the
// migration with the tables, views and stored queries of a freshly made file.
TEST_F(MigrationTest, AMigratedFileHasTheTablesAndStoredQueriesOfAFreshOne)
{
    TestProgramFolder fresh { { QStringLiteral("Brenholt.mdb") } };
    const Layout freshLayout = layoutOf(fresh.filePath(QStringLiteral("Brenholt.mdb")));
    sql(QStringLiteral("drop table tScheduleDir"));
    sql(QStringLiteral("drop view vSchedule"));
    sql(QStringLiteral("create view vSchedule as select s.*, null as nextSchedule from tSchedule s"));
    sql(QStringLiteral("update tStoredQuery set strSql = 'update tDirectory set strUName = ?, strPwdKey = ? "
                       "where bitLogin = 1' where strName = 'proc_EditPwdAll'"));
    sql(QStringLiteral("delete from tStoredQuery where strName = 'proc_GetSchArtId'"));
    sql(QStringLiteral("pragma user_version = 0"));

    Class1().GetSchDetails();

    const Layout migrated = layoutOf(Store::OpenLocalConnection().databaseName);
    EXPECT_EQ(migrated.objects, freshLayout.objects);
    EXPECT_EQ(migrated.queries, freshLayout.queries);
    EXPECT_EQ(migrated.version, Store::schemaVersion);
    EXPECT_EQ(freshLayout.version, Store::schemaVersion);
}

// A file of the current version whose queries an older program left behind (migrated before
// the queries went with the migration) gets them too: its version is an older one.
TEST_F(MigrationTest, AFileOfTheLastVersionGetsTheQueriesOfThisOne)
{
    sql(QStringLiteral("update tStoredQuery set strSql = 'update tDirectory set strUName = ?, strPwdKey = ? "
                       "where bitLogin = 1' where strName = 'proc_EditPwdAll'"));
    sql(QStringLiteral("pragma user_version = %1").arg(Store::schemaVersion - 1));
    addDirectory({ 1, QStringLiteral("No login form"), QStringLiteral("https://one.example/"), {}, {}, {}, {}, 0 });

    Store::DirectoryLogin forAll;
    forAll.strUName = QStringLiteral("me");
    Class1().Edit_UpwdAll(forAll);

    EXPECT_EQ(scalar(QStringLiteral("select strUName as v from tDirectory where intDirId = 1")).toString(),
        QStringLiteral("me"))
        << "the login for all reaches every directory";
}

// A file put in the place of one already in use, as a copy kept from before and put back, is
// another file: at its first operation it is brought up to this program's version and made
// the owner's alone, as the first one was.
TEST_F(MigrationTest, AFilePutInThePlaceOfAUsedOneIsMigratedAndMadePrivate)
{
    EXPECT_TRUE(Class1().GetSchDetails().isEmpty());
    const QString file = Store::OpenLocalConnection().databaseName;
    sql(QStringLiteral("drop table tScheduleDir"));
    sql(QStringLiteral("pragma user_version = 0"));
    const QString kept = file + QStringLiteral(".kept");
    ASSERT_TRUE(QFile::copy(file, kept));
    QFile::setPermissions(
        kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(kept, file));

    EXPECT_TRUE(Class1().GetSchDetails().isEmpty());

    EXPECT_TRUE(hasProgressTable());
    EXPECT_EQ(fileVersion(), Store::schemaVersion);
    EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

// An empty file (made by hand, or cut to nothing) becomes a real database at the first
// operation: every table and query, the account row, this program's version.
TEST_F(MigrationTest, AnEmptyFileBecomesARealDatabase)
{
    const QString file = Store::OpenLocalConnection().databaseName;
    for (const char* journal : { "", "-wal", "-shm" })
        QFile::remove(file + QLatin1String(journal));
    QFile(file).open(QIODevice::WriteOnly);

    EXPECT_TRUE(Class1().GetSchDetails().isEmpty());
    const qint64 article = addArticle(QStringLiteral("First"));

    EXPECT_GT(article, 0);
    EXPECT_EQ(fileVersion(), Store::schemaVersion);
    EXPECT_TRUE(hasProgressTable());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) as v from tAccount")).toInt(), 1);
    EXPECT_EQ(layoutOf(file).queries,
        layoutOf(TestProgramFolder::shippedSource() + QStringLiteral("/Brenholt.mdb"), true).queries);
}

// A newer file and a damaged one (cut, overwritten, a text file) are refused at every
// operation, left byte for byte as they were, and told once: one message naming the file,
// what is wrong and what to do, and one entry in the error log.
TEST_F(MigrationTest, ARefusedFileIsNeverWrittenAndToldOnce)
{
    const QByteArray shipped = folder.read(QStringLiteral("Brenholt.mdb"));
    struct Case {
        const char* name;
        std::function<QByteArray()> content;
        const char* told;
    };
    const Case cases[] = {
        { "made by a newer program",
            [&] {
                QByteArray newer = shipped;
                newer[63] = char(Store::schemaVersion + 1); // the header's user version, big-endian at 60
                return newer;
            },
            "was made by a newer version of the programs" },
        { "made by a newer program, with a rollback journal",
            [&] {
                QByteArray newer = shipped;
                newer[18] = 1; // the header's write and read versions: 1 a rollback journal, 2 write-ahead
                newer[19] = 1;
                newer[63] = char(Store::schemaVersion + 1);
                return newer;
            },
            "was made by a newer version of the programs" },
        { "cut", [&] { return shipped.left(shipped.size() / 2); }, "is damaged or is no database" },
        { "overwritten", [&] { return shipped.left(4096) + QByteArray(shipped.size() - 4096, 'x'); },
            "is damaged or is no database" },
        { "a text file", [] { return QByteArray("Notes kept in the wrong file.\n").repeated(300); },
            "is damaged or is no database" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgramFolder own;
        ScriptedMessages messages;
        const QByteArray content = c.content();
        own.write(QStringLiteral("Brenholt.mdb"), content);
        const QString path = own.filePath(QStringLiteral("Brenholt.mdb"));

        for (int operation = 0; operation < 3; ++operation) {
            EXPECT_THROW(Class1().GetSchDetails(), Store::RefusedDatabase);
            EXPECT_THROW(Class1().GetHistory(), Store::RefusedDatabase);
        }

        EXPECT_EQ(own.read(QStringLiteral("Brenholt.mdb")), content) << "nothing is written into it";
        ASSERT_EQ(messages.shown.size(), 1) << messages.shown.join(QStringLiteral("\n")).toStdString();
        EXPECT_TRUE(messages.shown.first().contains(QStringLiteral("\"%1\"").arg(path)));
        EXPECT_TRUE(messages.shown.first().contains(QString::fromLatin1(c.told)));
        EXPECT_TRUE(messages.shown.first().contains(QStringLiteral("Please ")));
        EXPECT_EQ(QString::fromUtf8(own.read(ErrorLog::fileName())).count(path), 1);
    }
}

} // namespace
