// Filling the fifteen-column directory list: 5,000 directories, 50 submitted articles.
// Target: under 200 ms per fill.

#include "platform/Db.h"
#include "platform/ReportList.h"
#include "store/Class1.h"
#include "store/Connections.h"
#include "submitter/DirectoryRow.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Fills the local database with 5,000 directories, 50 articles and their references;
// BM_FillDirectoryList sets VELLORIC_HOME to its copied database before calling it.
void seed()
{
    Db::Session session(Store::OpenLocalConnection());
    // One explicit transaction makes the thousands of inserts commit together instead of one at a
    // time.
    session.run(QStringLiteral("begin"));
    for (int id = 1; id <= 5000; ++id) {
        // Values vary with the id; for id 12 the date month is 12 % 12 + 1 = 1, so "2024-01-15",
        // and the ids divisible by 6 get a key while the rest store null.
        session.run(QStringLiteral("insert into tDirectory (intDirId, strArtDir, strDirURL, intGooglePR, strAlexaRank, "
                                   "dtAddedOn, bitHtml, bitLogin, bitAutoSubmit, strUName, strPwdKey, strUserNotes, "
                                   "bitFav) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            { id, QStringLiteral("Directory %1").arg(id), QStringLiteral("http://d%1.example/submit").arg(id), id % 11,
                QString::number(id * 997), QStringLiteral("2024-%1-15").arg(id % 12 + 1, 2, 10, QLatin1Char('0')),
                id % 2, id % 3 == 0, id % 5 == 0, id % 3 == 0 ? QStringLiteral("me") : QString(),
                id % 6 == 0 ? QStringLiteral("directory/%1").arg(id) : QVariant(),
                id % 7 == 0 ? QStringLiteral("a note") : QVariant(), id % 13 == 0 });
    }
    for (int article = 1; article <= 50; ++article) {
        session.run(QStringLiteral("insert into tArticle (intArtId, strArtTitle) values (?, ?)"),
            { article, QStringLiteral("Article %1").arg(article) });
        // Each article is referenced by every fourth directory from its own id on; article 25 gets
        // ids 25, 29, … 4997, which is 1,244 references.
        for (int id = article; id <= 5000; id += 4)
            session.run(QStringLiteral("insert into tReference values (?, ?, '2026-12-01')"), { article, id });
    }
    session.run(QStringLiteral("commit"));
}

void BM_FillDirectoryList(benchmark::State& state)
{
    QTemporaryDir folder;
    QFile::copy(QStringLiteral(SHIPPED_DATABASE), folder.filePath(QStringLiteral("Brenholt.mdb")));
    qputenv("VELLORIC_HOME", folder.path().toLocal8Bit());
    seed();
    ReportList list;
    Class1 shared;
    for (auto _ : state) {
        // Clearing first keeps each fill from adding to the last, so the count check below sees a
        // single fill.
        list.clear();
        DirectoryRow::fill(list, shared.GetDirDetails(Store::ArticleId(25)), {});
    }
    // Expects one row per directory, not only the 1,244 that article 25 references.
    if (list.count() != 5000)
        state.SkipWithError("the list does not hold 5,000 rows");
}
BENCHMARK(BM_FillDirectoryList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
