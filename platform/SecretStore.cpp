#include "platform/SecretStore.h"

#include "platform/Settings.h"
#include "platform/Wait.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QMap>

namespace SecretStore {

namespace {

    // A secret as the service passes it. The session is a "plain" one: the secret travels
    // unencrypted over the user's own session bus, whose other clients may ask the service for
    // it anyway.
    struct WireSecret {
        QDBusObjectPath session;
        QByteArray parameters;
        QByteArray value;
        QString contentType;
    };

} // namespace

} // namespace SecretStore

Q_DECLARE_METATYPE(SecretStore::WireSecret)

namespace SecretStore {

namespace {

    using Attributes = QMap<QString, QString>;

    QDBusArgument& operator<<(QDBusArgument& argument, const WireSecret& secret)
    {
        argument.beginStructure();
        argument << secret.session << secret.parameters << secret.value << secret.contentType;
        argument.endStructure();
        return argument;
    }

    const QDBusArgument& operator>>(const QDBusArgument& argument, WireSecret& secret)
    {
        argument.beginStructure();
        argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
        argument.endStructure();
        return argument;
    }

    const QString serviceName = QStringLiteral("org.freedesktop.secrets");
    const QString servicePath = QStringLiteral("/org/freedesktop/secrets");
    const QString serviceInterface = QStringLiteral("org.freedesktop.Secret.Service");
    const QString itemInterface = QStringLiteral("org.freedesktop.Secret.Item");
    const QString noPath = QStringLiteral("/");
    const QString connectionName = QStringLiteral("velloric-keyring");

    // An error the service answered with.
    struct Refusal {
        QString name;
        QString text;
    };

    QString unavailableText(const QString& detail)
    {
        return QStringLiteral("The password could not be kept: no desktop keyring (Secret Service) "
                              "answered. Start the keyring of your desktop and try again. (%1)")
            .arg(detail);
    }

    QString lockedText()
    {
        return QStringLiteral("the desktop's keyring is locked: unlock it (in the desktop's password manager) "
                              "and try again");
    }

    void registerTypes()
    {
        static const bool registered = [] {
            qDBusRegisterMetaType<WireSecret>();
            qDBusRegisterMetaType<Attributes>();
            return true;
        }();
        Q_UNUSED(registered);
    }

    QDBusConnection bus()
    {
        registerTypes();
        QDBusConnection connection = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
        if (!connection.isConnected()) {
            QDBusConnection::disconnectFromBus(connectionName); // the next call tries again
            throw Unavailable(unavailableText(QStringLiteral("there is no D-Bus session")));
        }
        return connection;
    }

    // One call to the service, waited for on a local event loop. A keyring that does not
    // answer in time fails, so no caller hangs on it.
    QDBusMessage call(
        const QString& path, const QString& interface, const QString& method, const QVariantList& arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(serviceName, path, interface, method);
        message.setArguments(arguments);
        const int timeoutMs = Settings::waitMs(Settings::Key::KeyringWaitSeconds);
        QDBusPendingCallWatcher watcher(bus().asyncCall(message, timeoutMs));
        bool finished = false;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &watcher, [&finished] { finished = true; });
        waitWhile([&] { return !finished && !watcher.isFinished(); }, timeoutMs + 1000);
        const QDBusMessage reply = watcher.reply();
        const bool answered = finished || watcher.isFinished();
        if (!answered || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")
            || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
            throw Unavailable(
                unavailableText(QStringLiteral("the keyring did not answer within %1 seconds").arg(timeoutMs / 1000)));
        if (reply.type() == QDBusMessage::ErrorMessage)
            throw Refusal { reply.errorName(), reply.errorMessage() };
        return reply;
    }

    QDBusObjectPath openedSession; // the session of this connection; empty until one is opened

    QDBusObjectPath session()
    {
        if (openedSession.path().isEmpty()) {
            const QDBusMessage reply = call(servicePath, serviceInterface, QStringLiteral("OpenSession"),
                { QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString())) });
            openedSession = reply.arguments().value(1).value<QDBusObjectPath>();
        }
        return openedSession;
    }

    // Runs `work` in the open session. A keyring that restarted knows the session no more: a
    // new one is opened, once.
    template <typename Work> QDBusMessage inSession(const Work& work)
    {
        try {
            return work(session());
        } catch (const Refusal& refusal) {
            if (refusal.name != QLatin1String("org.freedesktop.Secret.Error.NoSession")
                && refusal.name != QLatin1String("org.freedesktop.DBus.Error.UnknownObject"))
                throw;
            openedSession = QDBusObjectPath();
            return work(session());
        }
    }

    // The entries of this program under `key`, and those the programs kept under it before
    // their entries had labels and origins: still read, and replaced by the next store.
    QList<Attributes> attributesOf(const QString& key)
    {
        return { { { QStringLiteral("xdg:schema"), QStringLiteral("org.velloric.Password") },
                     { QStringLiteral("key"), key } },
            { { QStringLiteral("user"), key }, { QStringLiteral("server"), QStringLiteral("Velloric") } } };
    }

    struct Found {
        QList<QDBusObjectPath> unlocked;
        QList<QDBusObjectPath> locked;
    };

    Found search(const Attributes& attributes)
    {
        const QDBusMessage reply
            = call(servicePath, serviceInterface, QStringLiteral("SearchItems"), { QVariant::fromValue(attributes) });
        return { qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().value(0)),
            qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().value(1)) };
    }

    Secret secretOf(const QDBusObjectPath& item)
    {
        const QDBusMessage answer = inSession([&](const QDBusObjectPath& session) {
            return call(item.path(), itemInterface, QStringLiteral("GetSecret"), { QVariant::fromValue(session) });
        });
        const QDBusMessage attributes = call(item.path(), QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"), { itemInterface, QStringLiteral("Attributes") });
        const QVariant held = attributes.arguments().value(0).value<QDBusVariant>().variant();
        return { QString::fromUtf8(qdbus_cast<WireSecret>(answer.arguments().value(0)).value),
            qdbus_cast<Attributes>(held).value(QStringLiteral("origin")) };
    }

    // False when the service asks for a prompt first (a locked entry): nothing here answers one.
    bool deleteItem(const QDBusObjectPath& item)
    {
        const QDBusMessage reply = call(item.path(), itemInterface, QStringLiteral("Delete"), {});
        return reply.arguments().value(0).value<QDBusObjectPath>().path() == noPath;
    }

    QDBusObjectPath defaultCollection()
    {
        const QDBusMessage reply
            = call(servicePath, serviceInterface, QStringLiteral("ReadAlias"), { QStringLiteral("default") });
        const QDBusObjectPath collection = reply.arguments().value(0).value<QDBusObjectPath>();
        if (collection.path() == noPath || collection.path().isEmpty())
            throw Unavailable(unavailableText(QStringLiteral("the keyring has no default collection")));
        return collection;
    }

    QString refusalText(const Refusal& refusal)
    {
        return refusal.name == QLatin1String("org.freedesktop.Secret.Error.IsLocked") ? lockedText() : refusal.text;
    }

} // namespace

void store(const Entry& entry, const QString& secret)
{
    try {
        const QDBusObjectPath collection = defaultCollection();
        Attributes attributes = attributesOf(entry.key).first();
        if (!entry.origin.isEmpty())
            attributes.insert(QStringLiteral("origin"), entry.origin);
        const QVariantMap properties {
            { QStringLiteral("org.freedesktop.Secret.Item.Label"),
                entry.label.isEmpty() ? QStringLiteral("Velloric") : entry.label },
            { QStringLiteral("org.freedesktop.Secret.Item.Attributes"), QVariant::fromValue(attributes) },
        };
        const QDBusMessage reply = inSession([&](const QDBusObjectPath& session) {
            const WireSecret wire { session, {}, secret.toUtf8(), QStringLiteral("text/plain") };
            return call(collection.path(), QStringLiteral("org.freedesktop.Secret.Collection"),
                QStringLiteral("CreateItem"), { properties, QVariant::fromValue(wire), true });
        });
        const QDBusObjectPath created = reply.arguments().value(0).value<QDBusObjectPath>();
        if (created.path() == noPath)
            throw Unavailable(QStringLiteral("The password could not be kept: %1.").arg(lockedText()));
        // What was kept under the key before, for another origin or under the former naming.
        for (const Attributes& former : attributesOf(entry.key)) {
            for (const QDBusObjectPath& item : search(former).unlocked) {
                if (item != created)
                    deleteItem(item);
            }
        }
    } catch (const Refusal& refusal) {
        throw Unavailable(unavailableText(refusalText(refusal)));
    }
}

std::optional<Secret> read(const QString& key)
{
    try {
        for (const Attributes& attributes : attributesOf(key)) {
            const Found found = search(attributes);
            if (!found.unlocked.isEmpty())
                return secretOf(found.unlocked.first());
            if (!found.locked.isEmpty())
                throw Unavailable(QStringLiteral("The stored password could not be read: %1.").arg(lockedText()));
        }
        return std::nullopt;
    } catch (const Refusal& refusal) {
        throw Unavailable(QStringLiteral("The stored password could not be read: %1").arg(refusalText(refusal)));
    }
}

bool remove(const QString& key)
{
    try {
        for (const Attributes& attributes : attributesOf(key)) {
            const Found found = search(attributes);
            if (!found.locked.isEmpty())
                return false;
            for (const QDBusObjectPath& item : found.unlocked) {
                if (!deleteItem(item))
                    return false;
            }
        }
        return true;
    } catch (const Refusal&) {
        return false;
    } catch (const Unavailable&) {
        return false;
    }
}

} // namespace SecretStore
