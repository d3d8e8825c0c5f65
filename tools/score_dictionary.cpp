// Measures how often a spin's pick fits its sentence, against words that people replaced in
// context (a lexical substitution corpus: one file of sentences, one of their substitutes):
//   score_dictionary <evaluation folder> [<dictionary folder>]
// The evaluation folder holds "substitutes.contexts" and "substitutes.gold"; the dictionary
// folder (the build's shipped files by default) holds the 27 dictionary files. A word is
// looked up by its lemma, as a spin would look up the base form; what its head offers counts
// as fitting when at least one person wrote it for that word in that sentence. It prints:
// - coverage: the share of annotated words whose lemma is a head;
// - precision: the mean, over covered words, of the share of offered synonyms that fit;
// - acceptable per 100: 100 times the sum of those shares over all annotated words;
// - choices: offered synonyms per covered word.
// It runs by hand and reads nothing that the build ships.

#include "dictionary/DictionaryCache.h"
#include "dictionary/DictionaryFiles.h"

#include <QDir>
#include <QFile>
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

// "lemma.POS id :: substitute count;substitute count;..." gives lemma.POS and the substitutes.
struct Annotation {
    QString lemma;
    QSet<QString> substitutes;
};

Annotation annotationOf(const QString& goldLine)
{
    const qsizetype separator = goldLine.indexOf(QStringLiteral(" :: "));
    if (separator < 0)
        throw std::runtime_error("not a substitutes line: " + goldLine.toStdString());
    Annotation annotation { lemmaOf(goldLine.left(separator).section(QLatin1Char(' '), 0, 0)), {} };
    for (const QString& entry : goldLine.mid(separator + 4).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The count follows the substitute's last blank; a substitute may hold blanks.
        const QString substitute = entry.left(entry.lastIndexOf(QLatin1Char(' '))).trimmed().toLower();
        if (!substitute.isEmpty())
            annotation.substitutes.insert(substitute);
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
        const qsizetype contexts = linesOf(evaluation.filePath(QStringLiteral("substitutes.contexts"))).size();
        if (gold.size() != contexts)
            throw std::runtime_error("the two evaluation files differ in their number of lines");
        if (gold.isEmpty())
            throw std::runtime_error("no annotated words");

        qsizetype covered = 0;
        qsizetype offered = 0;
        double fitting = 0; // the sum of the shares of fitting offers
        for (const QString& line : gold) {
            const Annotation annotation = annotationOf(line);
            if (!dictionary.hasHead(annotation.lemma))
                continue;
            ++covered;
            const QStringList offers = dictionary.offers(annotation.lemma);
            offered += offers.size();
            if (offers.isEmpty())
                continue;
            const auto fits = std::count_if(offers.begin(), offers.end(),
                [&](const QString& synonym) { return annotation.substitutes.contains(synonym); });
            fitting += double(fits) / double(offers.size());
        }
        const double words = double(gold.size());
        std::printf("annotated words     %lld\n", static_cast<long long>(gold.size()));
        std::printf("coverage            %.1f %%\n", 100.0 * double(covered) / words);
        std::printf("precision           %.1f %%\n", covered ? 100.0 * fitting / double(covered) : 0.0);
        std::printf("acceptable per 100  %.1f\n", 100.0 * fitting / words);
        std::printf("choices             %.2f\n", covered ? double(offered) / double(covered) : 0.0);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
