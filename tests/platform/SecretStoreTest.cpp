// Secret Services of the test's own on a private session bus: one that takes every request and
// never answers, as a locked one does while it waits for its password (the programs must not
// wait for it longer than the setting says), and one that asks to confirm each deletion or
// answers in a form that cannot be read.

#include "platform/SecretStore.h"
#include "platform/FolderIdentity.h"
#include "platform/Settings.h"
#include "tests/support/TestProgramFolder.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>

#include <gtest/gtest.h>

// A secret as the service passes it.
struct FakeSecret {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};
Q_DECLARE_METATYPE(FakeSecret)

QDBusArgument& operator<<(QDBusArgument& argument, const FakeSecret& secret)
{
    argument.beginStructure();
    argument << secret.session << secret.parameters << secret.value << secret.contentType;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, FakeSecret& secret)
{
    argument.beginStructure();
    argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return argument;
}

namespace {

using Attributes = QMap<QString, QString>;

class SilentKeyring final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override
    {
        ++requests;
        return true; // taken, never answered
    }
    int requests = 0;
};

// A keyring with one collection of the entries a test gives it, which asks to confirm every
// deletion (nothing here answers the prompt) and answers `malformed` with a string in place
// of what the method returns.
class FakeKeyring final : public QDBusVirtualObject {
public:
    struct Item {
        Attributes attributes;
        QByteArray secret;
    };

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        connection.send(answer(message));
        return true;
    }

    QMap<QString, Item> items; // by object path
    QString malformed;
    QStringList asked; // the methods called, in order

private:
    // An item's attributes and label, and its collection's lock: an open one.
    QVariant property(const QDBusMessage& message) const
    {
        const QString name = message.arguments().value(1).toString();
        if (name == QLatin1String("Locked"))
            return false;
        if (name == QLatin1String("Label"))
            return QStringLiteral("kept before");
        return QVariant::fromValue(items.value(message.path()).attributes);
    }

    QDBusMessage answer(const QDBusMessage& message)
    {
        const QString method = message.member();
        asked.append(method);
        if (method == malformed)
            return message.createReply(QVariant::fromValue(QDBusVariant(QStringLiteral("unexpected"))));
        const auto path = [](const char* text) { return QVariant::fromValue(QDBusObjectPath(QLatin1String(text))); };
        if (method == QLatin1String("OpenSession"))
            return message.createReply(QVariantList {
                QVariant::fromValue(QDBusVariant(QString())), path("/org/freedesktop/secrets/session/s") });
        if (method == QLatin1String("ReadAlias"))
            return message.createReply(path("/org/freedesktop/secrets/collection/login"));
        if (method == QLatin1String("SearchItems")) {
            const Attributes wanted = qdbus_cast<Attributes>(message.arguments().value(0));
            QList<QDBusObjectPath> found;
            for (auto item = items.cbegin(); item != items.cend(); ++item) {
                if (std::all_of(wanted.keyValueBegin(), wanted.keyValueEnd(), [&](const auto& attribute) {
                        return item->attributes.value(attribute.first) == attribute.second;
                    }))
                    found.append(QDBusObjectPath(item.key()));
            }
            return message.createReply(
                QVariantList { QVariant::fromValue(found), QVariant::fromValue(QList<QDBusObjectPath>()) });
        }
        if (method == QLatin1String("Get"))
            return message.createReply(QVariant::fromValue(QDBusVariant(property(message))));
        if (method == QLatin1String("GetSecret"))
            return message.createReply(QVariant::fromValue(FakeSecret { QDBusObjectPath(QStringLiteral("/s")), {},
                items.value(message.path()).secret, QStringLiteral("text/plain") }));
        if (method == QLatin1String("Delete"))
            return message.createReply(path("/org/freedesktop/secrets/prompt/p1"));
        if (method == QLatin1String("CreateItem"))
            return message.createReply(
                QVariantList { path("/org/freedesktop/secrets/collection/login/new"), path("/") });
        return message.createErrorReply(QDBusError::UnknownMethod, method);
    }
};

// The test program's own session bus, started once: the process's connections to it live as
// long as the process.
class PrivateBus final : public testing::Environment {
public:
    void SetUp() override
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
        ASSERT_TRUE(m_daemon.waitForReadyRead(10000)) << "no dbus-daemon";
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_daemon.readLine().trimmed());
        qDBusRegisterMetaType<FakeSecret>();
        qDBusRegisterMetaType<Attributes>();
    }
    void TearDown() override
    {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

private:
    QProcess m_daemon;
};
testing::Environment* const privateBus = testing::AddGlobalTestEnvironment(new PrivateBus);

// The test's keyring owns the Secret Service's name on the private bus while the test runs.
template <class Keyring> class PrivateKeyringTest : public testing::Test {
protected:
    void SetUp() override
    {
        QDBusConnection connection = QDBusConnection::sessionBus();
        ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.secrets")));
        ASSERT_TRUE(connection.registerVirtualObject(QStringLiteral("/"), &keyring, QDBusConnection::SubPath));
        folder.write(Settings::fileName(), "[General]\nKeyringWaitSeconds=1\n");
    }
    void TearDown() override
    {
        QDBusConnection::sessionBus().unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
        QDBusConnection::sessionBus().unregisterService(QStringLiteral("org.freedesktop.secrets"));
    }

    Keyring keyring;
    TestProgramFolder folder;
};

using SilentKeyringTest = PrivateKeyringTest<SilentKeyring>;
using FakeKeyringTest = PrivateKeyringTest<FakeKeyring>;

TEST_F(SilentKeyringTest, EveryCallFailsAtTheTimeOutInsteadOfHanging)
{
    try {
        SecretStore::read(QStringLiteral("directory/1"));
        FAIL() << "read without an answer";
    } catch (const SecretStore::Unavailable& failure) {
        EXPECT_TRUE(failure.text().contains(QLatin1String("did not answer within 1 seconds"))) << failure.what();
        EXPECT_TRUE(failure.text().startsWith(QLatin1String("The stored password could not be read:")))
            << failure.what();
    }
    EXPECT_THROW(
        SecretStore::store({ QStringLiteral("directory/1"), {}, {} }, QStringLiteral("pw")), SecretStore::Unavailable);
    EXPECT_FALSE(SecretStore::remove(QStringLiteral("directory/1")));
    EXPECT_GT(keyring.requests, 0) << "the calls reached the silent keyring";
}

// This folder's entry for the site the directory had before. A keyring that asks to confirm
// deletions keeps it: a password for a new site is not kept beside it (it would be read in
// its place), and the save says so; one for the same site replaces it without a deletion.
TEST_F(FakeKeyringTest, ASaveWhoseFormerEntryCannotBeDeletedFailsAndSaysSo)
{
    const QString key = QStringLiteral("directory/4");
    keyring.items.insert(QStringLiteral("/org/freedesktop/secrets/collection/login/1"),
        { { { QStringLiteral("xdg:schema"), QStringLiteral("org.velloric.Password") }, { QStringLiteral("key"), key },
              { QStringLiteral("folder"), FolderIdentity::id() },
              { QStringLiteral("origin"), QStringLiteral("https://old.example") } },
            "old" });
    try {
        SecretStore::store(
            { key, QStringLiteral("Velloric: Four"), QStringLiteral("https://new.example") }, QStringLiteral("new"));
        ADD_FAILURE() << "reported kept";
    } catch (const SecretStore::Unavailable& failure) {
        EXPECT_TRUE(failure.text().contains(QLatin1String("confirm"))) << failure.what();
        EXPECT_TRUE(failure.text().contains(QLatin1String("Velloric: Four"))) << failure.what();
    }
    EXPECT_FALSE(keyring.asked.contains(QStringLiteral("CreateItem")));
    EXPECT_EQ(SecretStore::read(key)->text, QStringLiteral("old"));

    keyring.asked.clear();
    SecretStore::store({ key, {}, QStringLiteral("https://old.example") }, QStringLiteral("changed"));
    EXPECT_TRUE(keyring.asked.contains(QStringLiteral("CreateItem")));
    EXPECT_FALSE(keyring.asked.contains(QStringLiteral("Delete")));

    // A directory's name in the label stays inside the sentence that names it.
    try {
        SecretStore::store({ key, QStringLiteral("Velloric: Four\n\u202EFive"), QStringLiteral("https://new.example") },
            QStringLiteral("new"));
        ADD_FAILURE() << "reported kept";
    } catch (const SecretStore::Unavailable& failure) {
        EXPECT_TRUE(failure.text().contains(QStringLiteral("for \"\u2068Velloric: Four\\n\\u202EFive\u2069\"")))
            << failure.what();
    }
}

// An answer of another form than the method's is a failure that says so, never an empty
// password or no entry.
TEST_F(FakeKeyringTest, AnAnswerThatCannotBeReadIsAFailure)
{
    const QString key = QStringLiteral("account");
    keyring.items.insert(QStringLiteral("/org/freedesktop/secrets/collection/login/1"),
        { { { QStringLiteral("xdg:schema"), QStringLiteral("org.velloric.Password") }, { QStringLiteral("key"), key },
              { QStringLiteral("folder"), FolderIdentity::id() } },
            "kept" });
    ASSERT_EQ(SecretStore::read(key)->text, QStringLiteral("kept"));
    for (const char* method : { "SearchItems", "Get", "GetSecret" }) {
        SCOPED_TRACE(method);
        keyring.malformed = QLatin1String(method);
        try {
            const std::optional<SecretStore::Secret> read = SecretStore::read(key);
            ADD_FAILURE() << "read as " << (read ? "\"" + read->text.toStdString() + "\"" : "nothing");
        } catch (const SecretStore::Unavailable& failure) {
            EXPECT_TRUE(failure.text().contains(QLatin1String("cannot be read"))) << failure.what();
        }
        EXPECT_FALSE(SecretStore::remove(key));
    }
}

} // namespace
