// Writes the shipped synonym dictionary from a MyThes thesaurus (th_en_US_v2.dat):
//   make_dictionary <thesaurus> <output folder>
// gives "synonyms.syn" (one head per line) and "asynonyms.syn" .. "zsynonyms.syn" (the head,
// then its synonyms, split by "/"). A spin puts a synonym in the head's place, so a head offers
// only words that can stand there:
// - from its leading senses: the first two of the part of speech its first sense has;
// - no hypernyms, related terms or antonyms, only plain synonyms and similar terms, and these
//   only from a sense that lists a few (a long list is the head's whole cluster of words);
// - no sense in which the head is an abbreviation, a symbol or a name (the sense writes the
//   head with capitals: "WHO", "A", "In"), no synonym with capitals (a name offered for a
//   common word) and no synonym whose initials spell the head (an expanded abbreviation);
// - no text the files cannot hold (a "/" or a character outside their code page).
// Function words and one-letter words get no entry.

#include "dictionary/DictionaryFiles.h"
#include "platform/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <cstdio>
#include <map>

namespace {

constexpr int leadingSenses = 2;
constexpr int mostSimilarTerms = 3;

// Articles, pronouns, prepositions, conjunctions, auxiliaries and determiners: spinning them
// only breaks sentences.
const QSet<QString>& functionWords()
{
    static const QSet<QString> words = [] {
        const char* const list = "a an the "
                                 "i me my mine myself you your yours yourself yourselves he him his himself she "
                                 "her hers herself it its itself we us our ours ourselves they them their theirs "
                                 "themselves this that these those who whom whose which what whoever whomever "
                                 "whatever whichever anyone anybody anything someone somebody something no-one "
                                 "nobody nothing everyone everybody everything one oneself "
                                 "about above across after against along amid amidst among amongst around as at "
                                 "before behind below beneath beside besides between beyond by concerning despite "
                                 "down during except for from in inside into like near of off on onto out outside "
                                 "over past per since than through throughout till to toward towards under "
                                 "underneath until unto up upon via with within without "
                                 "and or nor but so yet because although though if unless whereas while whether "
                                 "whilst once lest "
                                 "be am is are was were been being have has had having do does did done will "
                                 "would shall should can could may might must ought "
                                 "all any both each either every few many more most much neither none other "
                                 "another several some such enough no not";
        QSet<QString> set;
        for (const QString& word : QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            set.insert(word);
        return set;
    }();
    return words;
}

struct Head {
    QString head;
    QString partOfSpeech; // of its first sense
    int senses = 0; // leading senses taken so far
    QStringList synonyms;
    QSet<QString> seen; // lower-cased, the head included
};

bool storable(const QString& text)
{
    if (text.isEmpty() || text.contains(QLatin1Char('/')))
        return false;
    return std::all_of(
        text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char(' ') && Windows1252::codeOf(c) >= 0; });
}

QRegularExpressionMatch noteOf(const QString& field)
{
    static const QRegularExpression note(QStringLiteral("\\s*\\(([^()]*)\\)\\s*$"));
    return note.match(field);
}

bool isSimilarTerm(const QString& field)
{
    return noteOf(field).captured(1) == QLatin1String("similar term");
}

// A field that can stand in the head's place, without its note; empty for any other.
QString synonymOf(const QString& field, bool similarTermsToo)
{
    const QRegularExpressionMatch match = noteOf(field);
    if (!match.hasMatch())
        return field.trimmed();
    if (!similarTermsToo || match.captured(1) != QLatin1String("similar term"))
        return {};
    return field.left(match.capturedStart()).trimmed();
}

// "World Health Organization" for "who".
bool spellsByInitials(const QString& synonym, const QString& head)
{
    const QStringList words = synonym.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2 || words.size() != head.size())
        return false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words.at(i).front().toLower() != head.at(i))
            return false;
    }
    return true;
}

bool isWantedHead(const QString& name)
{
    return name.size() > 1 && storable(name) && !functionWords().contains(name);
}

// A sense line "(pos)|synonym|...": its synonyms join the head's when it is a leading sense.
void takeSense(Head& head, const QStringList& fields)
{
    const QString partOfSpeech = fields.first();
    if (head.partOfSpeech.isEmpty())
        head.partOfSpeech = partOfSpeech;
    if (partOfSpeech != head.partOfSpeech || head.senses >= leadingSenses)
        return;
    ++head.senses;
    const QStringList words = fields.mid(1);
    const bool nameSense = std::any_of(words.begin(), words.end(), [&](const QString& field) {
        const QString word = field.section(QLatin1Char('('), 0, 0).trimmed();
        return word.compare(head.head, Qt::CaseInsensitive) == 0 && word != head.head;
    });
    if (nameSense)
        return;
    const bool similarTermsToo = std::count_if(words.begin(), words.end(), isSimilarTerm) <= mostSimilarTerms;
    for (const QString& field : words) {
        const QString synonym = synonymOf(field, similarTermsToo);
        if (!storable(synonym) || synonym != synonym.toLower() || spellsByInitials(synonym, head.head)
            || head.seen.contains(synonym))
            continue;
        head.seen.insert(synonym);
        head.synonyms.append(synonym);
    }
}

void writeFile(const QString& path, const QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + path.toStdString());
    for (const QString& line : lines)
        file.write(DictionaryFiles::encode(line + QStringLiteral("\r\n")));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_dictionary <thesaurus.dat> <output folder>\n");
        return 2;
    }
    QFile input(QString::fromLocal8Bit(argv[1]));
    if (!input.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QTextStream in(&input);
    in.readLine(); // the encoding line

    QList<Head> heads;
    QSet<QString> names;
    Head* current = nullptr;
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
        const QStringList fields = line.split(QLatin1Char('|'));
        if (!line.startsWith(QLatin1Char('('))) { // "head|number of senses"
            const QString name = fields.first().trimmed().toLower();
            current = nullptr;
            if (!isWantedHead(name) || names.contains(name))
                continue; // a head's first block holds its leading senses
            names.insert(name);
            heads.append({ name, {}, 0, {}, { name } });
            current = &heads.last();
            continue;
        }
        if (current)
            takeSense(*current, fields);
    }

    const QDir out(QString::fromLocal8Bit(argv[2]));
    QStringList headLines;
    std::map<QString, QStringList> letterLines;
    for (char letter = 'a'; letter <= 'z'; ++letter)
        letterLines[QChar::fromLatin1(letter) + QStringLiteral("synonyms.syn")];
    for (const Head& head : heads) {
        if (head.synonyms.isEmpty())
            continue;
        headLines.append(head.head);
        letterLines[DictionaryFiles::letterFileName(head.head)].append(
            head.head + QLatin1Char('/') + head.synonyms.join(QLatin1Char('/')));
    }
    try {
        writeFile(out.filePath(QStringLiteral("synonyms.syn")), headLines);
        for (const auto& [name, lines] : letterLines)
            writeFile(out.filePath(name), lines);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::printf("%lld heads\n", static_cast<long long>(headLines.size()));
    return 0;
}
