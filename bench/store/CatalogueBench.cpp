// Bringing a local catalogue of n directories in line with a remote catalogue of n on the
// tests' PostgreSQL (scripts/services/postgres.sh; run it as scripts/bench.sh does), reached
// with the tests' settings: 10% of the directories changed, 5% new, 5% removed, their
// categories likewise. Targets: under 3 s for 20,000 directories of one category each, growing
// linearly; 200,000 directories of three categories each at a peak of at most 340 MB.

#include "bench/store/PostgresStarted.h"
#include "platform/Db.h"
#include "store/Catalogue.h"
#include "tests/catalogue/RemoteCatalogue.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

// A remote catalogue of ids 1 to n, dated after the local one, with `perDirectory` categories
// to a directory.
void seedRemote(const RemoteCatalogue& remote, int n, int perDirectory)
{
    Db::Session owner = remote.owner();
    owner.run(QStringLiteral("insert into tDirectory select id, 'Directory ' || id, 'http://d' || id || "
                             "'.example/submit', id % 11, (id * 997)::text, date '2024-01-01' + id % 365, "
                             "(id % 2), (id % 3 = 0)::int, (id % 5 = 0)::int, 1, timestamp '2026-12-01 10:00' "
                             "from generate_series(1, ?) as id"),
        { n });
    owner.run(QStringLiteral("insert into tbDirCategory select id, (id - 1) / ? + 1, 'Category ' || id "
                             "from generate_series(1, ?) as id"),
        { perDirectory, n * perDirectory });
}

// The local catalogue: the remote's ids from n/20 + 1 on, every tenth renamed, and n/20 ids
// the remote no longer has; their categories likewise.
void seedLocal(Db::Session& local, int n, int perDirectory)
{
    Db::Transaction transaction(local);
    local.run(QStringLiteral("delete from tDirCategory"));
    local.run(QStringLiteral("delete from tDirectory"));
    local.run(
        QStringLiteral("with recursive n(id) as (select ? union all select id + 1 from n where id < ?) "
                       "insert into tDirectory (intDirId, strArtDir, strDirURL, intGooglePR, strAlexaRank, dtAddedOn, "
                       "bitHtml, bitLogin, bitAutoSubmit, dtModified) "
                       "select id, case when id % 10 = 0 then 'Old name ' || id else 'Directory ' || id end, "
                       "'http://d' || id || '.example/submit', id % 11, cast(id * 997 as text), "
                       "date('2024-01-01', '+' || (id % 365) || ' days'), id % 2, id % 3 = 0, id % 5 = 0, "
                       "'2026-11-01 10:00:00' from n"),
        { n / 20 + 1, n + n / 20 });
    local.run(QStringLiteral("with recursive n(id) as (select ? union all select id + 1 from n where id < ?) "
                             "insert into tDirCategory (intId, intDirId, strCatName) "
                             "select id, (id - 1) / ? + 1, case when id % 10 = 0 then 'Old' else 'Category ' || id end "
                             "from n"),
        { (n / 20) * perDirectory + 1, (n + n / 20) * perDirectory, perDirectory });
    transaction.commit();
    local.run(QStringLiteral("pragma journal_mode=delete")); // one file to copy
}

// The process's peak resident memory since the last reset, in MiB.
double peakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void synchronise(benchmark::State& state, int perDirectory)
{
    qputenv("VELLORIC_PROGRAM_SOURCE", SHIPPED_DIR); // the shipped files the program folder copies
    const int n = int(state.range(0));
    RemoteCatalogue remote;
    remote.clear();
    seedRemote(remote, n, perDirectory);
    MakerSite site; // a program folder with the shipped database and the tests' settings
    ConnectionSwitch online;
    const QString file = site.folder.filePath(QStringLiteral("Brenholt.mdb"));
    const QString prepared = site.folder.filePath(QStringLiteral("prepared.mdb"));
    {
        Db::Connection connection;
        connection.driver = QStringLiteral("QSQLITE");
        connection.databaseName = file;
        Db::Session local(connection);
        seedLocal(local, n, perDirectory);
    }
    QFile::copy(file, prepared);
    Db::Session client(remote.client());

    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(file);
        QFile::copy(prepared, file);
        resetPeak();
        state.ResumeTiming();
        const Store::CatalogueChanges changes = Store::synchroniseCatalogue(client);
        state.PauseTiming();
        peak = std::max(peak, peakMiB());
        if (changes.directories.inserted != n / 20 || changes.directories.removed != n / 20
            || changes.directories.updated != (n - n / 20) / 10)
            state.SkipWithError("the catalogue did not change as seeded");
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    state.counters["peak_MiB"] = peak;
}

void BM_SynchroniseCatalogue(benchmark::State& state)
{
    synchronise(state, 1);
}
BENCHMARK(BM_SynchroniseCatalogue)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// The catalogue of the maker's largest customers.
void BM_SynchroniseLargeCatalogue(benchmark::State& state)
{
    synchronise(state, 3);
}
BENCHMARK(BM_SynchroniseLargeCatalogue)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!postgresStarted("store_catalogue_bench"))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
