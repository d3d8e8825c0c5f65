// Cutting the result addresses out of a search answer of 10 MB, ten times the size the client
// accepts: the cut must stay linear in the answer's length (target: under 100 ms).
#include "writer/WebSearch.h"

#include <benchmark/benchmark.h>

namespace {

QString answerOfAbout(qsizetype bytes)
{
    QString answer = QStringLiteral("<feed>");
    for (int i = 0; answer.size() < bytes; ++i)
        answer += QStringLiteral("<entry><d:Url m:type=\"Edm.String\">http://127.0.0.1/page/%1?a=1&amp;b=2</d:Url>"
                                 "<d:DisplayUrl>127.0.0.1/page/%1</d:DisplayUrl></entry>")
                      .arg(i);
    return answer + QStringLiteral("</feed>");
}

void ExtractFromAnswer(benchmark::State& state)
{
    const QString answer = answerOfAbout(state.range(0));
    qsizetype urls = 0;
    for (auto _ : state) {
        const QStringList extracted = ExtractResultUrls(answer);
        urls = extracted.size();
        benchmark::DoNotOptimize(extracted);
    }
    state.counters["addresses"] = double(urls);
    state.SetBytesProcessed(state.iterations() * answer.size());
    state.SetComplexityN(state.range(0));
}

BENCHMARK(ExtractFromAnswer)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
