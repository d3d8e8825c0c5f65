/*
 * Times the spinner's work on generated articles: building 1,000 variants from one builder,
 * counting the possible articles over 500 entries, and writing 500 all-words entries into an XML
 * store and taking them out again. Each benchmark makes its text and entries with `article`, whose
 * entries key a chosen word by its character positions.
 */
#include "spinner/AllWordsEntries.h"
#include "spinner/ArticleCount.h"
#include "spinner/ReservedKeywords.h"
#include "spinner/SpunArticle.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A 1,000-word article; every tenth word gets an entry with four options.
struct Article {
    QString text;
    QList<StoreEntry> entries;
};

// Words with w divisible by `every` get an entry keyed "first_last", first being the word's
// 1-based start: for word0, first is 1 and last is 5 in selection mode or 6 in all-words mode; its
// options begin with the word itself.
Article article(int words, int every, SpinMode mode)
{
    Article a;
    for (int w = 0; w < words; ++w) {
        const QString word = QStringLiteral("word%1").arg(w);
        const qsizetype first = a.text.size() + 1;
        // Every twelfth word is followed by a full stop and a line break instead of a space.
        a.text += word + (w % 12 == 11 ? QStringLiteral(".\r\n") : QStringLiteral(" "));
        if (w % every == 0) {
            const qsizetype last = first + word.size() - (mode == SpinMode::AllWords ? 0 : 1);
            a.entries.append({ QStringLiteral("%1_%2").arg(first).arg(last),
                { word, QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma"),
                    QStringLiteral("delta") } });
        }
    }
    return a;
}

void buildThousandVariants(benchmark::State& state)
{
    const Article a = article(1000, 10, SpinMode::SelectionsOnly);
    for (auto _ : state) {
        // The window's whole work: read the store once, then build 1,000 articles.
        const SpunArticleBuilder builder(a.text, ReplacementSnapshot(a.entries), SpinMode::SelectionsOnly,
            ReservedKeywords(QStringLiteral("word5, word20")));
        // One builder, made per iteration, serves all 1,000 variants, k from 1 to 1,000 of 10,000.
        for (qint64 k = 1; k <= 1000; ++k)
            benchmark::DoNotOptimize(builder.build({ mirrored(k, 10000), 10000 }));
    }
}
BENCHMARK(buildThousandVariants)->Unit(benchmark::kMillisecond);

void countFiveHundredEntries(benchmark::State& state)
{
    // 5,000 words with an entry every tenth word: 500 entries.
    const Article a = article(5000, 10, SpinMode::AllWords);
    const ReplacementSnapshot store(a.entries);
    const ReservedKeywords reserved(QStringLiteral("word5"));
    for (auto _ : state)
        benchmark::DoNotOptimize(countPossibleArticles(store, reserved, SpinMode::AllWords));
}
BENCHMARK(countFiveHundredEntries)->Unit(benchmark::kMillisecond);

// An all-words spin on a 5,000-word article: its 500 entries written into the store and
// taken back again.
void allWordsEntriesComeAndGo(benchmark::State& state)
{
    const Article a = article(5000, 10, SpinMode::AllWords);
    QStringList blueItems;
    for (const StoreEntry& entry : a.entries)
        blueItems.append(entry.values.first() + QChar(0x00E6) + entry.key);
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("try.xml"));
    for (auto _ : state) {
        // Each round starts from an empty root, so appending never meets the previous round's
        // entries; this rewrite is timed too.
        QFile file(store);
        file.open(QIODevice::WriteOnly);
        file.write("<Root></Root>");
        file.close();
        appendAllWordsEntries(store, a.entries);
        removeAllWordsEntries(store, blueItems, {});
    }
}
BENCHMARK(allWordsEntriesComeAndGo)->Unit(benchmark::kMillisecond);

} // namespace

// This main makes no Qt application object.
BENCHMARK_MAIN();
