// The research run's own work on 50 fetched pages of about 100 kB each: extraction, the temp
// store with its harvest, and the ranking. The fetches themselves are not measured.
#include "writer/PageText.h"
#include "writer/ResearchStore.h"
#include "writer/SentenceRanking.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

// Both the number of generated pages and the number of result URLs; each page is saved with the id
// i + 1, so ids run from 1 to 50.
constexpr int PageCount = 50;
constexpr qsizetype PageSize = 100'000;

// The filler vocabulary of the made-up prose. "dog training" is one entry of two words and is also
// the topic given to the harvest and the ranking, so random sentences contain the topic phrase now
// and then.
const QStringList Words = {
    QStringLiteral("garden"),
    QStringLiteral("roses"),
    QStringLiteral("water"),
    QStringLiteral("morning"),
    QStringLiteral("soil"),
    QStringLiteral("healthy"),
    QStringLiteral("roots"),
    QStringLiteral("spring"),
    QStringLiteral("planting"),
    QStringLiteral("careful"),
    QStringLiteral("shade"),
    QStringLiteral("leaves"),
    QStringLiteral("the"),
    QStringLiteral("and"),
    QStringLiteral("with"),
    QStringLiteral("every"),
    QStringLiteral("dog training"),
    QStringLiteral("owners"),
    QStringLiteral("patience"),
    QStringLiteral("weeks"),
};

QString sentence(QRandomGenerator& random)
{
    QStringList words;
    // bounded(14) yields 0 to 13, so a sentence has 8 to 21 entries; it can have more words,
    // because "dog training" counts as one entry.
    const int length = 8 + int(random.bounded(14));
    for (int i = 0; i < length; ++i)
        words.append(Words.at(random.bounded(int(Words.size()))));
    QString text = words.join(QLatin1Char(' '));
    // The first letter is capitalised and a full stop is appended, so each sentence starts and
    // ends the way a sentence should.
    text[0] = text[0].toUpper();
    return text + QLatin1Char('.');
}

// A page of ordinary markup and prose, different for every index.
QString page(int index)
{
    // The seed comes from the index, so page 3 is the same text on every run and differs from page
    // 4; the + 1 keeps index 0 from using seed 0.
    QRandomGenerator random(quint32(index + 1));
    QString body;
    // The check comes before each block is added, so the body ends up somewhat longer than
    // PageSize, by less than one block.
    while (body.size() < PageSize) {
        body += QStringLiteral("<div class=item><h2>Section</h2>\r\n<p>");
        for (int i = 0; i < 6; ++i)
            body += sentence(random) + QLatin1Char(' ');
        body += QStringLiteral("</p><script>var x = 1;</script><ul><li><a href=\"/x\">Link</a></li></ul></div>\r\n");
    }
    return QStringLiteral("<html><head><title>Garden notes</title>"
                          "<meta name=\"keywords\" content=\"garden, rose care, healthy roots, shade\"></head><body>")
        + body + QStringLiteral("</body></html>");
}

const QList<QString>& pages()
{
    // The pages are built on the first call and reused by every later call and by both benchmarks.
    static const QList<QString> all = [] {
        QList<QString> out;
        for (int i = 0; i < PageCount; ++i)
            out.append(page(i));
        return out;
    }();
    return all;
}

QStringList resultUrls()
{
    QStringList urls;
    // URLs are numbered 1 to PageCount, matching the page ids given to SaveResearchPage.
    for (int i = 1; i <= PageCount; ++i)
        urls.append(QStringLiteral("http://127.0.0.1/page/%1").arg(i));
    return urls;
}

void researchWork(benchmark::State& state)
{
    const QStringList urls = resultUrls();
    for (auto _ : state) {
        // A fresh store in each iteration, so every run saves and harvests from empty.
        ResearchStore store;
        for (int i = 0; i < PageCount; ++i) {
            const QString extracted = PageText::ExtractPageText(pages().at(i));
            // The extracted text holds the page text, then the divider, then the keywords; the two
            // parts are saved separately.
            const qsizetype divider = extracted.indexOf(PageText::KeywordDivider, 0, Qt::CaseInsensitive);
            store.SaveResearchPage(
                extracted.left(divider), extracted.mid(divider + PageText::KeywordDivider.size()), i + 1);
        }
        QStringList subTopics;
        Harvest harvest;
        store.HarvestResearch(
            QStringLiteral("dog training"), PageCount + 1, subTopics, { ResearchLanguage::English }, harvest);
        const QList<ListedSentence> rows
            = RankSentencePool(QStringLiteral("dog training"), harvest.sentencePool, urls, 30000);
        // The counter is overwritten in each iteration, so it reports the row count of the last
        // run.
        state.counters["sentences"] = double(rows.size());
        benchmark::DoNotOptimize(rows);
    }
}

// The harvest and the ranking alone, over the stored pages.
void harvestAndRank(benchmark::State& state)
{
    // Extraction happens once, outside the timed loop. Saving into a fresh store is still timed,
    // because the harvest reads only stored pages.
    QList<QPair<QString, QString>> parts;
    for (const QString& p : pages()) {
        const QString extracted = PageText::ExtractPageText(p);
        const qsizetype divider = extracted.indexOf(PageText::KeywordDivider, 0, Qt::CaseInsensitive);
        parts.append({ extracted.left(divider), extracted.mid(divider + PageText::KeywordDivider.size()) });
    }
    const QStringList urls = resultUrls();
    for (auto _ : state) {
        ResearchStore store;
        for (int i = 0; i < PageCount; ++i)
            store.SaveResearchPage(parts.at(i).first, parts.at(i).second, i + 1);
        QStringList subTopics;
        Harvest harvest;
        store.HarvestResearch(
            QStringLiteral("dog training"), PageCount + 1, subTopics, { ResearchLanguage::English }, harvest);
        benchmark::DoNotOptimize(RankSentencePool(QStringLiteral("dog training"), harvest.sentencePool, urls, 30000));
    }
}

} // namespace

BENCHMARK(researchWork)->Unit(benchmark::kMillisecond);
BENCHMARK(harvestAndRank)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
