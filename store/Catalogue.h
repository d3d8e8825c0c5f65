#pragma once

#include "platform/Db.h"
#include "platform/Failure.h"

// The local directory catalogue (tDirectory's catalogue columns and tDirCategory) brought in
// line with the maker's remote catalogue.
namespace Store {

// What one update did.
struct CatalogueChanges {
    enum class Outcome {
        UpToDate, // the remote catalogue is not later than the local one: nothing written
        Updated,
        Cancelled, // the cancel flag was set while the connection string was awaited
    };
    struct Counts {
        int inserted = 0;
        int updated = 0;
        int unchanged = 0;
        int removed = 0;
    };
    Outcome outcome = Outcome::UpToDate;
    Counts directories;
    Counts categories;
    int skipped = 0; // remote directories whose address is not http or https: not stored
};

// The remote catalogue cannot be taken over (no date, nothing activated, a row without id).
class CatalogueError : public Failure {
public:
    using Failure::Failure;
};

// When the remote catalogue date is later than the local one, makes the local catalogue hold
// exactly the remote's activated directories and its categories, matched by id, in one local
// transaction: it commits completely or changes nothing. Only the catalogue columns are
// written; the user's login, notes and favourite of a directory that stays are kept, and a
// directory that leaves takes its stored password out of the keyring. Every row is then
// stamped with the remote date. Throws ConnectionLost, CatalogueError or DbError.
CatalogueChanges synchroniseCatalogue(const Db::Connection& remote);

} // namespace Store
