// The highlighting scan of a 2,000-word article against the shipped dictionary (about
// 24,000 heads), and its cost next to one plain pass that splits the article into words.

#include "dictionary/DictionaryFiles.h"
#include "dictionary/HighlightScan.h"
#include "platform/RichTextBox.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Words taken from across the head-word file, with common filler between them.
QString article()
{
    // The head-word file is read once per call, and each chosen line contributes only its text
    // before the first space, so a head of several words still yields one word.
    const QStringList heads = DictionaryFiles::readLines(DictionaryFiles::headWordFilePath());
    const QStringList filler { QStringLiteral("the"), QStringLiteral("and"), QStringLiteral("of"),
        QStringLiteral("it") };
    QStringList words;
    // Each round appends two words, a head and a filler, so the list grows 0, 2, 4 and stops at
    // exactly 2,000 after round 999; the step of 7919 modulo the head count scatters the picks
    // across the file rather than taking its first thousand lines.
    for (int i = 0; words.size() < 2000; ++i) {
        words.append(heads.at((i * 7919) % heads.size()).section(QLatin1Char(' '), 0, 0));
        // Rounds where i is a multiple of twelve, round 0 included, end their filler with a full
        // stop and a line break, so round 0 gives "the." and a new line.
        words.append(filler.at(i % filler.size()) + (i % 12 == 0 ? QStringLiteral(".\r\n") : QString()));
    }
    return words.join(QLatin1Char(' '));
}

// Counts the starts of words, a word character after a non-word character or at the start: "ab,
// cd" gives 2.
int tokenise(const QString& text)
{
    int words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool word = RichTextBox::isWordCharacter(c);
        words += word && !inWord;
        inWord = word;
    }
    return words;
}

// Average wall time of one call over `runs` calls, on the steady clock.
template <typename F> double secondsPerRun(F run, int runs)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

void scan(benchmark::State& state)
{
    RichTextBox box;
    QStringList colBuffer;
    QStringList colWrdsinBlue;
    const QString text = article();
    box.setText(text);
    HighlightScan::run(box, colBuffer, colWrdsinBlue); // reads the files once
    for (auto _ : state) {
        HighlightScan::run(box, colBuffer, colWrdsinBlue);
        benchmark::DoNotOptimize(colBuffer.size());
    }
    // Both figures come from their own timed runs after the benchmark loop, not from the loop's
    // time, so the ratio does not depend on how many iterations the library chose.
    const double scanSeconds = secondsPerRun([&] { HighlightScan::run(box, colBuffer, colWrdsinBlue); }, 5);
    const double tokeniseSeconds = secondsPerRun([&] { benchmark::DoNotOptimize(tokenise(text)); }, 200);
    // The occurrences left by the last scan.
    state.counters["occurrences"] = double(colBuffer.size());
    state.counters["ratio_to_tokenising"] = scanSeconds / tokeniseSeconds;
}
BENCHMARK(scan)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object is made, pointing at the build's program folder.
    qputenv("VELLORIC_HOME", VELLORIC_PROGRAM_DIR);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
