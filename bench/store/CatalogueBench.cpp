// Bringing a local catalogue of n directories in line with a remote catalogue of n on the
// local PostgreSQL (scripts/services/postgres.sh; VELLORIC_TEST_POSTGRES and
// VELLORIC_TEST_POSTGRES_CLIENT name it): 10% of the directories changed, 5% new, 5% removed,
// one category per directory likewise. Target: under 3 s for 20,000, growing linearly.

#include "platform/Db.h"
#include "store/Catalogue.h"
#include "store/Connections.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

Db::Connection postgres(const char* variable, const QString& database)
{
    QString text = qEnvironmentVariable(variable);
    text.replace(QRegularExpression(QStringLiteral("Database=[^;]*")), QStringLiteral("Database=") + database);
    return Store::remoteConnection(text);
}

// A remote catalogue of ids 1 to n, dated after the local one.
void seedRemote(const QString& database, int n)
{
    Db::Session remote(postgres("VELLORIC_TEST_POSTGRES", database));
    remote.execute(QStringLiteral("truncate tDirectory, tbDirCategory"));
    remote.run(QStringLiteral("insert into tDirectory select id, 'Directory ' || id, 'http://d' || id || "
                              "'.example/submit', id % 11, (id * 997)::text, date '2024-01-01' + id % 365, "
                              "(id % 2), (id % 3 = 0)::int, (id % 5 = 0)::int, 1, timestamp '2026-12-01 10:00' "
                              "from generate_series(1, ?) as id"),
        { n });
    remote.run(QStringLiteral("insert into tbDirCategory select id, id, 'Category ' || id "
                              "from generate_series(1, ?) as id"),
        { n });
}

// The local catalogue: the remote's ids from n/20 + 1 on, every tenth renamed, and n/20 ids
// the remote no longer has.
void seedLocal(const QString& file, int n)
{
    Db::Connection connection;
    connection.driver = QStringLiteral("QSQLITE");
    connection.databaseName = file;
    Db::Session local(connection);
    Db::Transaction transaction(local);
    for (int id = n / 20 + 1; id <= n + n / 20; ++id) {
        const QString name
            = id % 10 == 0 ? QStringLiteral("Old name %1").arg(id) : QStringLiteral("Directory %1").arg(id);
        local.run(QStringLiteral("insert into tDirectory (intDirId, strArtDir, strDirURL, intGooglePR, strAlexaRank, "
                                 "dtAddedOn, bitHtml, bitLogin, bitAutoSubmit, dtModified) "
                                 "values (?, ?, ?, ?, ?, ?, ?, ?, ?, '2026-11-01 10:00:00')"),
            { id, name, QStringLiteral("http://d%1.example/submit").arg(id), id % 11, QString::number(id * 997),
                QDate(2024, 1, 1).addDays(id % 365).toString(Qt::ISODate), id % 2 == 1, id % 3 == 0, id % 5 == 0 });
        local.run(QStringLiteral("insert into tDirCategory values (?, ?, ?)"),
            { id, id, id % 10 == 0 ? QStringLiteral("Old") : QStringLiteral("Category %1").arg(id) });
    }
    transaction.commit();
}

void BM_SynchroniseCatalogue(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("VELLORIC_TEST_POSTGRES_CLIENT")) {
        state.SkipWithError("start PostgreSQL as scripts/test.sh does (scripts/services/postgres.sh)");
        return;
    }
    const int n = int(state.range(0));
    const QString database = QStringLiteral("catalogue_bench_%1").arg(QCoreApplication::applicationPid());
    {
        Db::Session server(postgres("VELLORIC_TEST_POSTGRES", QStringLiteral("postgres")));
        server.execute(QStringLiteral("drop database if exists %1").arg(database));
        server.execute(QStringLiteral("create database %1 template catalogue_template").arg(database));
    }
    seedRemote(database, n);
    QTemporaryDir folder;
    qputenv("VELLORIC_HOME", folder.path().toLocal8Bit());
    const QString prepared = folder.filePath(QStringLiteral("prepared.mdb"));
    const QString file = folder.filePath(QStringLiteral("Brenholt.mdb"));
    QFile::copy(QStringLiteral(SHIPPED_DATABASE), prepared);
    {
        Db::Connection connection;
        connection.driver = QStringLiteral("QSQLITE");
        connection.databaseName = prepared;
        Db::Session local(connection);
        local.run(QStringLiteral("delete from tDirCategory"));
        local.run(QStringLiteral("delete from tDirectory"));
        local.run(QStringLiteral("pragma journal_mode=delete")); // one file to copy
    }
    seedLocal(prepared, n);
    Db::Session remote(postgres("VELLORIC_TEST_POSTGRES_CLIENT", database));

    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(file);
        QFile::copy(prepared, file);
        state.ResumeTiming();
        const Store::CatalogueChanges changes = Store::synchroniseCatalogue(remote);
        if (changes.directories.inserted != n / 20 || changes.directories.removed != n / 20
            || changes.directories.updated != (n - n / 20) / 10)
            state.SkipWithError("the catalogue did not change as seeded");
    }
    state.SetComplexityN(n);
    Db::Session server(postgres("VELLORIC_TEST_POSTGRES", QStringLiteral("postgres")));
    server.execute(QStringLiteral("drop database if exists %1 with (force)").arg(database));
}
BENCHMARK(BM_SynchroniseCatalogue)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace
