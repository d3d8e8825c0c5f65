#pragma once

#include <QSet>
#include <QString>
#include <QStringView>

#include <vector>

// The names of a text, which no spin may replace: a word that begins with a capital and does
// not begin a sentence ("Main Street", "Frank"), and every word of a run of such words joined
// by blanks, a hyphen, "&" or "and" ("New York", "Chuck and Pat"), also at a sentence start.
// A capitalised word that begins a sentence on its own is a word like any other, and so is
// "I". A sentence begins at the start of the text, after a line break and after ".", "!", "?"
// or an ellipsis; not after the full stop of a title or an initial ("Mr. Frank", "J. Frank").
class Names {
public:
    explicit Names(QStringView text);

    // Whether [start, end) holds a character of a name.
    bool touch(qsizetype start, qsizetype end) const;
    // Whether the text writes `word` (exactly so) as a name or a name's part ("Frank" of
    // "Frank's") somewhere.
    bool holdsWord(QStringView word) const { return m_words.contains(word.toString()); }

private:
    std::vector<int> m_before; // by position: the name characters before it
    QSet<QString> m_words;
};
