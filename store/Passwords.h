#pragma once

#include "platform/Db.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace Store {

class LocalBatch;

// Passwords of directory logins and of the account live in the keyring (SecretStore); the
// database keeps only the name of the keyring entry (its strPwdKey columns), or Null.

QString directoryPasswordKey(qint64 dirId);
QString defaultDirectoryPasswordKey(); // the login stored for all directories at once
QString accountPasswordKey();

// The password an entry holds; "" for a null key. Throws SecretStore::Unavailable.
QString passwordFor(const QString& key);

// The same, or none when the keyring cannot give it (locked, not running).
std::optional<QString> readablePasswordFor(const QString& key);

// What the user is told about a stored password the keyring could not give, and what to do.
QString unreadPasswordText();

// One save of logins: the statements run on the local file while it lives share one
// transaction, and the keyring entries it is given change after them, right before the
// commit. A keyring that fails rolls the statements back, and a commit that fails puts the
// entries back as they were: either all is stored or nothing. A save made while another
// lives joins that one, whose commit then stores both.
class LoginSave {
public:
    LoginSave();
    ~LoginSave();
    LoginSave(const LoginSave&) = delete;
    LoginSave& operator=(const LoginSave&) = delete;

    // The strPwdKey value that keeps `password` under `key`: the key, or Null for an empty
    // password. `storedKey` is the value the row holds now: when it is `key`, an empty
    // password removes that entry. A password longer than `maxLength` is a DbError.
    QVariant keepPassword(const QString& key, const QString& password, int maxLength, const QString& storedKey);

    void commit();

private:
    struct Change {
        QString key;
        QString password; // "" forgets the entry
    };

    LoginSave* m_outer;
    LoginSave* m_root; // the outermost save, which changes the keyring and commits
    std::unique_ptr<LocalBatch> m_batch;
    std::unique_ptr<Db::Transaction> m_transaction;
    QList<Change> m_changes;
};

} // namespace Store
