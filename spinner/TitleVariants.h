#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The dictionary lines whose head matches a word (head and word compared lower-cased), each
// split into its fields, head first, in file order.
using HeadLinesOf = std::function<QList<QStringList>(const QString& word)>;

class ReservedKeywords;

// One variant per synonym of each title word that is neither reserved nor a name: the title
// with that word, wherever it stands as a whole word and no name, replaced by the synonym in the
// word's capitals (an "a" or "an" before it made to fit). The title itself when no word has a
// synonym; nothing for an empty title.
//
// A title in title case ("Ten Tips For A Clean Kitchen") tells nothing by its capitals: its
// names are the words that `article` writes as names. Any other title is read as a sentence
// (see Names), and the article's names are names in it too.
QStringList titleVariants(
    const QString& title, const QString& article, const ReservedKeywords& reserved, const HeadLinesOf& headLinesOf);

// The same, from the letter dictionary files. Throws std::runtime_error when a title word's
// letter file is missing.
QStringList titleVariants(const QString& title, const QString& article, const ReservedKeywords& reserved);
