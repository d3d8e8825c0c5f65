#pragma once

#include <QString>

#include <stdexcept>

// Passwords the programs keep, held by the desktop's Secret Service (never in a file of the
// program folder). Each call waits for the service on a local event loop.
namespace SecretStore {

class Unavailable : public std::runtime_error {
public:
    explicit Unavailable(const QString& text)
        : std::runtime_error(text.toStdString())
    {
    }
    QString text() const { return QString::fromUtf8(what()); }
};

// Throws Unavailable, with a message for the user, when the secret cannot be kept.
void store(const QString& key, const QString& secret);

// "" when no secret is kept under `key`; throws Unavailable when the service cannot be asked.
QString read(const QString& key);

// Forgets the secret kept under `key`, if any; false when the service could not be asked.
bool remove(const QString& key);

} // namespace SecretStore
