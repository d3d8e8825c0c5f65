// The memory Trevalle holds, with its helper processes: fresh (started, before its first run),
// at the peak of a run of one due schedule against a loopback directory site, and after the
// run; and the run's time, from the fresh figure to the schedule marked run (the first pass
// comes 1.5 s after the fresh figure; the rest starts the run's browser, loads, fills and
// sends the page). Target: after a run it is back at its fresh figure, with no helper process
// left.
// Another build's executable can be measured by naming it in TREVALLE_EXECUTABLE.

#include "platform/Db.h"
#include "platform/Wait.h"
#include "store/Connections.h"
#include "tests/support/ProcessTree.h"
#include "tests/support/TestServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const char* const articleForm = R"(<html><body><form name="submitarticle" action="/post" method="post">
<input name="title"><textarea name="body"></textarea><input type="submit" name="submit" value="Submit">
</form></body></html>)";

QVariant scalar(const QString& statement)
{
    Db::Session session(Store::OpenLocalConnection());
    const Db::Result result = session.run(statement, {});
    return result.rows.isEmpty() ? QVariant() : result.rows.first().value(QStringLiteral("v"));
}

// One directory and a schedule for it that is due once Trevalle's clock starts.
void addDueSchedule(const QString& directoryUrl)
{
    Db::Session session(Store::OpenLocalConnection());
    session.run(QStringLiteral("insert into tDirectory (intDirId, strArtDir, strDirURL) values (1, 'One', ?)"),
        { directoryUrl });
    session.run(QStringLiteral("insert into tArticle (strArtTitle, strArtBody) values ('Gardening', 'Dig.')"), {});
    session.run(QStringLiteral("insert into tSchedule (intArtId, strDirId, dtStartDate, dtTime, bitArtDone) "
                               "select max(intArtId), '1', '2026-12-20', '09:00:00 AM', 0 from tArticle"),
        {});
}

double mib(qint64 kib)
{
    return double(kib) / 1024.0;
}

void BM_TrevalleMemory(benchmark::State& state)
{
    QTemporaryDir folder;
    QFile::copy(QStringLiteral(SHIPPED_DATABASE), folder.filePath(QStringLiteral("Brenholt.mdb")));
    QFile::copy(QStringLiteral(START_PAGE), folder.filePath(QStringLiteral("start.html")));
    qputenv("VELLORIC_HOME", folder.path().toLocal8Bit());
    QTemporaryDir runtime;
    TestServer site;
    site.routes.Get("/submit",
        [](const httplib::Request&, httplib::Response& response) { response.set_content(articleForm, "text/html"); });
    site.routes.Post("/post", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(
            "<html><body><ul><li>Your article has been submitted</li></ul></body></html>", "text/html");
    });
    site.start();
    addDueSchedule(site.url(QStringLiteral("/submit")));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("VELLORIC_HOME"), folder.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox --disable-gpu"));
    // The first pass comes after the fresh figure is taken.
    environment.insert(QStringLiteral("TREVALLE_TICK_MS"), QStringLiteral("4000"));
    environment.insert(QStringLiteral("TREVALLE_NOW"), QStringLiteral("2026-12-20T09:30:00"));
    const QString executable
        = environment.value(QStringLiteral("TREVALLE_EXECUTABLE"), QStringLiteral(TREVALLE_EXECUTABLE));

    for (auto _ : state) {
        QProcess trevalle;
        trevalle.setProcessEnvironment(environment);
        trevalle.setProcessChannelMode(QProcess::ForwardedChannels);
        trevalle.start(executable, {});
        if (!trevalle.waitForStarted(10000)) {
            state.SkipWithError("Trevalle did not start");
            return;
        }
        const qint64 pid = trevalle.processId();
        waitWhile([] { return true; }, 2500);
        const qint64 fresh = ProcessTree::treeResidentKib(pid);

        qint64 peak = fresh;
        QElapsedTimer run;
        run.start();
        const bool ran = waitWhile(
            [&] {
                peak = qMax(peak, ProcessTree::treeResidentKib(pid));
                return scalar(QStringLiteral("select bitArtDone as v from tSchedule")).toInt() == 0;
            },
            120000)
                             .idle;
        state.counters["run_s"] = double(run.elapsed()) / 1000.0;
        // What a run leaves behind has a few seconds to go.
        waitWhile([&] { return !ProcessTree::descendants(pid).isEmpty(); }, 10000);
        waitWhile([] { return true; }, 2000);
        state.counters["fresh_MiB"] = mib(fresh);
        state.counters["run_peak_MiB"] = mib(peak);
        state.counters["after_run_MiB"] = mib(ProcessTree::treeResidentKib(pid));
        state.counters["helpers_after_run"] = double(ProcessTree::descendants(pid).size());
        trevalle.kill();
        trevalle.waitForFinished(10000);
        if (!ran)
            state.SkipWithError("the schedule did not run");
    }
}
BENCHMARK(BM_TrevalleMemory)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
