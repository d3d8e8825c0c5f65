#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

// Parsed dictionary files and the replacement store's keys, kept while the files stay
// unchanged (same size, modification time and file, and not written by this program since),
// so the scan reads each file once instead of once per run or per word.
namespace DictionaryCache {

// A letter file by lower-cased head: its lines in file order. Blank lines are left out.
using LetterIndex = QHash<QString, QStringList>;

// The heads of the head-word file, in file order, found by how they begin: a head that begins
// with a word character under the hash of its leading word, case-folded; any other under its
// first character, case-folded. So a scan looks up the words of the article, not every head,
// and hashes a word where it stands instead of copying it. Words whose hashes collide share
// a list: a caller compares the heads with the text anyway.
struct HeadIndex {
    QStringList heads;
    QStringList caseFoldedHeads; // one for one, so a match is a plain comparison
    QHash<size_t, QList<int>> byFirstWord; // head numbers, ascending
    QHash<QChar, QList<int>> byFirstMark;
};

inline size_t firstWordKey(QStringView caseFoldedWord)
{
    return qHash(caseFoldedWord);
}

// Both throw std::runtime_error when the file is missing or unreadable.
std::shared_ptr<const LetterIndex> letterIndex(const QString& path);
std::shared_ptr<const HeadIndex> heads(const QString& headWordPath); // blanks left out

// The replacement store's keys as modSynonyms::GetIndexList gives them; a missing store is
// read afresh every time.
std::shared_ptr<const QStringList> storeKeys(const QString& storePath);

void forget(const QString& path);

} // namespace DictionaryCache
