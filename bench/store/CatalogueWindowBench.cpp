// Clicking Update Database and Report Broken Link in the real progress dialogs, offscreen,
// against a remote catalogue on the local PostgreSQL (scripts/services/postgres.sh) reached
// through a loopback maker's site, until the dialog shows its end. Targets: the update of 60
// directories and the report each under 5 s; the update of 20,000 in about the time of its
// work (BM_SynchroniseCatalogue).

#include "bench/store/PostgresStarted.h"
#include "dialogs/frmReportMessage.h"
#include "dialogs/frmUpdateDB.h"
#include "platform/Db.h"
#include "store/Connections.h"
#include "store/Shared.h"
#include "tests/catalogue/RemoteCatalogue.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

void localStatement(const QString& sql)
{
    Db::Session(Store::OpenLocalConnection()).run(sql);
}

// Ends the benchmark when a click showed a message: the run did not do its work.
void skipWithMessages(benchmark::State& state, const ScriptedMessages& messages)
{
    static std::string shown; // the benchmark keeps the text's address
    shown = messages.shown.join(QLatin1Char('\n')).toStdString();
    state.SkipWithError(shown.c_str());
}

// Closes every progress dialog a click left open.
void closeDialogs()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<Dialogs::RemoteDialog*>(widget) && widget->isVisible())
            widget->close();
    }
    QApplication::processEvents();
}

// The remote catalogue holds n directories dated after the local ones; each click finds an
// empty local catalogue, so it takes all n over.
void BM_UpdateDatabaseClick(benchmark::State& state)
{
    const int n = int(state.range(0));
    RemoteCatalogue remote;
    remote.clear();
    remote.owner().run(QStringLiteral("insert into tDirectory select id, 'Directory ' || id, 'http://d' || id || "
                                      "'.example/submit', id % 11, (id * 997)::text, date '2024-01-01' + id % 365, "
                                      "1, 0, 1, 1, timestamp '2026-12-01 10:00' from generate_series(1, ?) as id"),
        { n });
    MakerSite site;
    site.connectString = [&remote] { return remote.clientString().toStdString(); };
    ScriptedMessages messages;
    QWidget mainWindow;
    auto* submitter = new QWidget(&mainWindow);

    for (auto _ : state) {
        state.PauseTiming();
        localStatement(QStringLiteral("delete from tDirCategory"));
        localStatement(QStringLiteral("delete from tDirectory"));
        state.ResumeTiming();
        frmUpdateDB::imgUpdateDB_Click(submitter, &mainWindow, [] {});
        state.PauseTiming();
        closeDialogs();
        if (!messages.shown.isEmpty())
            skipWithMessages(state, messages);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UpdateDatabaseClick)->Arg(60)->Arg(20000)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_ReportBrokenLinkClick(benchmark::State& state)
{
    RemoteCatalogue remote;
    remote.clear();
    MakerSite site;
    site.connectString = [&remote] { return remote.clientString().toStdString(); };
    localStatement(QStringLiteral("delete from tDirectory"));
    localStatement(QStringLiteral("insert into tDirectory (intDirId, strArtDir, strDirURL) values "
                                  "(3, 'Broken', 'http://broken.example/')"));
    ScriptedMessages messages;
    QWidget mainWindow;
    auto* submitter = new QWidget(&mainWindow);

    for (auto _ : state) {
        frmReportMessage::imgReportLink_Click(submitter, &mainWindow, 1, Store::DirectoryId(3));
        state.PauseTiming();
        closeDialogs();
        if (!messages.shown.isEmpty())
            skipWithMessages(state, messages);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReportBrokenLinkClick)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELLORIC_PROGRAM_SOURCE", SHIPPED_DIR); // the shipped files each program folder copies
    QApplication app(argc, argv);
    if (!postgresStarted("store_catalogue_window_bench"))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
