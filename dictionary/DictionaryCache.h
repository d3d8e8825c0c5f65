#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

// Parsed dictionary files, kept while the files stay unchanged (same size and time, and not
// written by this program since), so the scan reads each file once instead of once per word.
namespace DictionaryCache {

// A letter file by lower-cased head: its lines in file order. Blank lines are left out.
using LetterIndex = QHash<QString, QStringList>;

// A head of the head-word file, with its leading word case-folded (empty when the head does
// not begin with a word character), by which the scan finds its candidates.
struct HeadWord {
    QString text;
    QString firstWord;
};

// Both throw std::runtime_error when the file is missing or unreadable.
std::shared_ptr<const LetterIndex> letterIndex(const QString& path);
std::shared_ptr<const QList<HeadWord>> heads(const QString& headWordPath); // in file order, blanks left out

void forget(const QString& path);

} // namespace DictionaryCache
