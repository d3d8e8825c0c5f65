#pragma once

#include <QStringList>

// The synonyms the list shows for a word: the fields after the head, trimmed, of the first
// line of the word's letter file that has at least one synonym and whose head equals the
// word lower-cased exactly (a head stored with capitals or blanks is never found). Nothing
// for the empty word or a word without a line. Throws std::runtime_error when the letter
// file is missing or unreadable.
namespace SynonymList {

QStringList synonymsOf(const QString& word);

} // namespace SynonymList
