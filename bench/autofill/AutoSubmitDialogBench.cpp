// How long the Auto Submit dialog takes to open against a plain pop-up of its size with the
// same rows made without the database (what the reading adds): each is built, shown and
// painted, one after the other in every round, over a copy of the shipped
// program folder that holds 58 directories (29 of them offered for automatic submission) and
// 232 categories, as a first catalogue update leaves them. Offscreen:
//   build/bench/autofill/autofill_auto_submit_dialog_bench
// Target: `ratio` (Auto Submit / plain) no worse than the previous release's, which read a
// connection per directory and took 15 times here. `reads_ms` is the dialog's reading (one
// connection), `per_directory_ms` the categories read a connection per directory, as before;
// they are timed apart, so that neither leaves the caches cold for one of the dialogs.

#include "autofill/window/frmAutoSubmit.h"
#include "bench/submitter/ProgramFolderCopy.h"
#include "platform/Db.h"
#include "platform/PopupDialog.h"
#include "platform/Twips.h"
#include "store/Class1.h"
#include "store/Connections.h"
#include "store/Shared.h"
#include "store/StoredQuery.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>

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

// Made once, for both benchmarks: the catalogue's program folder is the process's.
void catalogue()
{
    static Catalogue made;
}

// The plain dialog: a pop-up of the same size with the same rows (a tick box, a name and a
// list of four categories for each of the 29 offered directories), made without the database.
QDialog* plainDialog()
{
    auto* plain = new PopupDialog;
    plain->setFixedSize(Twips::toPixels(9390), Twips::toPixels(8325));
    plain->setTitleStrip(QStringLiteral("Auto Submit"));
    auto* frame = Twips::place(new QFrame(plain), "sFrame1", 450, 1320, 8355, 5045);
    for (int row = 1; row <= 29; ++row) {
        const int top = 100 + 400 * (row - 1);
        Twips::place(new QCheckBox(frame), 250, top, 230, 195);
        Twips::place(new QLabel(QStringLiteral("Directory %1").arg(row * 2), frame), 720, top, 3735, 255);
        auto* categories = Twips::place(new QComboBox(frame), 4560, top, 3035, 315);
        for (int category = 1; category <= 4; ++category)
            categories->addItem(QStringLiteral("Category %1").arg(row * 4 + category));
    }
    return plain;
}

// Built, shown and painted: the microseconds until the user sees it.
qint64 openedUs(const std::function<QDialog*()>& make)
{
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QDialog> dialog(make());
    dialog->show();
    dialog->repaint();
    QCoreApplication::processEvents();
    const qint64 us = timer.nsecsElapsed() / 1000;
    dialog->close();
    return us;
}

// The two dialogs one after the other, the first of them changing every round, so that neither
// is always the one that meets the caches cold.
void BM_OpenAutoSubmitAgainstAPlainDialog(benchmark::State& state)
{
    catalogue();
    const frmAutoSubmit::Run run
        = [](const QList<Store::IdName>&, const std::function<void()>&) { return QList<Autofill::AutoSubmitResult>(); };
    const auto autoSubmit = [&run] { return new frmAutoSubmit(Store::ArticleId(1), run); };
    qint64 plainUs = 0;
    qint64 autoSubmitUs = 0;
    bool plainFirst = true;
    for (auto _ : state) {
        if (plainFirst)
            plainUs += openedUs(plainDialog);
        autoSubmitUs += openedUs(autoSubmit);
        if (!plainFirst)
            plainUs += openedUs(plainDialog);
        plainFirst = !plainFirst;
    }
    const double rounds = double(state.iterations());
    state.counters["plain_ms"] = double(plainUs) / 1000 / rounds;
    state.counters["auto_submit_ms"] = double(autoSubmitUs) / 1000 / rounds;
    state.counters["ratio"] = plainUs > 0 ? double(autoSubmitUs) / double(plainUs) : 0;
}

// What the dialog reads, on its one connection, against the categories read a connection per
// directory, as before.
void BM_AutoSubmitReads(benchmark::State& state)
{
    catalogue();
    qint64 readsUs = 0;
    qint64 perDirectoryUs = 0;
    for (auto _ : state) {
        QElapsedTimer reads;
        reads.start();
        QList<Store::DirectoryId> ids;
        {
            Store::LocalBatch batch;
            for (const Store::IdName& directory : Store::objShared().GetAutoDir(false))
                ids.append(directory.id);
            Store::objShared().GetCatNames(ids);
            Store::objShared().GetDirAddresses(ids);
        }
        readsUs += reads.nsecsElapsed() / 1000;
        reads.restart();
        for (const Store::DirectoryId id : std::as_const(ids))
            Store::objShared().GetCatNames({ id });
        perDirectoryUs += reads.nsecsElapsed() / 1000;
    }
    const double rounds = double(state.iterations());
    state.counters["reads_ms"] = double(readsUs) / 1000 / rounds;
    state.counters["per_directory_ms"] = double(perDirectoryUs) / 1000 / rounds;
}
BENCHMARK(BM_AutoSubmitReads)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAutoSubmitAgainstAPlainDialog)->Iterations(200)->Unit(benchmark::kMillisecond);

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
