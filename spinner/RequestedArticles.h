#pragma once

#include <QString>

#include <optional>

// The spin pop-up's request for a number of articles.
namespace RequestedArticles {

// A request that is a number becomes its absolute value rounded to a whole number, halves to
// the even neighbour ("-12" gives "12", "2.5" gives "2"); any other text stays as it is.
QString rewritten(const QString& request);

// The number of articles to list: the request (already rewritten) when it is a whole number
// from 1 up, at most the possible count; nothing for an empty, zero or non-numeric request.
std::optional<qint32> toList(const QString& request, qint32 possible);

} // namespace RequestedArticles
