#pragma once

#include "platform/Db.h"

// The tables and stored queries of this program's Brenholt.mdb, built in from data/database/:
// the build makes the shipped file from them, and the store a new file's tables and an older
// file's queries.
namespace Store {

// Makes every table, view and stored query, and the empty account row, in the file that
// `session` has open, which holds none; the file then carries this program's version. Each
// query is prepared once, so a broken one fails here.
void createTables(Db::Session& session);

// Puts this program's stored queries in place of every query the file holds: a query that
// changed since the file was made is replaced, one that is new is added.
void replaceStoredQueries(Db::Session& session);

} // namespace Store
