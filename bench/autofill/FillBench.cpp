// Planning the filling of a large page: 500 form fields and 2,000 result elements.
// Targets: parsing and planning through the parsed port at most 1.4 times a bare parse of the
// page (BM_ParseOnly); the live port's snapshot of the same page, with the checks of the fields
// it would fill, at most 40 times one script that reads the same elements directly
// (BM_LivePageDirectRead), in the web engine's CPU time (the counter engine_ms; wall time on a
// busy machine is mostly waiting for a turn). Nested pages: the live snapshot grows with the
// page's size, not with its size times its depth: 1 MB in 400 nested divs under 500 ms.

#include "autofill/FillPlan.h"
#include "autofill/LivePage.h"
#include "autofill/ParsedPage.h"
#include "platform/Failure.h"
#include "platform/UnshownWindow.h"
#include "platform/Wait.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>

#include <benchmark/benchmark.h>

#include <gumbo.h>

#include <unistd.h>

namespace {

QByteArray largePage()
{
    static const char* const names[]
        = { "title", "body", "summary", "keywords", "email", "fullname", "nothing_here", "website", "category", "bio" };
    QByteArray html = "<html><body><form name=\"submitarticle\" action=\"/post\">";
    for (int i = 0; i < 400; ++i)
        html += "<input name=\"" + QByteArray(names[i % 10]) + QByteArray::number(i / 10) + "\">";
    for (int i = 0; i < 50; ++i)
        html += "<textarea name=\"body" + QByteArray::number(i) + "\"></textarea>";
    for (int i = 0; i < 50; ++i)
        html += "<select name=\"category" + QByteArray::number(i)
            + "\"><option></option><option>Arts</option>"
              "<option>Health</option></select>";
    html += "</form><table>";
    for (int i = 0; i < 700; ++i)
        html += "<tr><td>Row " + QByteArray::number(i) + "</td></tr>";
    html += "</table><ul>";
    for (int i = 0; i < 700; ++i)
        html += "<li>Item " + QByteArray::number(i) + "</li>";
    html += "</ul>";
    for (int i = 0; i < 600; ++i)
        html += "<div class=\"Note\">Nothing to see " + QByteArray::number(i) + "</div>";
    return html + "<input type=\"submit\" name=\"submit\" value=\"Submit\"></body></html>";
}

// `depth` divs, each inside the one before, each with `textPerLevel` characters of its own
// text; a success phrase in the innermost.
QByteArray nestedPage(int depth, int textPerLevel)
{
    QByteArray text;
    while (text.size() < textPerLevel)
        text += "Nothing to see on this level of the page, ";
    text.truncate(textPerLevel);
    QByteArray html = "<html><body><form action=\"/post\"><input name=\"title\"></form>";
    for (int i = 0; i < depth; ++i)
        html += "<div><p>" + text + "</p>";
    html += "<div class=\"Message\">Article added</div>";
    for (int i = 0; i < depth; ++i)
        html += "</div>";
    return html + "</body></html>";
}

QString valueOf(const QString& key)
{
    return key == QLatin1String("Category") ? QStringLiteral("Health") : key;
}

void BM_PlanParsedPage(benchmark::State& state)
{
    const QByteArray html = largePage();
    Autofill::FillInput input;
    input.automatic = true;
    input.directoryAddress = QStringLiteral("http://dir.example/submit"); // the form stays on it: every field is filled
    input.valueOf = valueOf;
    const Autofill::SiteRenames renames({});
    for (auto _ : state) {
        Autofill::ParsedPage page(html, QStringLiteral("http://dir.example/submit"));
        benchmark::DoNotOptimize(
            Autofill::planFormFilling(page.snapshot(), input, Autofill::FillFlavour::submitter(), renames));
    }
}
BENCHMARK(BM_PlanParsedPage)->Unit(benchmark::kMillisecond);

// The parse alone, what planning is measured against.
void BM_ParseOnly(benchmark::State& state)
{
    const QByteArray html = largePage();
    for (auto _ : state) {
        GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, html.constData(), size_t(html.size()));
        benchmark::DoNotOptimize(output);
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

// The CPU time, in milliseconds, that the processes this one started (the web engine's) have
// used so far: what a page's scripts cost, whatever else the machine runs meanwhile.
double engineCpuMs()
{
    QHash<int, int> parentOf;
    QHash<int, double> ticks;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const int pid = name.toInt(&isPid);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(name));
        if (!isPid || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // After the command's closing parenthesis: state, parent, ... utime (12th), stime (13th).
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            continue;
        parentOf.insert(pid, fields[1].toInt());
        ticks.insert(pid, fields[11].toDouble() + fields[12].toDouble());
    }
    const int self = int(getpid());
    double total = 0;
    for (auto it = ticks.cbegin(); it != ticks.cend(); ++it) {
        for (int p = parentOf.value(it.key()); p > 1; p = parentOf.value(p)) {
            if (p == self) {
                total += it.value();
                break;
            }
        }
    }
    return total * 1000 / double(sysconf(_SC_CLK_TCK));
}

// Counts the web engine's CPU time per iteration of the loop around which it is taken.
struct EngineCpu {
    explicit EngineCpu(benchmark::State& state)
        : m_state(state)
        , m_start(engineCpuMs())
    {
    }
    ~EngineCpu()
    {
        m_state.counters["engine_ms"] = benchmark::Counter(engineCpuMs() - m_start, benchmark::Counter::kAvgIterations);
    }
    benchmark::State& m_state;
    const double m_start;
};

// A page holding `html`, laid out in the window Trevalle gives its browser.
struct LoadedPage {
    explicit LoadedPage(const QByteArray& html)
    {
        bool loaded = false;
        QObject::connect(&page, &QWebEnginePage::loadFinished, [&] { loaded = true; });
        page.setHtml(QString::fromUtf8(html), QUrl(QStringLiteral("http://dir.example/submit")));
        waitWhile([&] { return !loaded; }, 30000);
    }
    QWebEngineProfile profile;
    QWebEnginePage page { &profile };
    Autofill::LivePage port { &page };
    UnshownWindow window { &page };
};

void snapshotLivePage(benchmark::State& state, const QByteArray& html)
{
    LoadedPage loaded(html);
    const EngineCpu engine(state);
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(loaded.port.snapshot());
        } catch (const Failure& failure) {
            state.SkipWithError(failure.what());
            break;
        }
    }
}

void BM_LivePageSnapshot(benchmark::State& state)
{
    snapshotLivePage(state, largePage());
}
BENCHMARK(BM_LivePageSnapshot)->Unit(benchmark::kMillisecond);

// What the snapshot is measured against: one script in the same world that reads the same
// elements directly (tag, attributes, class, value, options, text), with no guard against the
// page, no look at what a user sees and no phrase search.
void BM_LivePageDirectRead(benchmark::State& state)
{
    LoadedPage loaded(largePage());
    const QString script = QStringLiteral(R"JS(
Array.prototype.map.call(document.querySelectorAll('input,textarea,select,li,div,td,form'), function (e) {
  var attributes = {};
  for (var i = 0; i < e.attributes.length; ++i)
    attributes[e.attributes[i].name] = e.attributes[i].value;
  var tag = e.tagName.toLowerCase();
  return { tag: tag, attributes: attributes, className: e.className, value: e.value || '', checked: !!e.checked,
           options: tag === 'select' ? Array.prototype.map.call(e.options, function (o) { return o.text; }) : [],
           text: tag === 'li' || tag === 'div' || tag === 'td' ? e.textContent : '' };
})
)JS");
    const EngineCpu engine(state);
    for (auto _ : state) {
        bool done = false;
        loaded.page.runJavaScript(
            script, QWebEngineScript::ApplicationWorld, [&](const QVariant& read) { done = read.isValid(); });
        if (!waitWhile([&] { return !done; }, 30000)) {
            state.SkipWithError("the page did not answer");
            break;
        }
    }
}
BENCHMARK(BM_LivePageDirectRead)->Unit(benchmark::kMillisecond);

// Arguments: the depth and the characters of each level's own text (400 x 2500: 1 MB).
void BM_LivePageSnapshotNested(benchmark::State& state)
{
    snapshotLivePage(state, nestedPage(int(state.range(0)), int(state.range(1))));
}
BENCHMARK(BM_LivePageSnapshotNested)
    ->Args({ 100, 100 })
    ->Args({ 400, 100 })
    ->Args({ 400, 1000 })
    ->Args({ 400, 2500 })
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
