#include "store/Passwords.h"

#include "platform/SecretStore.h"
#include "store/StoredQuery.h"

namespace Store {

namespace {

    LoginSave* currentSave = nullptr;

    // Puts back what the entries held before a save changed them, as far as the keyring lets.
    void restore(const QList<std::pair<QString, QString>>& before)
    {
        for (const auto& [key, secret] : before) {
            try {
                secret.isEmpty() ? void(SecretStore::remove(key)) : SecretStore::store(key, secret);
            } catch (const SecretStore::Unavailable&) {
                // The keyring went away halfway: nothing more can be put back.
            }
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

QString passwordFor(const QString& key)
{
    return key.isEmpty() ? QString() : SecretStore::read(key);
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
    return QStringLiteral("The stored password could not be read: the desktop's keyring is locked or not running. "
                          "Start or unlock the keyring of your desktop and open this again. Until then the "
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

QVariant LoginSave::keepPassword(const QString& key, const QString& password, int maxLength, const QString& storedKey)
{
    textParameter(password, maxLength); // refuses a longer one before anything is kept
    // An empty password without an entry of its own needs no keyring.
    if (!password.isEmpty() || storedKey == key)
        m_root->m_changes.append({ key, password });
    return password.isEmpty() ? QVariant() : QVariant(key);
}

void LoginSave::commit()
{
    if (m_outer)
        return; // the outer save commits
    QList<std::pair<QString, QString>> before;
    // Each entry is read first, so it can be put back; a keyring that cannot be read changes
    // nothing, and the statements roll back as this goes.
    try {
        for (const Change& change : std::as_const(m_changes))
            before.append({ change.key, SecretStore::read(change.key) });
    } catch (const SecretStore::Unavailable& failure) {
        throw SecretStore::Unavailable(
            QStringLiteral("Nothing was stored: the password could not be kept, since the desktop's keyring is "
                           "locked or not running. Start or unlock the keyring of your desktop and try again. (%1)")
                .arg(failure.text()));
    }
    try {
        for (qsizetype i = 0; i < m_changes.size(); ++i) {
            const Change& change = m_changes.at(i);
            if (!change.password.isEmpty())
                SecretStore::store(change.key, change.password);
            else if (!before.at(i).second.isEmpty() && !SecretStore::remove(change.key))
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
