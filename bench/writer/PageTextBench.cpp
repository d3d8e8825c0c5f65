// The page extraction's speed: on made-up pages of growing size, and on the real pages of
// the tests' fixtures against a bare parse of the same pages by an HTML parser (gumbo), the
// yardstick of its cost:
//   build/bench/writer/writer_page_text_bench --benchmark_filter=Fixture
#include "platform/Http.h"
#include "writer/PageText.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>
#include <gumbo.h>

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

// A short post and a thread of replies, each inside the one before: boxes nested thousands deep.
QString nestedReplies(qsizetype size)
{
    const QString reply
        = QStringLiteral("<div class=\"comment\"><p>Thanks, that helped a great deal with my roses.</p>");
    QString thread;
    qsizetype replies = 0;
    for (; thread.size() < size; ++replies)
        thread += reply;
    return QStringLiteral("<body><h1>Roses</h1><p>Roses want water early in the morning before the sun is high.</p>")
        + thread + QStringLiteral("</div>").repeated(replies) + QStringLiteral("</body>");
}

// Bad markup: a form opened again and again, then the story's paragraphs, then every form closed:
// half the page is forms nested thousands deep around each paragraph.
QString nestedForms(qsizetype size)
{
    const qsizetype levels = size / 2 / 6;
    QString paragraphs;
    while (paragraphs.size() < size / 2)
        paragraphs += QStringLiteral("<p>Roses grow.</p>");
    return QStringLiteral("<body><h1>Roses</h1>") + QStringLiteral("<form>").repeated(levels) + paragraphs
        + QStringLiteral("</form>").repeated(levels) + QStringLiteral("</body>");
}

template <QString (*makePage)(qsizetype)> void extract(benchmark::State& state)
{
    const QString page = makePage(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(PageText::ExtractPageText(page));
    state.SetComplexityN(state.range(0));
}

// The fixture pages (documentation pages and blog pages), each as the research run gets it.
const QStringList& fixturePages()
{
    static const QStringList pages = [] {
        QStringList texts;
        for (const char* folder : { "pages", "sentences" }) {
            const QDir dir(QStringLiteral(VELLORIC_FIXTURES_DIR "/") + QString::fromLatin1(folder));
            for (const QString& name : dir.entryList({ QStringLiteral("*.html") })) {
                QFile file(dir.filePath(name));
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                Http::Reply reply;
                reply.body = file.readAll();
                texts.append(reply.text());
            }
        }
        return texts;
    }();
    return pages;
}

void extractFixturePages(benchmark::State& state)
{
    for (auto _ : state) {
        for (const QString& page : fixturePages())
            benchmark::DoNotOptimize(PageText::ExtractPageText(page));
    }
    state.counters["pages"] = double(fixturePages().size());
}

void parseFixturePages(benchmark::State& state)
{
    QList<QByteArray> pages;
    for (const QString& page : fixturePages())
        pages.append(page.toUtf8());
    for (auto _ : state) {
        for (const QByteArray& page : pages) {
            GumboOutput* output
                = gumbo_parse_with_options(&kGumboDefaultOptions, page.constData(), size_t(page.size()));
            benchmark::DoNotOptimize(output->root);
            gumbo_destroy_output(&kGumboDefaultOptions, output);
        }
    }
    state.counters["pages"] = double(pages.size());
}

} // namespace

BENCHMARK(extractFixturePages)->Name("Fixture/extract")->Unit(benchmark::kMillisecond);
BENCHMARK(parseFixturePages)->Name("Fixture/bare_parse")->Unit(benchmark::kMillisecond);
BENCHMARK(extract<ordinaryPage>)->RangeMultiplier(2)->Range(25'000, 200'000)->Complexity(benchmark::oN);
BENCHMARK(extract<oneGrowingCandidate>)->RangeMultiplier(2)->Range(25'000, 200'000)->Complexity(benchmark::oN);
BENCHMARK(extract<unclosedAngles>)->RangeMultiplier(2)->Range(25'000, 200'000)->Complexity(benchmark::oN);
BENCHMARK(extract<nestedReplies>)->RangeMultiplier(2)->Range(25'000, 200'000)->Complexity(benchmark::oN);
BENCHMARK(extract<nestedForms>)->RangeMultiplier(2)->Range(25'000, 200'000)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
