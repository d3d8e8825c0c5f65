// Builds the shipped "Brenholt.mdb" from the tables and stored queries the store carries
// (data/database/): a broken query fails the build.
//   make_database <output file>

#include "platform/Db.h"
#include "platform/ProgramFolder.h"
#include "store/Migrations.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

void build(const QString& output)
{
    // Removing SQLite's write-ahead log and shared-memory files too keeps a stale journal from
    // being replayed into the new database.
    QFile::remove(output);
    QFile::remove(output + QStringLiteral("-wal"));
    QFile::remove(output + QStringLiteral("-shm"));
    // The file is created here with ProgramFolder::privateMode before SQLite opens it.
    QFile created(output);
    if (!created.open(QIODevice::WriteOnly, ProgramFolder::privateMode))
        throw DbError(QStringLiteral("cannot create %1").arg(output));
    created.close();

    Db::Connection connection;
    connection.driver = QStringLiteral("QSQLITE");
    connection.databaseName = output;
    Db::Session session(connection);
    // A broken stored query throws DbError, which main reports.
    Store::migrate(session);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name is argument 0, so exactly one output path is expected.
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: make_database <output file>\n");
        return 2;
    }
    try {
        build(args.at(1));
    } catch (const DbError& error) {
        std::fprintf(stderr, "make_database: %s\n", error.what());
        // Deletes the partial database so no broken file is shipped.
        QFile::remove(args.at(1));
        return 1;
    }
    return 0;
}
