// The share of the sentences taken from real pages that show a defect a reader sees at once.
// Each page goes the research run's way: decoded by its declared character set, extracted,
// stored, harvested and ranked, so the sentences are those the sentence list would show.
// Run by hand; the counters hold the figures, and with VELLORIC_SHOW_DEFECTS set the defective
// sentences go to the standard error (with VELLORIC_SHOW_SENTENCES, every sentence, the
// defective ones marked "!"), to be read for the defects no pattern sees (boilerplate, mojibake):
//   build/bench/writer/writer_sentence_defects_bench
#include "platform/Http.h"
#include "writer/PageText.h"
#include "writer/ResearchStore.h"
#include "writer/SentenceRanking.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The page's title and headings, as a reader sees them.
QStringList headingsOf(const QString& html)
{
    static const QRegularExpression heading(
        QStringLiteral(R"(<(title|h[1-6])[^>]*>([\s\S]*?)</\1>)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QStringList texts;
    for (auto it = heading.globalMatch(html); it.hasNext();) {
        const QString text = it.next().captured(2).remove(tag).simplified();
        if (text.size() >= 3)
            texts.append(text);
    }
    return texts;
}

// A visible defect: no capital or quote at the start, no sentence mark at the end, a blank
// too many or too few, doubled or mixed marks, or a title or heading taken as (part of) it.
bool hasDefect(const QString& sentence, const QStringList& headings)
{
    static const QRegularExpression start(QStringLiteral(R"(^["'(]?[A-Z])"));
    static const QRegularExpression end(QStringLiteral(R"([.!?]["')]?$)"));
    static const QRegularExpression spacing(QStringLiteral(R"(  | [.,;:!?]|[a-z][.,;:][A-Za-z]{2})"));
    static const QRegularExpression marks(QStringLiteral(R"((?<!\.)\.\.(?!\.)|[:;,]\.|\.[:;,])"));
    if (!start.match(sentence).hasMatch() || !end.match(sentence).hasMatch() || spacing.match(sentence).hasMatch()
        || marks.match(sentence).hasMatch())
        return true;
    for (const QString& heading : headings) {
        if (sentence == heading || sentence.startsWith(heading + QLatin1Char('.'))
            || sentence.startsWith(heading + QLatin1Char(' ')))
            return true;
    }
    return false;
}

// The sentences the research run lists for the page, in page order.
QStringList listedSentences(const QString& html)
{
    const QString extracted = PageText::ExtractPageText(html);
    const qsizetype divider = extracted.indexOf(PageText::KeywordDivider);
    ResearchStore store;
    store.SaveResearchPage(extracted.left(divider), extracted.mid(divider + PageText::KeywordDivider.size()), 1);
    QStringList subTopics;
    Harvest harvest;
    store.HarvestResearch(QString(), 2, subTopics, {}, harvest);
    QStringList sentences;
    for (const ListedSentence& row :
        RankSentencePool(QString(), harvest.sentencePool, { QStringLiteral("page") }, 30000))
        sentences.append(row.sentence);
    return sentences;
}

void countDefects(benchmark::State& state, const char* folder)
{
    const QDir pages(QStringLiteral(VELLORIC_FIXTURES_DIR "/") + QString::fromLatin1(folder));
    int sentences = 0;
    int defective = 0;
    for (auto _ : state) {
        sentences = defective = 0;
        for (const QString& name : pages.entryList({ QStringLiteral("*.html") })) {
            QFile file(pages.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            Http::Reply page;
            page.status = 200;
            page.body = file.readAll();
            const QString html = page.text();
            const QStringList headings = headingsOf(html);
            for (const QString& sentence : listedSentences(html)) {
                ++sentences;
                const bool defect = hasDefect(sentence, headings);
                defective += defect;
                if (qEnvironmentVariableIsSet("VELLORIC_SHOW_SENTENCES"))
                    std::fprintf(stderr, "%s %s: %s\n", defect ? "!" : " ", qPrintable(name), qPrintable(sentence));
                else if (defect && qEnvironmentVariableIsSet("VELLORIC_SHOW_DEFECTS"))
                    std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(sentence));
            }
        }
    }
    state.counters["sentences"] = sentences;
    state.counters["defective"] = defective;
    state.counters["defect_percent"] = sentences ? 100.0 * defective / sentences : 0.0;
}

} // namespace

BENCHMARK_CAPTURE(countDefects, debian_pages, "pages")->Iterations(1);
BENCHMARK_CAPTURE(countDefects, own_pages, "sentences")->Iterations(1);
