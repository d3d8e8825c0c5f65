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

// The heads of the head-word file, in file order, found by how they begin: a head that begins
// with a word character under its leading word, case-folded; any other under its first
// character, case-folded. So a scan looks up the words of the article, not every head.
struct HeadIndex {
    QStringList heads;
    QHash<QString, QList<int>> byFirstWord; // head numbers, ascending
    QHash<QChar, QList<int>> byFirstMark;
};

// Both throw std::runtime_error when the file is missing or unreadable.
std::shared_ptr<const LetterIndex> letterIndex(const QString& path);
std::shared_ptr<const HeadIndex> heads(const QString& headWordPath); // blanks left out

void forget(const QString& path);

} // namespace DictionaryCache
