#pragma once

#include "platform/Db.h"
#include "platform/SecretStore.h"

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

// The entry a directory's row points at: its own, named after its id whatever name the row
// holds (a copied or restored file may name another directory's), the login for all
// directories, or "" when the row holds none.
QString directoryEntryKey(qint64 dirId, const QString& storedKey);

// "scheme://host[:port]" of an address: the site a directory's password is kept for.
QString originOf(const QString& address);

// How a directory's entry shows in the desktop's password manager.
QString directoryEntryLabel(const QString& name, const QString& address);
QString accountEntryLabel();

// How many directories the list holds: a login for all of them replaces this many.
qint64 directoryCount();

// A stored password that will not come back by waiting: the keyring answers, with the
// collection that would hold it unlocked, and has no such entry, or holds it for another site.
// The user must enter it again.
class PasswordGone : public SecretStore::Unavailable {
public:
    using SecretStore::Unavailable::Unavailable;
};

// A stored password that is not sent to the site it was asked for: it was kept for another
// site, or for none.
class PasswordForAnotherSite : public PasswordGone {
public:
    PasswordForAnotherSite(const QString& keptFor, const QString& site);
    // Why the directory's login was not used, as the words of a report: "its stored login was
    // kept for ...".
    QString reason() const { return m_reason; }

private:
    QString m_reason;
};

// The password an entry holds; "" for a null key. An entry the database names and the
// keyring cannot give (locked, not running) throws SecretStore::Unavailable; one it does not
// hold throws PasswordGone. When `origin` is given, a directory's own entry kept for another
// site, or for none, throws PasswordForAnotherSite; the login for all directories goes to every
// site.
QString passwordFor(const QString& key, const QString& origin = {});

// The same, or none when the keyring cannot give it.
std::optional<QString> readablePasswordFor(const QString& key);

// Why a directory's login was not used, as the words of a report ("its stored login could not
// be read: the keyring \"Login\" is locked (...)"): the cause the keyring's failure names, or
// its kept site; "" when neither is known.
QString unreadLoginReason(const SecretStore::Unavailable& unread);

// What the user is told about a stored password the keyring could not give, and what to do:
// in a program folder found to be a copy in this run, that its logins must be entered again.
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
    // password removes that entry. A password longer than `maxLength` is a DbError. The entry
    // shows as `label` and holds the site `origin` it is for ("" for none).
    QVariant keepPassword(const QString& key, const QString& password, int maxLength, const QString& storedKey,
        const QString& label = {}, const QString& origin = {});

    // Removes the entry under `key` with the rest of the save: nothing points at it any more.
    void forgetPassword(const QString& key);

    void commit();

private:
    struct Change {
        SecretStore::Entry entry;
        QString password; // "" forgets the entry
    };

    LoginSave* m_outer;
    LoginSave* m_root; // the outermost save, which changes the keyring and commits
    std::unique_ptr<LocalBatch> m_batch;
    std::unique_ptr<Db::Transaction> m_transaction;
    QList<Change> m_changes;
};

} // namespace Store
