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
    using Failure::Failure;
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

// Keeps `secret` under `entry.key`, in place of what was kept there. Throws Unavailable, with
// a message for the user, when the secret cannot be kept (no keyring, a locked one, one that
// will not delete what was kept there before without a confirmation); what was kept there
// before is then kept still.
void store(const Entry& entry, const QString& secret);

// None when no secret is kept under `key`. A keyring that came up locked shows none of the
// entries it holds, in whichever of its collections: none is only told while none of them is
// locked. Throws Unavailable when the service cannot be asked, holds the entry locked, or
// finds none while one of its collections is locked.
std::optional<Secret> read(const QString& key);

// Forgets the secret kept under `key`, if any; false when the service could not be asked,
// holds the entry locked, or finds none while one of its collections is locked.
bool remove(const QString& key);

} // namespace SecretStore
