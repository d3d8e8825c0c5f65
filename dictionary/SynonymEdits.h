#pragma once

#include <QString>

// Growing and correcting the dictionary from the synonym list. `word` is the head whose line
// changes (the selected word or phrase); its letter file is chosen by its first character.
// Each throws std::runtime_error when a file cannot be read or written; a failure before the
// write leaves the files as they were.
namespace SynonymEdits {

// Appends `synonym` ("/" in it separates several) to every line of the word unless the line
// already holds it in any letter case. A word without a line becomes a new head in its letter
// file and in the head-word file, both lower-cased. The rewrite trims lines and drops blank ones.
// A word that holds "/" cannot be a head: it is refused with a Failure and nothing is written.
void AddSynonym(const QString& word, const QString& synonym);

// Replaces every synonym field equal to `oldSynonym` on the word's lines by `newSynonym`; the
// head and the other lines stay exactly as they were.
void UpdateSynonym(const QString& word, const QString& oldSynonym, const QString& newSynonym);

// Removes every synonym field equal to `synonym` from the word's lines that hold it; such a
// line left with at most one synonym field before the removal goes entirely. The rewrite trims
// lines and drops blank ones. The head-word file is not changed.
void DeleteSynonym(const QString& word, const QString& synonym);

} // namespace SynonymEdits
