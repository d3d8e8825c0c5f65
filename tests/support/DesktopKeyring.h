#pragma once

// The keyring of a test's private D-Bus session as the desktop's password manager sees it,
// and what the desktop does to it: locks it, restarts it. Tests that use it link Qt6::DBus.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

inline QDBusMessage askKeyring(
    const QString& path, const QString& interface, const QString& method, const QVariantList& arguments = {})
{
    QDBusMessage message
        = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"), path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage answer = QDBusConnection::sessionBus().call(message);
    EXPECT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
    return answer;
}

// The entries the keyring holds with these attributes (and maybe more), locked or not.
inline QList<QDBusObjectPath> keptItems(const QMap<QString, QString>& attributes)
{
    qDBusRegisterMetaType<QMap<QString, QString>>();
    const QDBusMessage found
        = askKeyring(QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service"),
            QStringLiteral("SearchItems"), { QVariant::fromValue(attributes) });
    QList<QDBusObjectPath> items;
    for (const QVariant& list : found.arguments())
        items += qdbus_cast<QList<QDBusObjectPath>>(list);
    return items;
}

// A property of an entry of the keyring.
inline QVariant itemProperty(const QDBusObjectPath& item, const QString& name)
{
    const QDBusMessage held = askKeyring(item.path(), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"), { QStringLiteral("org.freedesktop.Secret.Item"), name });
    return held.arguments().value(0).value<QDBusVariant>().variant();
}

// The labels of the entries the keyring holds with these attributes, locked or not.
inline QStringList keptLabels(const QMap<QString, QString>& attributes)
{
    QStringList labels;
    for (const QDBusObjectPath& item : keptItems(attributes))
        labels.append(itemProperty(item, QStringLiteral("Label")).toString());
    return labels;
}

// The attributes of each entry the keyring holds with these attributes (and maybe more).
inline QList<QMap<QString, QString>> keptAttributes(const QMap<QString, QString>& attributes)
{
    QList<QMap<QString, QString>> kept;
    for (const QDBusObjectPath& item : keptItems(attributes))
        kept.append(qdbus_cast<QMap<QString, QString>>(itemProperty(item, QStringLiteral("Attributes"))));
    return kept;
}

// Keeps `secret` under exactly `attributes`, labelled "kept before", as another program or an
// earlier version of this one did.
inline void keepEntry(const QMap<QString, QString>& attributes, const QString& secret)
{
    QStringList arguments { QStringLiteral("store"), QStringLiteral("--label=kept before") };
    for (auto attribute = attributes.cbegin(); attribute != attributes.cend(); ++attribute)
        arguments << attribute.key() << attribute.value();
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), arguments);
    tool.write(secret.toUtf8());
    tool.closeWriteChannel();
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
}

// The labels of this program's entries under `key`.
inline QStringList keptLabels(const QString& key)
{
    return keptLabels(
        { { QStringLiteral("xdg:schema"), QStringLiteral("org.velloric.Password") }, { QStringLiteral("key"), key } });
}

// As a desktop does on screen lock: the keyring's collection is locked, and nothing answers
// the unlock prompt.
inline void lockKeyring()
{
    askKeyring(QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service"),
        QStringLiteral("Lock"),
        { QVariant::fromValue(
            QList<QDBusObjectPath> { QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/collection/login")) }) });
}

// How a keyring daemon comes up: unlocked with its password (the one
// tests/support/with-keyring.sh gives it), or locked, as at a log-on that does not unlock it.
enum class KeyringStart { Unlocked, Locked };

// As a desktop's keyring that restarts: another daemon takes the keyring's name and opens
// the same keyring file. The daemon outlives the test, so it keeps none of the test's pipes.
inline void restartKeyring(KeyringStart start = KeyringStart::Unlocked)
{
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    const QString before = bus->serviceOwner(QStringLiteral("org.freedesktop.secrets")).value();
    QProcess daemon;
    daemon.start(QStringLiteral("sh"),
        { QStringLiteral("-c"),
            start == KeyringStart::Unlocked
                ? QStringLiteral("echo -n velloric-tests | gnome-keyring-daemon --replace --unlock "
                                 "--components=secrets >/dev/null 2>&1")
                : QStringLiteral("gnome-keyring-daemon --replace --components=secrets </dev/null >/dev/null 2>&1") });
    ASSERT_TRUE(daemon.waitForFinished(60000));
    // The name may have no owner for a moment between the two daemons: a call then would have
    // D-Bus start a third one.
    const auto replaced = [&] {
        const QString owner = bus->serviceOwner(QStringLiteral("org.freedesktop.secrets")).value();
        return !owner.isEmpty() && owner != before;
    };
    const QDeadlineTimer deadline(60000);
    while (!replaced() && !deadline.hasExpired())
        QThread::msleep(50);
    ASSERT_TRUE(replaced());
}

// The keyring daemon ends, as one that was never started: the next call to the Secret Service
// has D-Bus start one on demand, which comes up locked.
inline void stopKeyring()
{
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    const uint daemon = bus->servicePid(QStringLiteral("org.freedesktop.secrets")).value();
    ASSERT_GT(daemon, 0u);
    ASSERT_EQ(::kill(static_cast<pid_t>(daemon), SIGTERM), 0);
    const QDeadlineTimer deadline(60000);
    while (bus->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value() && !deadline.hasExpired())
        QThread::msleep(50);
    ASSERT_FALSE(bus->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value());
}

// The keyring daemon stopped (a signal STOP), as a keyring that hangs: it keeps its name on the
// bus and answers nothing until the object goes. Nothing of the test may call it meanwhile.
class StoppedKeyring final {
public:
    StoppedKeyring()
        : m_daemon(pid_t(
            QDBusConnection::sessionBus().interface()->servicePid(QStringLiteral("org.freedesktop.secrets")).value()))
    {
        // Never 0: that would stop the test's own process group.
        if (m_daemon <= 0 || ::kill(m_daemon, SIGSTOP) != 0)
            ADD_FAILURE() << "the keyring daemon could not be stopped";
    }
    ~StoppedKeyring()
    {
        if (m_daemon > 0)
            ::kill(m_daemon, SIGCONT);
    }
    StoppedKeyring(const StoppedKeyring&) = delete;
    StoppedKeyring& operator=(const StoppedKeyring&) = delete;

private:
    pid_t m_daemon;
};

// The ways a keyring comes up locked, for a table of cases: at a log-on that does not unlock
// it, or started by D-Bus on demand at the first call.
struct LockedStart {
    const char* name;
    void (*comeUpLocked)();
};
inline const LockedStart lockedStarts[] = {
    { "a log-on that does not unlock it", [] { restartKeyring(KeyringStart::Locked); } },
    { "started on demand", stopKeyring },
};

// `secret` as the keyring takes it: in a session of the test's own connection, opened anew
// since a restarted keyring knows none from before.
inline QDBusArgument plainSecret(const QString& secret)
{
    const QDBusMessage opened
        = askKeyring(QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service"),
            QStringLiteral("OpenSession"), { QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString())) });
    const auto session = opened.arguments().value(1).value<QDBusObjectPath>();
    QDBusArgument wire;
    wire.beginStructure();
    wire << session << QByteArray() << secret.toUtf8() << QStringLiteral("text/plain");
    wire.endStructure();
    return wire;
}

// Keeps `secret` under exactly `attributes` in the keyring's session collection (held in
// memory, open while the keyring runs), labelled "kept before".
inline void keepEntryInSessionCollection(const QMap<QString, QString>& attributes, const QString& secret)
{
    const QDBusArgument wire = plainSecret(secret);
    const QVariantMap properties {
        { QStringLiteral("org.freedesktop.Secret.Item.Label"), QStringLiteral("kept before") },
        { QStringLiteral("org.freedesktop.Secret.Item.Attributes"), QVariant::fromValue(attributes) },
    };
    const QDBusMessage made = askKeyring(QStringLiteral("/org/freedesktop/secrets/collection/session"),
        QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("CreateItem"),
        { properties, QVariant::fromValue(wire), false });
    ASSERT_NE(made.arguments().value(0).value<QDBusObjectPath>().path(), QStringLiteral("/"));
}

// The secret of an open entry with these attributes, as the desktop's tools read it; "" when
// there is none.
inline QString lookUpSecret(const QMap<QString, QString>& attributes)
{
    QStringList arguments { QStringLiteral("lookup") };
    for (auto attribute = attributes.cbegin(); attribute != attributes.cend(); ++attribute)
        arguments << attribute.key() << attribute.value();
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), arguments);
    tool.closeWriteChannel();
    EXPECT_TRUE(tool.waitForFinished(30000));
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// A second keyring beside the login one, with a password of its own, as a user adds in the
// desktop's password manager; forgotten, with all it holds, when the object goes. A restarted
// keyring daemon unlocks the login keyring only: this one then comes up locked, until
// unlock(). It is made and unlocked through the daemon's own interface, which takes the
// password without a prompt, as the password manager does once the user has typed it.
class OtherKeyring final {
public:
    OtherKeyring()
    {
        const QDBusMessage made = askKeyring(QStringLiteral("/org/freedesktop/secrets"), ownInterface(),
            QStringLiteral("CreateWithMasterPassword"),
            { QVariantMap { { QStringLiteral("org.freedesktop.Secret.Collection.Label"), QStringLiteral("other") } },
                QVariant::fromValue(plainSecret(password())) });
        m_path = made.arguments().value(0).value<QDBusObjectPath>();
        EXPECT_NE(m_path.path(), QStringLiteral("/"));
    }
    ~OtherKeyring()
    {
        askKeyring(m_path.path(), QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("Delete"));
    }
    OtherKeyring(const OtherKeyring&) = delete;
    OtherKeyring& operator=(const OtherKeyring&) = delete;

    // New entries go to this keyring; with `isDefault` false, to the login one again.
    void makeDefault(bool isDefault = true)
    {
        const QDBusObjectPath login(QStringLiteral("/org/freedesktop/secrets/collection/login"));
        askKeyring(QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service"),
            QStringLiteral("SetAlias"), { QStringLiteral("default"), QVariant::fromValue(isDefault ? m_path : login) });
    }

    // As the user does when the desktop asks for this keyring's password.
    void unlock()
    {
        askKeyring(QStringLiteral("/org/freedesktop/secrets"), ownInterface(),
            QStringLiteral("UnlockWithMasterPassword"),
            { QVariant::fromValue(m_path), QVariant::fromValue(plainSecret(password())) });
    }

    bool isLocked() const
    {
        const QDBusMessage locked = askKeyring(m_path.path(), QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"), { QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("Locked") });
        return locked.arguments().value(0).value<QDBusVariant>().variant().toBool();
    }

private:
    static QString ownInterface()
    {
        return QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface");
    }
    static QString password() { return QStringLiteral("other-keyring"); }

    QDBusObjectPath m_path;
};
