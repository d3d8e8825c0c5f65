#pragma once

#include <QString>

#include <optional>

#include "platform/Failure.h"

// Passwords the programs keep, held by the desktop's Secret Service (never in a file of the
// program folder). Each call waits for the service on a local event loop, at most as long as
// the KeyringWaitSeconds setting says. Nothing here unlocks a locked keyring: a locked entry
// is one that cannot be read now. Each entry carries the id of the program folder that keeps it
// (FolderIdentity): a folder reads, replaces and deletes its own entries only, and those kept
// before entries named their folder, which it reads while it has none of its own and replaces
// at its next store. A reply of the service that cannot be read is a failure, never an empty
// password.
namespace SecretStore {

class Unavailable : public Failure {
public:
    // `cause`: what kept the secret, in the words of a report that goes on after "could not be
    // read: " (no full stop); "" when none is known.
    explicit Unavailable(const QString& text, const QString& cause = {})
        : Failure(text)
        , m_cause(cause)
    {
    }
    QString cause() const { return m_cause; }

private:
    QString m_cause;
};

// Where an entry shows in the desktop's password manager, and the site its secret is for.
struct Entry {
    QString key;
    QString label; // "" is "Velloric"; the manager shows it with the program folder's path
    QString origin; // "scheme://host[:port]"; "" for a secret that belongs to no one site
};

// What an entry holds.
struct Secret {
    QString text;
    QString origin; // as it was stored; "" for none
};

// Keeps `secret` under `entry.key` in the default collection, in place of what was kept
// there. Throws Unavailable, with a message for the user, when the secret cannot be kept (no
// keyring; a locked default collection, or a locked one that holds the entry, which the
// message names; one that will not delete what was kept there before without a
// confirmation); what was kept there before is then kept still.
void store(const Entry& entry, const QString& secret);

// None when no secret is kept under `key`. Entries are found by their attributes but the
// schema, which a collection locked since the keyring started does not match: there they
// show as locked. Another keyring service may hide them altogether, so none is only told
// while no collection is locked. Of two entries under one key, the one written last is read.
// Throws Unavailable when the service cannot be asked, holds the entry locked, or finds none
// while one of its collections is locked.
std::optional<Secret> read(const QString& key);

// What a store or a removal under `key` changes, as read() reads it, but none when no entry
// is found, whatever is locked: a new entry is kept while a keyring that holds none of this
// folder's entries under `key` stays locked. Throws Unavailable, with a message for the user,
// when the save must wait: the default collection is locked, or a locked one holds the entry
// (the message names it), or the service cannot be asked.
std::optional<Secret> readBeforeChange(const QString& key);

// Why no session bus can be found, where the program learnt it while it could (Trevalle asks the
// display that alone names the bus once, at its start): a report that no keyring answered then
// says so in place of advising to start or unlock the keyring. In the words of a report that goes
// on after "could not be read: ". The programs this one starts inherit it.
void setSessionBusUnknown(const QString& why);

// Forgets the secret kept under `key`, if any; false when the service could not be asked,
// holds the entry locked, or finds none while one of its collections is locked.
bool remove(const QString& key);

} // namespace SecretStore
