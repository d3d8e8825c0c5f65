#pragma once

#include <QString>
#include <QStringList>

// The replacement store "try.xml": for single occurrences of the spinner's article, the
// occurrence's own text and the replacement options chosen for it.
//
//   <Root><SynonymReplacement><Index>5_9</Index><Synonyms>quick</Synonyms>
//         <Synonyms>fast</Synonyms></SynonymReplacement>...</Root>
//
// Every operation reads the whole file and writes it back before it returns, so the spin's
// text appends and the project reader's whole-file writes are seen by the next call. The
// file is UTF-8 without an XML declaration; with no entries it reads "<Root></Root>".
//
// Keys reach XPath only as variables, so a key from a project file selects nothing else.
// A store that is missing or does not parse is never written: every operation that would
// change it throws a Failure that says so, and the reading ones see an empty store.
// Lists of keys or values hold the matches in document order and then one empty slot.
namespace modSynonyms {

QString storePath(); // "try.xml" of the program folder

// The values of the entries under `key`. A missing or broken file reads as an empty store.
QStringList GetSynonymList(const QString& path, const QString& key);

// Appends an entry with the key and the occurrence's own text; does not look for the key.
// Nothing happens for an empty path. Throws when the file cannot be read or written.
void AddReplacement(const QString& path, const QString& key, const QString& occurrence);

// Appends a value to the first entry under `key`; without one the file is left as it was.
// Failures other than an unreadable store are logged, and the caller goes on.
void AddSynonymToReplacement(const QString& path, const QString& key, const QString& value);

// Removes every entry. Throws when the file is missing, broken or cannot be written.
void ClearReplacements(const QString& path);

// With `wholeEntry` the entry under `key` goes, and the flag is cleared. Otherwise, in an
// entry with more than two values the first value equal to `value` goes (the occurrence's
// own text included); an entry with two or fewer goes whole. Failures other than an
// unreadable store are logged, and the caller goes on.
void RemoveSynonymFromReplacement(const QString& path, const QString& key, const QString& value, bool& wholeEntry);

// The whole entry under each key goes, as RemoveSynonymFromReplacement with the whole-entry
// flag does for one key, but with one reading and one writing of the file. Failures other
// than an unreadable store are logged, and the caller goes on.
void RemoveEntries(const QString& path, const QStringList& keys);

// Every entry's key. A failure (logged) gives a list without slots.
QStringList GetIndexList(const QString& path);

// Removes the entries whose key a_b has start <= a and b < end, and returns how many went
// (an entry with two keys counts once). A key that is not two numbers, or a file that cannot
// be written (logged), stops it with the file unchanged and 0 returned.
int RemoveReplacementsInRange(const QString& path, qint64 start, qint64 end);

// The keys, ordered by their first number (equal ones keep document order). A failure
// (a key without a first number) gives a list without slots.
QStringList GetSortedIndexList(const QString& path);

// Every entry in document order: its key and its values, read in one go for callers that
// work on a store that does not change meanwhile. A missing or broken file reads as empty.
QList<std::pair<QString, QStringList>> GetEntries(const QString& path);

} // namespace modSynonyms
