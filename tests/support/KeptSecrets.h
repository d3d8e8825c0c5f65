#pragma once

#include "platform/SecretStore.h"

// What the keyring keeps under `key`: "" when it keeps nothing there.
inline QString keptSecret(const QString& key)
{
    const std::optional<SecretStore::Secret> secret = SecretStore::read(key);
    return secret ? secret->text : QString();
}
