// The submitter window's directory list with 5,000 directories, driven in the real window
// (offscreen), its browser already at the home page: refilling it for the chosen article,
// sorting it by a header picture, and what the directory editor's Done runs (the store of a
// directory's notes and the list's refresh).
// Targets: under 300 ms per fill, under 50 ms per sort, under 400 ms per editor save.

#include "platform/Db.h"
#include "platform/WebBrowser.h"
#include "store/Class1.h"
#include "store/Connections.h"
#include "submitter/frmSubmitter.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void seed()
{
    Db::Session session(Store::OpenLocalConnection());
    session.run(QStringLiteral(
        "with recursive n(id) as (select 1 union all select id + 1 from n where id < 5000) "
        "insert into tDirectory (intDirId, strArtDir, strDirURL, intGooglePR, strAlexaRank, dtAddedOn, bitHtml, "
        "bitLogin, bitAutoSubmit, strUserNotes, bitFav) "
        "select id, 'Directory ' || (id * 7919 % 5000), 'http://d' || id || '.example/submit', id % 11, id * 997, "
        "'2024-0' || (id % 9 + 1) || '-15', id % 2, id % 3 = 0, id % 5 = 0, "
        "case when id % 7 = 0 then 'a note' end, id % 13 = 0 from n"));
    session.run(QStringLiteral("insert into tArticle (intArtId, strArtTitle) values (1, 'First'), (2, 'Second')"));
    session.run(QStringLiteral(
        "insert into tReference select 1, intDirId, '2026-12-01' from tDirectory where intDirId % 4 = 0"));
}

struct Window {
    Window()
    {
        QFile::copy(QStringLiteral(SHIPPED_DATABASE), folder.filePath(QStringLiteral("Brenholt.mdb")));
        QFile::copy(QStringLiteral(START_PAGE), folder.filePath(QStringLiteral("start.html")));
        qputenv("VELLORIC_HOME", folder.path().toLocal8Bit());
        seed();
        submitter.Form_Load();
        submitter.show();
        // The browser starts with the first showing; its start is no part of a refill.
        if (!submitter.browser().waitWhileBusy(120000))
            qFatal("the browser did not reach its home page");
    }
    QTemporaryDir folder;
    frmSubmitter submitter;
};

// Made on first use; it goes before the application does.
std::unique_ptr<Window> shared;

Window& window()
{
    if (!shared)
        shared = std::make_unique<Window>();
    return *shared;
}

void BM_RefillForTheChosenArticle(benchmark::State& state)
{
    frmSubmitter& submitter = window().submitter;
    int article = 0;
    for (auto _ : state) {
        submitter.selectArticle(Store::ArticleId(article++ % 2 + 1));
        submitter.Combo1_Click();
        QApplication::processEvents();
    }
    state.counters["rows"] = submitter.directoryList().count();
}
BENCHMARK(BM_RefillForTheChosenArticle)->Unit(benchmark::kMillisecond);

void BM_SortByHeaderPicture(benchmark::State& state)
{
    frmSubmitter& submitter = window().submitter;
    for (auto _ : state) {
        emit submitter.headerPicture(QStringLiteral("imgGooglePR"))->clicked();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SortByHeaderPicture)->Unit(benchmark::kMillisecond);

void BM_DirectoryEditorSave(benchmark::State& state)
{
    frmSubmitter& submitter = window().submitter;
    Store::DirectoryLogin record = Class1().GetDirToEdit(Store::DirectoryId(42)).value();
    int saves = 0;
    for (auto _ : state) {
        record.strUserNotes = QStringLiteral("note %1").arg(++saves);
        Class1().Edit_DirInfo(record);
        submitter.refreshDirectoryList(false);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_DirectoryEditorSave)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    shared.reset();
    return 0;
}
