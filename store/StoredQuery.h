#pragma once

#include "platform/Db.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace Store {

// How every operation of Class1 and Class2 reaches the local file: one connection per call,
// the named SQL text looked up in the file's own table of stored queries, the values bound
// in the order the query expects them.

Db::Result runStoredQuery(const QString& name, const QVariantList& parameters = {});
Db::Result runLocalStatement(const QString& sql, const QVariantList& parameters = {});

// Parameter values. A text longer than `size` is refused, so nothing longer is stored; an
// id given as a label's text must be a whole number.
QVariant textParameter(const QString& text, int size);
QVariant idParameter(const QString& text);
QVariant dateParameter(const QDate& date); // Null for the zero date

} // namespace Store
