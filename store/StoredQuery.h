#pragma once

#include "platform/Db.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>

namespace Store {

// How every operation of Class1 and Class2 reaches the local file: one connection per call,
// the named SQL text looked up in the file's own table of stored queries (once per file), the
// values bound in the order the query expects them.

Db::Result runStoredQuery(const QString& name, const QVariantList& parameters = {});
Db::Result runLocalStatement(const QString& sql, const QVariantList& parameters = {});

// For work of many calls: while a batch lives, the two calls above share its one open
// connection and reuse what they prepared, instead of opening the file for each call. A
// Db::Transaction on session() makes the batch's calls commit together or not at all.
class LocalBatch {
public:
    LocalBatch();
    ~LocalBatch();
    LocalBatch(const LocalBatch&) = delete;
    LocalBatch& operator=(const LocalBatch&) = delete;

    Db::Session& session() { return *m_session; }

private:
    std::unique_ptr<Db::Session> m_session;
    LocalBatch* m_outer;
};

// A save the user asked for that the local file did not take: the failure's whole text (the
// stored query, the driver's words) goes to the error log under `source`, and a Failure follows
// that says in the user's words that `what` was not stored, why, and that what they entered
// is kept. A refused file passes as it is: it was told already. Called in the handler that
// caught `error`.
[[noreturn]] void saveFailed(const DbError& error, const QString& what, const QString& source);

// Parameter values. A text longer than `size` is refused, so nothing longer is stored.
QVariant textParameter(const QString& text, int size);
QVariant dateParameter(const QDate& date); // Null for the zero date

} // namespace Store
