#pragma once

#include <QString>

// How a replacement takes the place of a word in running text.
namespace WordForm {

// `value` in the capitalisation of `replaced`: all capitals when the replaced word has two
// letters or more and no small ones, a capital first letter when it begins with one; else as it
// stands.
QString matchCase(const QString& replaced, const QString& value);

// Makes an indefinite article ("a" or "an" as a whole word, then a blank, then only blanks,
// opening quote marks and brackets: `a "easy"`) at the end of `text` fit `next`, the word that
// now follows it; the article keeps its capitalisation. Only the end of the text is looked at,
// so a long text costs no more than a short one.
void fitArticle(QString& text, const QString& next);

} // namespace WordForm
