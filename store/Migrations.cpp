#include "store/Migrations.h"

#include "platform/ErrorLog.h"
#include "platform/Messages.h"
#include "store/DatabaseTables.h"

#include <QMutex>
#include <QRecursiveMutex>
#include <QSet>

namespace Store {

namespace {

    int fileVersion(Db::Session& session)
    {
        return int(
            session.run(QStringLiteral("pragma user_version")).rows.first().integer(QStringLiteral("user_version")));
    }

    // Migration n brings a file of version n - 1 to version n.
    void migrateTo(Db::Session& session, int version)
    {
        switch (version) {
        case 1:
            // Each scheduled directory's progress, which files made before it lack.
            session.run(QStringLiteral("create table if not exists tScheduleDir ("
                                       "intSchId integer not null references tSchedule (intId) on delete cascade, "
                                       "intDirId integer not null, strState text not null, strReason text, "
                                       "primary key (intSchId, intDirId))"));
            break;
        case 2:
            // Due times read only as the schedule window writes them (hours 00 to 12, "AM" or "PM"
            // in capitals), as the program parses them; files made before read other shapes too.
            session.run(QStringLiteral("drop view if exists vSchedule"));
            session.run(QStringLiteral(
                "create view vSchedule as select s.*, "
                "case when s.dtTime glob '[0-1][0-9]:[0-5][0-9]:[0-5][0-9] [AP]M' and substr(s.dtTime, 1, 2) <= '12' "
                "then datetime(s.dtStartDate, "
                "'+' || (cast(substr(s.dtTime, 1, 2) as integer) % 12 "
                "+ case substr(s.dtTime, 10, 2) when 'PM' then 12 else 0 end) || ' hours', "
                "'+' || cast(substr(s.dtTime, 4, 2) as integer) || ' minutes', "
                "'+' || cast(substr(s.dtTime, 7, 2) as integer) || ' seconds') "
                "end as nextSchedule from tSchedule s"));
            break;
        case 3:
            // The stored queries of this version, which migrate() puts in after every migration:
            // a file made before a query changed kept the old one.
            break;
        case 4:
            // The keys of the kept successes stored (store/SuccessRecords.h).
            session.run(QStringLiteral("create table if not exists tKeptSuccess (strKey text primary key)"));
            break;
        default:
            throw DbError(QStringLiteral("There is no change of the database to version %1.").arg(version));
        }
    }

    // Told once per file and reason while the program runs: every operation that meets the
    // file fails the same way.
    [[noreturn]] void refuse(const QString& text)
    {
        static QMutex mutex;
        static QSet<QString> told;
        bool first = false;
        {
            const QMutexLocker lock(&mutex);
            first = !told.contains(text);
            told.insert(text);
        }
        if (first) {
            continueAfterFailure([&] { ErrorLog::ExceptionHandle(0, text, QStringLiteral("Brenholt.mdb")); });
            Messages::showOk(text);
        }
        throw RefusedDatabase(text);
    }

    [[noreturn]] void refuseNewer(int version, const QString& databaseName)
    {
        refuse(QStringLiteral("The database \"%1\" was made by a newer version of the programs (its tables are of "
                              "version %2; this version knows them up to version %3), so this version does not use "
                              "it and writes nothing into it. Please use the newer version, or put back a copy of the "
                              "database made by this one.")
                   .arg(databaseName)
                   .arg(version)
                   .arg(schemaVersion));
    }

    [[noreturn]] void refuseAsDamaged(const QString& databaseName, const QString& detail)
    {
        refuse(QStringLiteral("The database \"%1\" is damaged or is no database (%2), so the programs do not use it "
                              "and write nothing into it. Please put back a copy of it that you kept, or replace it "
                              "with the Brenholt.mdb that came with the programs (an empty file of that name does as "
                              "well) to start anew, without articles or directories.")
                   .arg(databaseName, detail));
    }

    // A file whose tables were never made: one that is empty, or was cut to nothing.
    bool hasNoTables(Db::Session& session)
    {
        return session.run(QStringLiteral("select count(*) as n from sqlite_master"))
                   .rows.first()
                   .integer(QStringLiteral("n"))
            == 0;
    }

    // Reads every page's structure; a cut or overwritten file does not pass.
    void checkWhole(Db::Session& session, const QString& databaseName)
    {
        const Db::Result check = session.run(QStringLiteral("pragma quick_check"));
        const QString verdict
            = check.rows.isEmpty() ? QString() : check.rows.first().text(QStringLiteral("quick_check"));
        if (verdict != QLatin1String("ok"))
            refuseAsDamaged(databaseName, verdict.isEmpty() ? QStringLiteral("its pages cannot be read") : verdict);
    }

} // namespace

void migrate(Db::Session& session)
{
    const QString databaseName = session.databaseName();
    int version = fileVersion(session);
    if (version > schemaVersion)
        refuseNewer(version, databaseName);
    // Readers and the one writer do not wait for each other. Only once the file is known ours:
    // switching the journal rewrites the file's header.
    session.run(QStringLiteral("pragma journal_mode=wal"));
    if (version == schemaVersion)
        return;
    Db::Transaction transaction(session);
    // Read again under the write lock: the other program may have migrated it meanwhile.
    version = fileVersion(session);
    if (version > schemaVersion)
        refuseNewer(version, databaseName);
    if (hasNoTables(session)) {
        createTables(session);
    } else {
        for (int next = version + 1; next <= schemaVersion; ++next)
            migrateTo(session, next);
        // The queries go with the tables they read: a file keeps no query of an older program.
        replaceStoredQueries(session);
        session.run(QStringLiteral("pragma user_version = %1").arg(schemaVersion));
    }
    transaction.commit();
}

void migrateOnce(Db::Session& session, const QString& databaseName)
{
    // Recursive: the message of a refused file lets events run, and with them other operations.
    static QRecursiveMutex mutex;
    static QSet<QString> migrated; // file identities
    const QMutexLocker lock(&mutex);
    if (migrated.contains(session.fileIdentity()))
        return;
    try {
        checkWhole(session, databaseName);
        migrate(session);
    } catch (const RefusedDatabase&) {
        throw;
    } catch (const DbError& error) {
        refuseDamaged(error, databaseName);
        throw;
    }
    migrated.insert(session.fileIdentity());
}

void refuseDamaged(const DbError& error, const QString& databaseName)
{
    if (error.damagedFile())
        refuseAsDamaged(databaseName, error.text());
}

} // namespace Store
