#include "store/Passwords.h"

#include "platform/Failure.h"
#include "platform/FolderIdentity.h"
#include "platform/SecretStore.h"
#include "store/StoredQuery.h"

#include <QDir>
#include <QUrl>

namespace Store {

namespace {

    LoginSave* currentSave = nullptr;

    using Before = std::pair<SecretStore::Entry, std::optional<SecretStore::Secret>>;

    // Puts back what the entries held before a save changed them, as far as the keyring lets:
    // an entry it will not put back (it went away halfway) is logged, and the save's own
    // failure is what the caller gets.
    void restore(const QList<Before>& before)
    {
        for (auto [entry, secret] : before) {
            continueAfterFailure([&] {
                if (!secret) {
                    if (!SecretStore::remove(entry.key))
                        throw Failure(QStringLiteral("The keyring entry %1 could not be put back.").arg(entry.key));
                    return;
                }
                entry.origin = secret->origin;
                SecretStore::store(entry, secret->text);
            });
        }
    }

} // namespace

QString directoryPasswordKey(qint64 dirId)
{
    return QStringLiteral("directory/%1").arg(dirId);
}

QString defaultDirectoryPasswordKey()
{
    return QStringLiteral("directory/default");
}

QString accountPasswordKey()
{
    return QStringLiteral("account");
}

QString directoryEntryKey(qint64 dirId, const QString& storedKey)
{
    if (storedKey.isEmpty() || storedKey == defaultDirectoryPasswordKey())
        return storedKey;
    return directoryPasswordKey(dirId);
}

QString originOf(const QString& address)
{
    const QUrl url(address.trimmed());
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString origin = url.scheme().toLower() + QStringLiteral("://") + url.host().toLower();
    return url.port() == -1 ? origin : origin + QStringLiteral(":%1").arg(url.port());
}

QString directoryEntryLabel(const QString& name, const QString& address)
{
    const QString host = QUrl(address.trimmed()).host();
    return host.isEmpty() ? QStringLiteral("Velloric: %1").arg(name)
                          : QStringLiteral("Velloric: %1 (%2)").arg(name, host);
}

QString accountEntryLabel()
{
    return QStringLiteral("Velloric: account login");
}

qint64 directoryCount()
{
    const Db::Result result = runLocalStatement(QStringLiteral("select count(*) as n from tDirectory"));
    return result.rows.isEmpty() ? 0 : result.rows.first().integer(QStringLiteral("n"));
}

QString passwordFor(const QString& key, const QString& origin)
{
    if (key.isEmpty())
        return {};
    const std::optional<SecretStore::Secret> secret = SecretStore::read(key);
    // The database says there is a password: a keyring without it cannot give it.
    if (!secret)
        throw PasswordGone(unreadPasswordText());
    // An entry that names no site may have been kept for any: it is not sent to this one.
    if (!origin.isEmpty() && key != defaultDirectoryPasswordKey() && secret->origin != origin)
        throw PasswordForAnotherSite(secret->origin, origin);
    return secret->text;
}

PasswordForAnotherSite::PasswordForAnotherSite(const QString& keptFor, const QString& site)
    : PasswordGone(QStringLiteral("The stored password was kept for %1, not for %2: it is not sent there. Enter the "
                                  "directory's password again in its login.")
                       .arg(keptFor.isEmpty() ? QStringLiteral("no site") : keptFor, site))
    , m_reason(QStringLiteral("its stored login was kept for %1, not for its site %2")
                   .arg(keptFor.isEmpty() ? QStringLiteral("no site") : keptFor, site))
{
}

QString unreadLoginReason(const SecretStore::Unavailable& unread)
{
    if (const auto* misplaced = dynamic_cast<const PasswordForAnotherSite*>(&unread))
        return misplaced->reason();
    if (unread.cause().isEmpty())
        return {};
    return QStringLiteral("its stored login could not be read: %1").arg(unread.cause());
}

std::optional<QString> readablePasswordFor(const QString& key)
{
    try {
        return passwordFor(key);
    } catch (const SecretStore::Unavailable&) {
        return std::nullopt;
    }
}

QString unreadPasswordText()
{
    // A copy reads none of the logins stored for the folder it was copied from.
    const QString original = FolderIdentity::copiedFrom();
    if (!original.isEmpty())
        return QStringLiteral("The stored password could not be read: this program folder is a copy of \"%1\", and "
                              "a copy does not read the logins stored for the folder it was copied from. This "
                              "folder's logins must be entered again.")
            .arg(QDir::toNativeSeparators(original));
    return QStringLiteral(
        "The stored password could not be read: the desktop's keyring is locked or not running, "
        "or no longer holds it. Start or unlock the keyring of your desktop and open this again. Until then the "
        "stored password is kept as it is.");
}

LoginSave::LoginSave()
    : m_outer(currentSave)
    , m_root(m_outer ? m_outer->m_root : this)
{
    if (!m_outer) {
        m_batch = std::make_unique<LocalBatch>();
        m_transaction = std::make_unique<Db::Transaction>(m_batch->session());
    }
    currentSave = this;
}

LoginSave::~LoginSave()
{
    currentSave = m_outer;
}

QVariant LoginSave::keepPassword(const QString& key, const QString& password, int maxLength, const QString& storedKey,
    const QString& label, const QString& origin)
{
    textParameter(password, maxLength); // refuses a longer one before anything is kept
    // An empty password without an entry of its own needs no keyring.
    if (!password.isEmpty() || storedKey == key)
        m_root->m_changes.append(Change { { key, label, origin }, password });
    return password.isEmpty() ? QVariant() : QVariant(key);
}

void LoginSave::forgetPassword(const QString& key)
{
    m_root->m_changes.append(Change { { key, {}, {} }, {} });
}

void LoginSave::commit()
{
    if (m_outer)
        return; // the outer save commits
    QList<Before> before;
    // Each entry is read first, so it can be put back; a keyring that must be unlocked first,
    // or is not running, changes nothing, and the statements roll back as this goes.
    try {
        for (const Change& change : std::as_const(m_changes))
            before.append({ change.entry, SecretStore::readBeforeChange(change.entry.key) });
    } catch (const SecretStore::Unavailable& failure) {
        throw SecretStore::Unavailable(QStringLiteral("Nothing was stored. %1").arg(failure.text()));
    }
    try {
        for (qsizetype i = 0; i < m_changes.size(); ++i) {
            const Change& change = m_changes.at(i);
            if (!change.password.isEmpty())
                SecretStore::store(change.entry, change.password);
            else if (before.at(i).second && !SecretStore::remove(change.entry.key))
                throw SecretStore::Unavailable(
                    QStringLiteral("The stored password could not be removed: the keyring did not answer."));
        }
        m_transaction->commit();
    } catch (...) {
        restore(before);
        throw;
    }
}

} // namespace Store
