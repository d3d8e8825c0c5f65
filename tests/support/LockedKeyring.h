#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>

// The keyring of a private D-Bus session (tests/support/with-keyring.sh) locked, with an
// unlock prompt that nobody answers, as for a user away from the desk: a read waits until the
// keyring's wait runs out. Stays locked as long as the object lives.
class LockedKeyring final {
public:
    // Locks the keyring; the error, empty on success.
    QString lock()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.registerService(QStringLiteral("org.gnome.keyring.SystemPrompter"))
            || !bus.registerVirtualObject(QStringLiteral("/"), &m_prompter, QDBusConnection::SubPath))
            return QStringLiteral("cannot stand in for the keyring's prompter: ") + bus.lastError().message();
        QDBusMessage lock = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"),
            QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service"),
            QStringLiteral("Lock"));
        lock << QVariant::fromValue(
            QList<QDBusObjectPath> { QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/collection/login")) });
        const QDBusMessage answer = bus.call(lock);
        return answer.type() == QDBusMessage::ReplyMessage ? QString() : answer.errorMessage();
    }

private:
    // Takes every prompt the keyring starts and never answers it.
    class SilentPrompter final : public QDBusVirtualObject {
    public:
        QString introspect(const QString&) const override { return {}; }
        bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return true; }
    };

    SilentPrompter m_prompter;
};
