// The spinner window's long clicks on a 3,000-word article, driven offscreen with the shipped
// dictionary: Prepare with the dictionary already read and with it read from disk, and adding
// a synonym to a word of the prepared article. Each measure ends with the window painted.
// Targets: Prepare under 250 ms warm and under 600 ms from disk, adding under 100 ms. Closing
// the spun-article window after ticking 2,000 articles of an all-words spin, until the spinner
// takes clicks again: under 500 ms.

#include "dictionary/DictionaryCache.h"
#include "dictionary/DictionaryFiles.h"
#include "spinner/frmSpinPopup.h"
#include "spinner/frmSpinnedArticles.h"
#include "spinner/frmSpinner.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <benchmark/benchmark.h>

namespace {

QStringList dictionaryFiles()
{
    QStringList names { QStringLiteral("synonyms.syn") };
    for (char letter = 'a'; letter <= 'z'; ++letter)
        names.append(QChar::fromLatin1(letter) + QStringLiteral("synonyms.syn"));
    return names;
}

// A program folder of its own: adding synonyms rewrites the dictionary files.
class BenchFolder {
public:
    BenchFolder()
    {
        const QDir shipped(QStringLiteral(VELLORIC_PROGRAM_DIR));
        const QStringList files = dictionaryFiles() << QStringLiteral("try.xml");
        for (const QString& name : files)
            QFile::copy(shipped.filePath(name), m_dir.filePath(name));
        QDir().mkpath(m_dir.filePath(QStringLiteral("images")));
        for (const QString& name : QDir(shipped.filePath(QStringLiteral("images"))).entryList(QDir::Files))
            QFile::copy(
                shipped.filePath(QStringLiteral("images/") + name), m_dir.filePath(QStringLiteral("images/") + name));
        qputenv("VELLORIC_HOME", m_dir.path().toLocal8Bit());
    }

private:
    QTemporaryDir m_dir;
};

// 3,000 words: sentences of ordinary words with words from across the dictionary between them.
QString article()
{
    const QStringList heads = DictionaryFiles::readLines(DictionaryFiles::headWordFilePath());
    const QStringList common
        = QStringLiteral("the quick answer is that a good plan will help every small team finish its work on time and "
                         "with less stress because people know what they must do next")
              .split(QLatin1Char(' '));
    QStringList words;
    for (int i = 0; words.size() < 3000; ++i) {
        words.append(common.at(i % common.size()));
        if (i % 3 == 0)
            words.append(heads.at((i * 7919) % heads.size()).section(QLatin1Char(' '), 0, 0));
        if (i % 15 == 14)
            words.last() += (i % 60 == 59) ? QStringLiteral(".\r\n") : QStringLiteral(".");
    }
    return words.mid(0, 3000).join(QLatin1Char(' '));
}

class Window {
public:
    Window()
    {
        spinner.show();
        if (!QTest::qWaitForWindowExposed(&spinner))
            qFatal("the spinner window was not shown");
        spinner.rtbArticle->setText(text);
    }

    void prepare()
    {
        QTest::mouseClick(spinner.imgPrepare, Qt::LeftButton);
        spinner.repaint();
    }
    void startAgain()
    {
        QTest::mouseClick(spinner.Image1, Qt::LeftButton);
        QApplication::processEvents();
    }

    BenchFolder folder;
    const QString text = article();
    frmSpinner spinner;
};

void forgetDictionary()
{
    for (const QString& name : dictionaryFiles())
        DictionaryCache::forget(QDir(qEnvironmentVariable("VELLORIC_HOME")).filePath(name));
}

void prepareWarm(benchmark::State& state)
{
    Window window;
    window.prepare(); // reads the dictionary once
    for (auto _ : state) {
        state.PauseTiming();
        window.startAgain();
        state.ResumeTiming();
        window.prepare();
    }
}
BENCHMARK(prepareWarm)->Unit(benchmark::kMillisecond);

void prepareFromDisk(benchmark::State& state)
{
    Window window;
    for (auto _ : state) {
        state.PauseTiming();
        window.startAgain();
        forgetDictionary();
        state.ResumeTiming();
        window.prepare();
    }
}
BENCHMARK(prepareFromDisk)->Unit(benchmark::kMillisecond);

void addSynonym(benchmark::State& state)
{
    Window window;
    window.prepare();
    const int word = int(window.text.indexOf(QStringLiteral(" plan ")) + 2);
    window.spinner.rtbArticle_MouseDown(Qt::LeftButton, word);
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.spinner.txtAddSyn->setText(QStringLiteral("scheme%1").arg(++added));
        state.ResumeTiming();
        QTest::mouseClick(window.spinner.imgAddSyn, Qt::LeftButton);
        window.spinner.repaint();
    }
}
BENCHMARK(addSynonym)->Unit(benchmark::kMillisecond);

// Acts on the modal window of type `Window` as soon as it is shown.
template <typename Shown> void onModal(std::function<void(Shown&)> act)
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (auto* window = qobject_cast<Shown*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(*window);
        }
    });
    poll->start();
}

void closeSpunArticlesAfterTickingAll(benchmark::State& state)
{
    Window window;
    window.spinner.opAll->setChecked(true);
    window.spinner.opSelected->setChecked(false);
    window.prepare();
    for (auto _ : state) {
        QElapsedTimer closing;
        onModal<frmSpinPopup>([&closing](frmSpinPopup& popup) {
            onModal<frmSpinnedArticles>([&closing](frmSpinnedArticles& spun) {
                QTest::mouseClick(spun.Check1, Qt::LeftButton); // ticks every article, then returns
                closing.start();
                QTest::mouseClick(spun.imgClose, Qt::LeftButton);
            });
            popup.txtRequiredArticles->setText(QStringLiteral("2000"));
            QTest::mouseClick(popup.imgOk, Qt::LeftButton);
        });
        QTest::mouseClick(window.spinner.imgSpin, Qt::LeftButton);
        window.spinner.repaint();
        state.SetIterationTime(double(closing.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(closeSpunArticlesAfterTickingAll)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
