// Writes the shipped synonym dictionary from a MyThes thesaurus (th_en_US_v2.dat):
//   make_dictionary <thesaurus> <output folder>
// gives "synonyms.syn" (one head per line) and "asynonyms.syn" .. "zsynonyms.syn" (the head,
// then its synonyms, split by "/"). A head's synonyms come from all its senses, without
// antonyms, without notes such as "(generic term)", without duplicates, and without any
// text the files cannot hold (a "/" or a character outside their code page).

#include "dictionary/DictionaryFiles.h"
#include "platform/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <cstdio>
#include <map>

namespace {

struct Head {
    QString head;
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

// A synonym field without its note; empty for an antonym.
QString synonymOf(const QString& field)
{
    static const QRegularExpression note(QStringLiteral("\\s*\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch match = note.match(field);
    if (match.hasMatch() && match.captured(1) == QLatin1String("antonym"))
        return {};
    return (match.hasMatch() ? field.left(match.capturedStart()) : field).trimmed();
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
    QHash<QString, qsizetype> byName;
    Head* current = nullptr;
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
        const QStringList fields = line.split(QLatin1Char('|'));
        if (!line.startsWith(QLatin1Char('('))) { // "head|number of senses"
            const QString name = fields.first().trimmed().toLower();
            current = nullptr;
            if (!storable(name))
                continue;
            if (!byName.contains(name)) {
                byName.insert(name, heads.size());
                heads.append({ name, {}, { name } });
            }
            current = &heads[byName.value(name)];
            continue;
        }
        if (!current)
            continue;
        for (const QString& field : fields.mid(1)) {
            const QString synonym = synonymOf(field);
            if (storable(synonym) && !current->seen.contains(synonym.toLower())) {
                current->seen.insert(synonym.toLower());
                current->synonyms.append(synonym);
            }
        }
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
