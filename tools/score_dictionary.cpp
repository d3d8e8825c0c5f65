// Measures how often a spin's pick fits its sentence, against words that people replaced in
// context (a lexical substitution corpus: one file of sentences, one of their substitutes):
//   score_dictionary <evaluation folder> [<dictionary folder>]
// The evaluation folder holds "substitutes.contexts" and "substitutes.gold"; the dictionary
// folder (the build's shipped files by default) holds the 27 dictionary files. A word is
// looked up by its lemma, as a spin would look up the base form. Its offers are judged twice:
// fitting when at least one person wrote it for that word in that sentence, and, closer to
// what a reader accepts, only when two or more people did (one person's substitute is often a
// near miss). For each judgement it prints:
// - coverage: the share of annotated words whose lemma is a head;
// - precision: the mean, over covered words, of the share of offered synonyms that fit;
// - acceptable per 100: 100 times the sum of those shares over all annotated words;
// - choices: offered synonyms per covered word;
// each for the tuning half (the first, third, ... sentence), the held-out half and all words.
// It runs by hand and reads nothing that the build ships.

#include "dictionary/DictionaryCache.h"
#include "dictionary/DictionaryFiles.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextStream>

#include <cstdio>
#include <stdexcept>

namespace {

// The lemma of "lemma.POS", lower-cased: the part before the last ".".
QString lemmaOf(const QString& lemmaAndPartOfSpeech)
{
    return lemmaAndPartOfSpeech.left(lemmaAndPartOfSpeech.lastIndexOf(QLatin1Char('.'))).toLower();
}

// "lemma.POS id :: substitute count;substitute count;..." gives lemma.POS and the substitutes,
// each with how many people wrote it.
struct Annotation {
    QString lemma;
    QHash<QString, int> substitutes;
};

Annotation annotationOf(const QString& goldLine)
{
    const qsizetype separator = goldLine.indexOf(QStringLiteral(" :: "));
    if (separator < 0)
        throw std::runtime_error("not a substitutes line: " + goldLine.toStdString());
    Annotation annotation { lemmaOf(goldLine.left(separator).section(QLatin1Char(' '), 0, 0)), {} };
    for (const QString& entry : goldLine.mid(separator + 4).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The count follows the substitute's last blank; a substitute may hold blanks.
        const qsizetype blank = entry.lastIndexOf(QLatin1Char(' '));
        const QString substitute = entry.left(blank).trimmed().toLower();
        if (!substitute.isEmpty())
            annotation.substitutes[substitute] += entry.mid(blank + 1).toInt();
    }
    return annotation;
}

QStringList linesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + path.toStdString());
    QTextStream in(&file);
    QStringList lines;
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine())
        lines.append(line);
    return lines;
}

class Dictionary {
public:
    explicit Dictionary(const QDir& folder)
        : m_folder(folder)
    {
        for (const QString& head : DictionaryFiles::readLines(folder.filePath(QStringLiteral("synonyms.syn"))))
            m_heads.insert(DictionaryFiles::head(head).toLower());
    }

    bool hasHead(const QString& word) const { return m_heads.contains(word); }

    // The synonyms of the word's line in its letter file, lower-cased as the gold is.
    QStringList offers(const QString& word) const
    {
        const auto index = DictionaryCache::letterIndex(m_folder.filePath(DictionaryFiles::letterFileName(word)));
        const QStringList lines = index->value(word);
        if (lines.isEmpty())
            return {};
        QStringList synonyms;
        for (const QString& synonym : DictionaryFiles::fields(lines.first()).mid(1))
            synonyms.append(synonym.toLower());
        return synonyms;
    }

private:
    QDir m_folder;
    QSet<QString> m_heads;
};

// The sums of one judgement over some of the annotated words.
struct Score {
    qsizetype words = 0;
    qsizetype covered = 0;
    qsizetype offered = 0;
    double fitting = 0; // the sum of the shares of fitting offers

    void add(const Annotation& annotation, const Dictionary& dictionary, int leastPeople)
    {
        ++words;
        if (!dictionary.hasHead(annotation.lemma))
            return;
        ++covered;
        const QStringList offers = dictionary.offers(annotation.lemma);
        offered += offers.size();
        if (offers.isEmpty())
            return;
        const auto fits = std::count_if(offers.begin(), offers.end(),
            [&](const QString& synonym) { return annotation.substitutes.value(synonym) >= leastPeople; });
        fitting += double(fits) / double(offers.size());
    }

    double coverage() const { return words ? 100.0 * double(covered) / double(words) : 0.0; }
    double precision() const { return covered ? 100.0 * fitting / double(covered) : 0.0; }
    double acceptablePer100() const { return words ? 100.0 * fitting / double(words) : 0.0; }
    double choices() const { return covered ? double(offered) / double(covered) : 0.0; }
};

// Which half a line's sentence falls in: the sentences are taken alternately, in the order
// they first appear (the lines of one sentence follow each other).
class Halves {
public:
    bool isTuning(const QString& contextLine)
    {
        const QString sentence = contextLine.section(QLatin1Char('\t'), 3);
        if (sentence != m_sentence) {
            m_sentence = sentence;
            ++m_sentences;
        }
        return m_sentences % 2 == 1;
    }

private:
    QString m_sentence;
    qsizetype m_sentences = 0;
};

void printScores(const char* judgement, const Score (&scores)[3])
{
    std::printf("%s\n%-20s %14s %14s %14s\n", judgement, "", "tuning half", "held-out half", "all");
    const auto row = [&](const char* name, const char* format, double (Score::*measure)() const) {
        std::printf("%-20s", name);
        for (const Score& score : scores)
            std::printf(format, (score.*measure)());
        std::printf("\n");
    };
    row("coverage", " %12.1f %%", &Score::coverage);
    row("precision", " %12.1f %%", &Score::precision);
    row("acceptable per 100", " %14.1f", &Score::acceptablePer100);
    row("choices", " %14.2f", &Score::choices);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: score_dictionary <evaluation folder> [<dictionary folder>]\n");
        return 2;
    }
    try {
        const QDir evaluation(QString::fromLocal8Bit(argv[1]));
        const QDir folder(argc == 3 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(SHIPPED_DICTIONARY));
        const Dictionary dictionary(folder);
        const QStringList gold = linesOf(evaluation.filePath(QStringLiteral("substitutes.gold")));
        const QStringList contexts = linesOf(evaluation.filePath(QStringLiteral("substitutes.contexts")));
        if (gold.size() != contexts.size())
            throw std::runtime_error("the two evaluation files differ in their number of lines");
        if (gold.isEmpty())
            throw std::runtime_error("no annotated words");

        Score anyone[3]; // tuning half, held-out half, all
        Score twoOrMore[3];
        Halves halves;
        for (qsizetype i = 0; i < gold.size(); ++i) {
            const Annotation annotation = annotationOf(gold.at(i));
            for (const int part : { halves.isTuning(contexts.at(i)) ? 0 : 1, 2 }) {
                anyone[part].add(annotation, dictionary, 1);
                twoOrMore[part].add(annotation, dictionary, 2);
            }
        }
        std::printf("annotated words     %lld\n\n", static_cast<long long>(gold.size()));
        printScores("an offer fits when one person or more wrote it:", anyone);
        std::printf("\n");
        printScores("an offer fits when two people or more wrote it:", twoOrMore);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
