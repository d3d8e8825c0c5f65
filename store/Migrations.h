#pragma once

#include "platform/Db.h"

namespace Store {

// The version of the local file's tables this program works with, kept in the file as
// `PRAGMA user_version`. The shipped file is made at this version; each change of the tables
// or of the stored queries after it is a numbered migration.
inline constexpr int schemaVersion = 4;

// A local file the store does not use, since it was made by a newer program or is damaged:
// nothing is written into it. Its text names the file, what is wrong and what to do. The store
// writes it to the error log and shows it once per program run; the routines it ends do not
// write it again.
class RefusedDatabase : public DbError {
public:
    using DbError::DbError;
    bool inErrorLog() const override { return true; }
};

// Brings the file that `session` has open up to schemaVersion, one numbered migration after the
// other, all in one transaction, and its stored queries to this program's. A file without any
// table (an empty file) gets every table and query. A file of a later version, made by a newer
// program, is refused with a RefusedDatabase; nothing in it is changed.
void migrate(Db::Session& session);

// migrate() for the program folder's file, once per file while the program runs (a file put
// in its place, such as a copy put back, is another), after a look at whether the file is
// whole: every operation of the store calls it before its first statement. A damaged file is
// refused with a RefusedDatabase, as a newer one is.
void migrateOnce(Db::Session& session, const QString& databaseName);

// Refuses the file `databaseName` when `error` says it is damaged or is no database; else
// does nothing. For the failures that come before migrateOnce can look (the opening).
void refuseDamaged(const DbError& error, const QString& databaseName);

} // namespace Store
