// 10,000 bound inserts on one connection in one transaction. Target: under 200 ms.

#include "platform/Db.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Only the inserts and the commit are timed: the delete runs with timing paused, and it empties
// the table so the next iteration's ids 1 to 10,000 do not clash with the primary key.
void BM_InsertsInOneTransaction(benchmark::State& state)
{
    QTemporaryDir dir;
    Db::Connection file;
    file.driver = QStringLiteral("QSQLITE");
    file.databaseName = dir.filePath(QStringLiteral("bench.sqlite"));
    QFile(file.databaseName).open(QIODevice::WriteOnly);
    Db::Session session(file);
    session.run(QStringLiteral("create table t (id integer primary key, name text, url text, rank integer, "
                               "flag boolean, added date)"));
    const QString insert = QStringLiteral("insert into t values (?, ?, ?, ?, ?, ?)");
    for (auto _ : state) {
        Db::Transaction transaction(session);
        for (int id = 1; id <= 10000; ++id)
            session.run(insert,
                { id, QStringLiteral("Directory %1").arg(id), QStringLiteral("http://d%1.example/submit").arg(id),
                    id % 11, id % 2 == 0, QStringLiteral("2026-12-01") });
        transaction.commit();
        state.PauseTiming();
        session.run(QStringLiteral("delete from t"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertsInOneTransaction)->Unit(benchmark::kMillisecond);

} // namespace
