#pragma once

#include "platform/Db.h"
#include "platform/Failure.h"

#include <QStringList>

#include <functional>

// The local directory catalogue (tDirectory's catalogue columns and tDirCategory) brought in
// line with the maker's remote catalogue.
namespace Store {

// What one update did.
struct CatalogueChanges {
    enum class Outcome {
        UpToDate, // the remote catalogue is not later than the local one: nothing written
        Updated,
        Cancelled, // the run was cancelled while the connection string was awaited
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
    // Remote directories not stored: an address that is not http or https, or longer than the
    // local column holds.
    int skipped = 0;
    int cut = 0; // names and traffic ranks cut to the local columns' sizes
    // Directories whose address moved to another site: their stored login was removed.
    QStringList loginsRemoved;
};

// The longest catalogue values the local columns hold.
namespace CatalogueSizes {
    constexpr int name = 250; // strArtDir
    constexpr int address = 2048; // strDirURL: a longer one is not stored at all
    constexpr int trafficRank = 50; // strAlexaRank
    constexpr int categoryName = 100; // strCatName
}

// What the caller sees of an update while it runs.
struct CatalogueWatch {
    // Asked after each slice of remote rows; false stops the update, which then writes nothing.
    std::function<bool()> carryOn = [] { return true; };
    std::function<void(qint64 read, qint64 total)> rowsRead = [](qint64, qint64) {};
    std::function<void(qint64 written, qint64 total)> rowsWritten = [](qint64, qint64) {};
};

// The remote catalogue cannot be taken over (no date, nothing activated, a row without id).
class CatalogueError : public Failure {
public:
    using Failure::Failure;
};

// When the remote catalogue date is later than the local one, makes the local catalogue hold
// exactly the remote's activated directories and its categories, matched by id, in one local
// transaction: it commits completely or changes nothing. Only the catalogue columns are
// written; the user's notes and favourite of a directory that stays are kept, its login too
// unless its address moved to another origin (scheme, host, port), and a directory that
// leaves or moves takes its own stored password out of the keyring. Every row is then
// stamped with the remote date; a date more than a day ahead of the clock counts as now, and
// so does a local one (it would hold back every later update). Values longer than the local
// columns are cut, or the directory is skipped, and counted. Throws ConnectionLost,
// CatalogueError, DbError, or a Failure when the remote catalogue cannot be read (the
// driver's text is then in the error log).
CatalogueChanges synchroniseCatalogue(Db::Session& remote, const CatalogueWatch& watch = {});

} // namespace Store
