// What the embedded browser costs before the user needs it, driven through the real main
// window (offscreen) in a copy of the shipped program folder:
// - the memory of Velloric and its browser processes at idle after the start-up, and again
//   once the submitter has been opened and its start page has loaded, with the time that first
//   opening took (one run: the browser engine cannot be stopped again within a process, so
//   this runs first);
// - the time of the main window's load, the program's start-up.
// Targets: no browser process before the submitter opens; the start-up no slower than 0.5 s.

#include "bench/submitter/ProgramFolderCopy.h"
#include "platform/Wait.h"
#include "platform/WebBrowser.h"
#include "shell/frmMDIMain.h"
#include "submitter/frmSubmitter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

// The value of a "Name:   1234 kB" line of /proc/<pid>/status, in kB; 0 when missing.
qint64 statusKb(qint64 pid, const char* name)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(qstrlen(name)).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

qint64 parentOf(qint64 pid)
{
    return statusKb(pid, "PPid:");
}

// Resident memory, in MB, of this process alone and with every process it started.
struct Memory {
    double own = 0;
    double withChildren = 0;
    int processes = 0;
};

Memory measureMemory()
{
    const qint64 self = QCoreApplication::applicationPid();
    QList<qint64> tree { self };
    // Processes start later than their parents, so one pass in pid order finds most of a tree;
    // repeating until nothing is added finds the rest.
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (bool added = true; added;) {
        added = false;
        for (const QString& entry : entries) {
            bool number = false;
            const qint64 pid = entry.toLongLong(&number);
            if (number && !tree.contains(pid) && tree.contains(parentOf(pid))) {
                tree.append(pid);
                added = true;
            }
        }
    }
    Memory memory;
    memory.own = statusKb(self, "VmRSS:") / 1024.0;
    for (qint64 pid : tree)
        memory.withChildren += statusKb(pid, "VmRSS:") / 1024.0;
    memory.processes = int(tree.size());
    return memory;
}

// The memory once the program has sat idle, handling events, for a few seconds.
Memory memoryAtIdle()
{
    waitWhile([] { return true; }, 3000);
    return measureMemory();
}

void report(benchmark::State& state, const std::string& when, const Memory& memory)
{
    state.counters[when + "_MB"] = memory.withChildren;
    state.counters[when + "_own_MB"] = memory.own;
    state.counters[when + "_processes"] = memory.processes;
}

void BM_MemoryAtIdleBeforeAndAfterTheSubmitterOpens(benchmark::State& state)
{
    ProgramFolderCopy folder;
    frmMDIMain main;
    for (auto _ : state) {
        main.Form_Load();
        main.show();
        report(state, "idle", memoryAtIdle());

        QElapsedTimer opening;
        opening.start();
        main.showSubmitter(false);
        frmSubmitter& submitter = *main.submitter;
        waitWhile([&] { return submitter.browserLocation().isEmpty() || submitter.browser().Busy(); }, 30000);
        state.counters["first_open_to_start_page_s"] = double(opening.elapsed()) / 1000;
        report(state, "opened", memoryAtIdle());
    }
    main.close();
}
BENCHMARK(BM_MemoryAtIdleBeforeAndAfterTheSubmitterOpens)->Iterations(1)->Unit(benchmark::kSecond);

void BM_StartUp(benchmark::State& state)
{
    ProgramFolderCopy folder;
    for (auto _ : state) {
        frmMDIMain main;
        main.Form_Load();
        state.PauseTiming();
        main.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUp)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
