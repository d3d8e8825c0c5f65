// The summary of an automatic submission whose directories are named by 300-character
// addresses, in the real box, offscreen: from the box's making to the first paint of its text,
// and Ctrl+C of the whole text (no selection) and of a selection of all of it. The copies
// are run at two sizes to show how they grow.
// Targets: a first paint of 200 entries under 150 ms, as before long words wrapped; copies well
// under a millisecond, growing as the text does.

#include "shell/frmMessageBox.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

#include <benchmark/benchmark.h>

namespace {

// `count` entries, each naming a directory by an address of 300 characters that holds no place
// where a line may break.
QString summary(int count)
{
    QStringList lines { QStringLiteral("The article was submitted to 0 of %1 directories.").arg(count) };
    for (int k = 0; k < count; ++k) {
        QString address = QStringLiteral("www.directory%1.").arg(k);
        while (address.size() < 300)
            address += QStringLiteral("articlesaboutgardeningandhomegrowing.");
        address.truncate(300);
        lines.append(QStringLiteral("Not submitted to \"%1\": its page could not be reached.").arg(address));
    }
    return lines.join(QLatin1Char('\n'));
}

// Notes the first paint of the object it watches.
class PaintWatch final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
    bool painted = false;
};

void firstPaint(benchmark::State& state)
{
    const QString text = summary(int(state.range(0)));
    for (auto _ : state) {
        frmMessageBox box;
        PaintWatch watch;
        box.lblMessage->installEventFilter(&watch);
        box.setEntries(text);
        box.show();
        while (!watch.painted)
            QApplication::processEvents();
        state.PauseTiming();
        box.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(firstPaint)->Arg(200)->Unit(benchmark::kMillisecond);

// Ctrl+C in a shown box; with all of the text selected when `selected`.
void copy(benchmark::State& state, bool selected)
{
    frmMessageBox box;
    box.setEntries(summary(int(state.range(0))));
    box.show();
    QApplication::processEvents();
    if (selected)
        box.lblMessage->setSelection(0, int(box.lblMessage->text().size()));
    QAction* copyAction = nullptr;
    for (QAction* action : box.actions()) {
        if (action->shortcut() == QKeySequence::Copy)
            copyAction = action;
    }
    if (!copyAction) {
        state.SkipWithError("the box has no Copy");
        return;
    }
    for (auto _ : state)
        copyAction->trigger();
    state.counters["characters"] = double(box.lblMessage->text().size());
}
BENCHMARK_CAPTURE(copy, whole, false)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(copy, selection, true)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELLORIC_HOME", VELLORIC_PROGRAM_DIR);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
