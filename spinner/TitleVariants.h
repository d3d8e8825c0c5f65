#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The dictionary lines whose head matches a word (head and word compared lower-cased), each
// split into its fields, head first, in file order.
using HeadLinesOf = std::function<QList<QStringList>(const QString& word)>;

class ReservedKeywords;

// One variant per synonym of each title word that is not reserved: the title with that word,
// wherever it stands as a whole word, replaced by the synonym in the word's capitals (an "a" or
// "an" before it made to fit). The title itself when no word has a synonym; nothing for an
// empty title.
QStringList titleVariants(const QString& title, const ReservedKeywords& reserved, const HeadLinesOf& headLinesOf);

// The same, from the letter dictionary files. Throws std::runtime_error when a title word's
// letter file is missing.
QStringList titleVariants(const QString& title, const ReservedKeywords& reserved);
