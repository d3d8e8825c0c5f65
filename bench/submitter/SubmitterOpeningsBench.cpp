// How long the submitter keeps a new user waiting, clicked in the real main window (offscreen)
// over a copy of the shipped program folder that holds 58 directories with their categories,
// as a first catalogue update leaves it:
// - the first opening of the submitter, to its window shown and to its start page loaded (one
//   run: the browser engine starts once per process, so this runs first);
// - the opening of Search Directory, Auto Submit and Account Info, each from its click to the
//   dialog shown, closed again between runs.
// Target: every opening under 300 ms, or a busy cursor while it lasts.

#include "autofill/window/frmAutoSubmit.h"
#include "bench/submitter/ProgramFolderCopy.h"
#include "dialogs/AccInfo.h"
#include "dialogs/frmSearch.h"
#include "platform/Db.h"
#include "platform/Settings.h"
#include "platform/Wait.h"
#include "platform/WebBrowser.h"
#include "shell/frmMDIMain.h"
#include "store/Connections.h"
#include "submitter/frmSubmitter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// The program folder of a new user: 58 directories with their categories, as a first catalogue
// update leaves them, and two articles.
class NewUserFolder {
public:
    NewUserFolder()
    {
        // A keyring that does not answer keeps the account dialog waiting at most a second.
        QFile settings(m_folder.filePath(Settings::fileName()));
        if (settings.open(QIODevice::Append))
            settings.write("\n[General]\nKeyringWaitSeconds=1\n");
        Db::Session session(Store::OpenLocalConnection());
        session.run(QStringLiteral(
            "with recursive n(id) as (select 1 union all select id + 1 from n where id < 58) "
            "insert into tDirectory (intDirId, strArtDir, strDirURL, intGooglePR, strAlexaRank, dtAddedOn, bitHtml, "
            "bitLogin, bitAutoSubmit, bitFav) "
            "select id, 'Directory ' || id, 'http://127.0.0.1:9/d' || id, id % 11, id * 997, '2024-05-15', id % 2, "
            "id % 3 = 0, id % 2 = 0, id % 13 = 0 from n"));
        session.run(QStringLiteral(
            "with recursive n(id) as (select 1 union all select id + 1 from n where id < 232) "
            "insert into tDirCategory (intId, intDirId, strCatName) select id, id % 58 + 1, 'Category ' || id from n"));
        session.run(QStringLiteral("insert into tArticle (intArtId, strArtTitle, strArtBody) values "
                                   "(1, 'First', 'Body'), (2, 'Second', 'Body')"));
    }

private:
    ProgramFolderCopy m_folder;
};

// The main window with the submitter opened once; made by the first benchmark that needs it.
struct Program {
    Program()
    {
        main.Form_Load();
        main.show();
        QElapsedTimer opening;
        opening.start();
        QTest::mouseClick(main.imgSubmitArticles, Qt::LeftButton);
        QApplication::processEvents();
        firstOpeningShown = opening.elapsed();
        frmSubmitter& submitter = *main.submitter;
        waitWhile([&] { return submitter.browserLocation().isEmpty() || submitter.browser().Busy(); }, 30000);
        firstOpeningLoaded = opening.elapsed();
    }
    ~Program() { main.close(); }

    NewUserFolder folder;
    frmMDIMain main;
    qint64 firstOpeningShown = 0;
    qint64 firstOpeningLoaded = 0;
};

std::unique_ptr<Program> shared;

Program& program()
{
    if (!shared)
        shared = std::make_unique<Program>();
    return *shared;
}

void BM_FirstOpeningOfTheSubmitter(benchmark::State& state)
{
    for (auto _ : state)
        program();
    state.counters["shown_ms"] = double(program().firstOpeningShown);
    state.counters["start_page_ms"] = double(program().firstOpeningLoaded);
}
BENCHMARK(BM_FirstOpeningOfTheSubmitter)->Iterations(1)->Unit(benchmark::kMillisecond);

// A click on `button` that opens a modal dialog of type `Dialog`: the time until the dialog
// shows, after which it is closed.
template <class Dialog> void timeModal(benchmark::State& state, PictureButton* button)
{
    for (auto _ : state) {
        QElapsedTimer opening;
        qint64 shown = -1;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            shown = opening.elapsed();
            poll.stop();
            dialog->reject();
        });
        poll.start(1);
        opening.start();
        QTest::mouseClick(button, Qt::LeftButton);
        state.SetIterationTime(double(shown) / 1000);
    }
}

void BM_OpenAutoSubmit(benchmark::State& state)
{
    timeModal<frmAutoSubmit>(state, program().main.submitter->imgAutoSubmit);
}
BENCHMARK(BM_OpenAutoSubmit)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// A click on `button` that opens a window of type `Window` without waiting for it: the time
// until it shows and the events of its opening are handled; `close` then closes it.
template <class Window>
void timeModeless(benchmark::State& state, PictureButton* button, const std::function<void(Window&)>& close)
{
    for (auto _ : state) {
        QElapsedTimer opening;
        opening.start();
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        state.SetIterationTime(double(opening.elapsed()) / 1000);
        state.PauseTiming();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<Window*>(top); window && window->isVisible())
                close(*window);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void BM_OpenSearch(benchmark::State& state)
{
    timeModeless<frmSearch>(
        state, program().main.submitter->imgSearch, [](frmSearch& search) { emit search.Image2->clicked(); });
}
BENCHMARK(BM_OpenSearch)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_OpenAccountInfo(benchmark::State& state)
{
    timeModeless<AccInfo>(
        state, program().main.submitter->imgAccInfo, [](AccInfo& account) { emit account.imgCancel->clicked(); });
}
BENCHMARK(BM_OpenAccountInfo)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    shared.reset();
    benchmark::Shutdown();
    return 0;
}
