#pragma once

#include <QString>

#include <optional>

// The spinner's counts of its article.
namespace ArticleMeasures {

// Words are runs of characters other than the blank and the line break CR LF (a lone CR or
// LF and a tab are part of a word).
int wordCount(const QString& text);

// n of `total` as a percentage rounded to two decimals, halves to even, in its shortest
// form with the user's decimal separator and "%" ("12.5%", "0.62%", "0%"); none for a total
// of 0.
std::optional<QString> percentage(qint64 n, qint64 total);

// The count shown in a "Total Words: n" caption; 0 when there is none.
qint64 shownTotal(const QString& caption);

} // namespace ArticleMeasures
