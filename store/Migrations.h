#pragma once

#include "platform/Db.h"

namespace Store {

// The version of the local file's tables this program works with, kept in the file as
// `PRAGMA user_version`. The shipped file is made at this version; each change of the tables
// after it is a numbered migration.
inline constexpr int schemaVersion = 1;

// Brings the file that `session` has open up to schemaVersion, one numbered migration after the
// other, all in one transaction. A file of a later version, made by a newer program, is
// refused with a DbError that says so; nothing in it is changed.
void migrate(Db::Session& session);

// migrate() for the program folder's file, once per file while the program runs: every
// operation of the store calls it before its first statement.
void migrateOnce(Db::Session& session, const QString& databaseName);

} // namespace Store
