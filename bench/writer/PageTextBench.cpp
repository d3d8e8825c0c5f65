#include "writer/PageText.h"

#include <benchmark/benchmark.h>

namespace {

// A page of about `size` characters made of ordinary markup, prose, entities and scripts.
QString ordinaryPage(qsizetype size)
{
    const QString block = QStringLiteral(
        "<div class=item><h2>Caring for the garden</h2>\r\n"
        "<p style='color:red'>Roses want water early in the morning before the sun is high. "
        "Good soil keeps&nbsp;the roots healthy &amp; strong all through the year. "
        "Mr. Smith says the best time to plant is in the cool weeks of spring.</p>\r\n"
        "<!-- a comment --><script>var x = 1; if (x < 2) { x++; }</script>"
        "<ul><li><a href=\"/roses\">Roses</a></li><li>Tulips &#8220;bloom&#8221; early</li></ul></div>\r\n");
    QString body;
    while (body.size() < size)
        body += block;
    return QStringLiteral("<html><head><title>Garden</title>"
                          "<meta name=\"keywords\" content=\"garden, roses\"></head><body>")
        + body + QStringLiteral("</body></html>");
}

// Full stops that never end a sentence: one candidate grows over the whole page.
QString oneGrowingCandidate(qsizetype size)
{
    QString body;
    while (body.size() < size)
        body += QStringLiteral("word.next ");
    return QStringLiteral("<body>") + body + QStringLiteral("</body>");
}

// "<" with no ">" anywhere after it.
QString unclosedAngles(qsizetype size)
{
    QString body;
    while (body.size() < size)
        body += QStringLiteral("a < b and c. ");
    return QStringLiteral("<body>") + body;
}

template <QString (*makePage)(qsizetype)> void extract(benchmark::State& state)
{
    const QString page = makePage(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(PageText::ExtractPageText(page));
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(extract<ordinaryPage>)->RangeMultiplier(2)->Range(25'000, 200'000)->Complexity(benchmark::oN);
BENCHMARK(extract<oneGrowingCandidate>)->RangeMultiplier(2)->Range(25'000, 200'000)->Complexity(benchmark::oN);
BENCHMARK(extract<unclosedAngles>)->RangeMultiplier(2)->Range(25'000, 200'000)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
