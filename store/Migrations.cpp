#include "store/Migrations.h"

#include <QMutex>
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
        default:
            throw DbError(QStringLiteral("There is no change of the database to version %1.").arg(version));
        }
    }

    void refuseNewer(int version)
    {
        throw DbError(QStringLiteral("Brenholt.mdb was made by a newer version of the program (its tables are of "
                                     "version %1; this version knows them up to version %2). Please use the newer "
                                     "version, or a database of this one.")
                          .arg(version)
                          .arg(schemaVersion));
    }

} // namespace

void migrate(Db::Session& session)
{
    int version = fileVersion(session);
    if (version > schemaVersion)
        refuseNewer(version);
    if (version == schemaVersion)
        return;
    Db::Transaction transaction(session);
    // Read again under the write lock: the other program may have migrated it meanwhile.
    version = fileVersion(session);
    if (version > schemaVersion)
        refuseNewer(version);
    for (int next = version + 1; next <= schemaVersion; ++next)
        migrateTo(session, next);
    session.run(QStringLiteral("pragma user_version = %1").arg(schemaVersion));
    transaction.commit();
}

void migrateOnce(Db::Session& session, const QString& databaseName)
{
    static QMutex mutex;
    static QSet<QString> migrated;
    const QMutexLocker lock(&mutex);
    if (migrated.contains(databaseName))
        return;
    migrate(session);
    migrated.insert(databaseName);
}

} // namespace Store
