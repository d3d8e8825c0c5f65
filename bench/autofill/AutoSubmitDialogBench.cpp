// How long the Auto Submit dialog takes to open against a plain pop-up of its size: each is
// built, shown and painted, one after the other in every round, over a copy of the shipped
// program folder that holds 58 directories (29 of them offered for automatic submission) and
// 232 categories, as a first catalogue update leaves them. Offscreen:
//   build/bench/autofill/autofill_auto_submit_dialog_bench
// Target: `ratio` (Auto Submit / plain) at most 1.5.

#include "autofill/window/frmAutoSubmit.h"
#include "bench/submitter/ProgramFolderCopy.h"
#include "platform/Db.h"
#include "platform/PopupDialog.h"
#include "platform/Twips.h"
#include "store/Connections.h"

#include <QApplication>
#include <QElapsedTimer>

#include <functional>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

class Catalogue {
public:
    Catalogue()
    {
        Db::Session session(Store::OpenLocalConnection());
        session.run(QStringLiteral("with recursive n(id) as (select 1 union all select id + 1 from n where id < 58) "
                                   "insert into tDirectory (intDirId, strArtDir, strDirURL, bitAutoSubmit) "
                                   "select id, 'Directory ' || id, 'http://127.0.0.1:9/d' || id, id % 2 = 0 from n"));
        session.run(QStringLiteral(
            "with recursive n(id) as (select 1 union all select id + 1 from n where id < 232) "
            "insert into tDirCategory (intId, intDirId, strCatName) select id, id % 58 + 1, 'Category ' || id from n"));
    }

private:
    ProgramFolderCopy m_folder;
};

// Built, shown and painted: the milliseconds until the user sees it.
qint64 openedMs(const std::function<QDialog*()>& make)
{
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QDialog> dialog(make());
    dialog->show();
    dialog->repaint();
    QCoreApplication::processEvents();
    const qint64 ms = timer.nsecsElapsed() / 1000;
    dialog->close();
    return ms;
}

void BM_OpenAutoSubmitAgainstAPlainDialog(benchmark::State& state)
{
    static Catalogue catalogue;
    const frmAutoSubmit::Run run
        = [](const QList<Store::IdName>&, const std::function<void()>&) { return QList<Autofill::AutoSubmitResult>(); };
    qint64 plainUs = 0;
    qint64 autoSubmitUs = 0;
    for (auto _ : state) {
        plainUs += openedMs([] {
            auto* plain = new PopupDialog;
            plain->setFixedSize(Twips::toPixels(9390), Twips::toPixels(8325));
            plain->setTitleStrip(QStringLiteral("Auto Submit"));
            return plain;
        });
        autoSubmitUs += openedMs([&run] { return new frmAutoSubmit(QStringLiteral("1"), run); });
    }
    const double rounds = double(state.iterations());
    state.counters["plain_ms"] = double(plainUs) / 1000 / rounds;
    state.counters["auto_submit_ms"] = double(autoSubmitUs) / 1000 / rounds;
    state.counters["ratio"] = plainUs > 0 ? double(autoSubmitUs) / double(plainUs) : 0;
}
BENCHMARK(BM_OpenAutoSubmitAgainstAPlainDialog)->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
