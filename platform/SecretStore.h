#pragma once

#include <QString>

#include "platform/Failure.h"

// Passwords the programs keep, held by the desktop's Secret Service (never in a file of the
// program folder). Each call waits for the service on a local event loop.
namespace SecretStore {

class Unavailable : public Failure {
public:
    using Failure::Failure;
};

// Throws Unavailable, with a message for the user, when the secret cannot be kept.
void store(const QString& key, const QString& secret);

// "" when no secret is kept under `key`; throws Unavailable when the service cannot be asked.
QString read(const QString& key);

// Forgets the secret kept under `key`, if any; false when the service could not be asked.
bool remove(const QString& key);

} // namespace SecretStore
