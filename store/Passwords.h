#pragma once

#include <QString>
#include <QVariant>

namespace Store {

// Passwords of directory logins and of the account live in the keyring (SecretStore); the
// database keeps only the name of the keyring entry (its strPwdKey columns), or Null.

QString directoryPasswordKey(qint64 dirId);
QString defaultDirectoryPasswordKey(); // the login stored for all directories at once
QString accountPasswordKey();

// Keeps `password` under `key` and returns the value to store in strPwdKey: the key, or Null
// for an empty password, whose entry is forgotten. A password longer than `maxLength` is a
// DbError; no keyring is a SecretStore::Unavailable.
QVariant keepPassword(const QString& key, const QString& password, int maxLength);

// The password an entry holds; "" for a null key.
QString passwordFor(const QString& key);

} // namespace Store
