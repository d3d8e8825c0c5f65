#pragma once

#include <QString>

class RichTextBox;

// Which occurrence of the article a click or a drag picks. Positions are 1-based; an
// occurrence runs from `start` to one before `end`. Words are split at every character that
// is not a digit, an ASCII letter or a character of code 127 and above in Windows-1252, so
// a blank, an apostrophe, a hyphen and an underscore all end a word. Underlined delimiters
// lie inside a known phrase and do not end it.
namespace OccurrencePicking {

struct Occurrence {
    int start = 0;
    int end = 0;
};

bool isDelimiter(QChar c);

// The word at the character `charIndex` (0-based) was pressed on; a click on the blank after
// a word takes that word. With a selection when the button went down, the word runs on over
// underlined delimiters.
Occurrence clicked(const RichTextBox& article, int charIndex, bool hadSelection);

// The whole words from the occurrence where the drag began (`current`, start 0 for none) to
// the word where it was released.
Occurrence dragged(const RichTextBox& article, int charIndex, Occurrence current);

// The clicked occurrence as shown: without "," "." the double quote and "!".
QString shownText(const QString& occurrence);

// How often `word` occurs as a whole word, any case; each search starts one character after
// the previous find. Moves the article's selection.
int wholeWordCount(RichTextBox& article, const QString& word);

} // namespace OccurrencePicking
