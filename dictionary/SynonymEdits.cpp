/*
 * Edits the synonym lines of a word in its letter file. Each edit reads every line with readLines,
 * changes the lines whose head equals the word ignoring case, and writes the whole file back with
 * rewrite. When no line has the head, AddSynonym uses appendHead instead, so the new head also
 * reaches the head-word file. UpdateSynonym and DeleteSynonym change only the letter file.
 */
#include "dictionary/SynonymEdits.h"

#include "dictionary/DictionaryFiles.h"
#include "platform/Failure.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

using namespace DictionaryFiles;

namespace {

bool isHeadLine(const QStringList& fieldList, const QString& word)
{
    // fields always returns at least one element, even for an empty line, so first() has a field
    // to read.
    return fieldList.first().toLower() == word.toLower();
}

QStringList trimmedNonBlank(const QStringList& lines)
{
    QStringList kept;
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty())
            kept.append(line.trimmed());
    }
    return kept;
}

bool holds(const QStringList& fieldList, const QString& synonym)
{
    const QString wanted = synonym.toLower();
    // The head field is searched too, so a piece equal to the head is not added.
    return std::any_of(
        fieldList.cbegin(), fieldList.cend(), [&](const QString& field) { return field.toLower() == wanted; });
}

} // namespace

namespace SynonymEdits {

void AddSynonym(const QString& word, const QString& synonym)
{
    // "/" separates a line's fields, so such a word could only ever be written as another head.
    if (word.contains(QLatin1Char('/')))
        throw Failure(QStringLiteral("\"%1\" holds \"/\", which separates synonyms in the dictionary, so no "
                                     "synonym can be added to it. Please select a word or phrase without \"/\".")
                          .arg(word));
    const QString path = letterFilePath(word);
    // A synonym holding "/" adds several pieces; for example, "big/large" gives two.
    const QStringList pieces = fields(synonym);
    QSet<QString> present; // once a line of the word holds a piece, no later line gets it
    QStringList kept;
    bool found = false;
    for (const QString& line : readLines(path)) {
        // Blank lines are left out of the rewritten file.
        if (line.trimmed().isEmpty())
            continue;
        QString changed = line;
        if (isHeadLine(fields(line), word)) {
            found = true;
            for (const QString& piece : pieces) {
                if (present.contains(piece.toLower()))
                    continue;
                // A piece already held is recorded, so later lines of the head skip it. A piece
                // that was added is not recorded, so each line of the head that lacks it gets it.
                if (holds(fields(changed), piece))
                    present.insert(piece.toLower());
                else
                    changed += QLatin1Char('/') + piece;
            }
        }
        // Lines of other heads are trimmed on the way through as well.
        kept.append(changed.trimmed());
    }
    if (found) {
        rewrite(path, kept);
        return;
    }
    // A new head's line is stored lower-cased, so "Big" with "Large" becomes "big/large".
    appendHead(path, word.toLower() + QLatin1Char('/') + synonym.toLower());
}

void UpdateSynonym(const QString& word, const QString& oldSynonym, const QString& newSynonym)
{
    const QString path = letterFilePath(word);
    QStringList lines = readLines(path);
    for (QString& line : lines) {
        QStringList fieldList = fields(line);
        if (!isHeadLine(fieldList, word))
            continue;
        // The search starts at 1, so the head itself is never renamed. The match is
        // case-sensitive, unlike the head match, and every equal field is replaced.
        for (qsizetype f = 1; f < fieldList.size(); ++f) {
            if (fieldList.at(f) == oldSynonym)
                fieldList[f] = newSynonym;
        }
        line = fieldList.join(QLatin1Char('/'));
    }
    // The file is rewritten even when no line matched.
    rewrite(path, lines);
}

void DeleteSynonym(const QString& word, const QString& synonym)
{
    const QString path = letterFilePath(word);
    QStringList lines = readLines(path);
    for (QString& line : lines) {
        QStringList fieldList = fields(line);
        if (!isHeadLine(fieldList, word) || !fieldList.contains(synonym))
            continue;
        // A line holding the head and one synonym is emptied and then dropped below; for example,
        // deleting "large" from "big/large" drops that line.
        if (fieldList.size() <= 2) {
            line.clear();
            continue;
        }
        // The head is taken off first, so removeAll cannot remove it; for example,
        // "big/large/huge" without "large" becomes "big/huge".
        const QString head = fieldList.takeFirst();
        fieldList.removeAll(synonym);
        fieldList.prepend(head);
        line = fieldList.join(QLatin1Char('/'));
    }
    // This drops the emptied lines along with any other blank ones.
    const QStringList kept = trimmedNonBlank(lines);
    // A file left without lines keeps one line end.
    rewrite(path, kept.isEmpty() ? QStringList { QString() } : kept);
}

} // namespace SynonymEdits
