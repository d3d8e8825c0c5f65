#include "store/Passwords.h"

#include "platform/SecretStore.h"
#include "store/StoredQuery.h"

namespace Store {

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

QVariant keepPassword(const QString& key, const QString& password, int maxLength)
{
    textParameter(password, maxLength); // refuses a longer one before anything is kept
    if (password.isEmpty()) {
        SecretStore::remove(key); // nothing kept there is as good as forgotten
        return QVariant();
    }
    SecretStore::store(key, password);
    return key;
}

QString passwordFor(const QString& key)
{
    return key.isEmpty() ? QString() : SecretStore::read(key);
}

} // namespace Store
