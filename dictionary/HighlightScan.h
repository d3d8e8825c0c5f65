#pragma once

#include <QStringList>

class RichTextBox;

// Colours every word and phrase of the article that the dictionary knows and locks the
// article (the prepared state):
//   blue   - known, no options chosen;   purple - its occurrence key has a store entry;
//   underlined - a known phrase (it holds a blank).
// Heads are taken in the head-word file's order, so a later head recolours an earlier one
// where they overlap, except inside a phrase already purple and underlined. Two kinds of
// occurrence are left black, unless the user chose options for them: the names of the article
// (see Names), and a word or phrase inside a longer occurrence of another head, whose words
// go together ("pick up", "a little").
//
// colBuffer gets the dictionary line (with CR LF) of every occurrence handled; colWrdsinBlue
// an item "text" "æ" "first_afterLast" for every blue occurrence not listed yet. It starts
// from empty only when the store has no entries.
//
// The scan walks the article's words once and tries only the heads that begin with each word
// (the head-word file indexed by first word), and every file is read once while it stays
// unchanged, instead of one search per head and one file read per occurrence. The article's
// new look is given to it in one change at the end.
//
// Throws std::runtime_error (a file missing or unreadable); what was done until then stays.
namespace HighlightScan {

void run(RichTextBox& article, QStringList& colBuffer, QStringList& colWrdsinBlue);

} // namespace HighlightScan
