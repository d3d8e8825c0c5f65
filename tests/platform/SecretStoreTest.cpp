// A keyring that takes every request and never answers, as a locked one does while it waits
// for its password: the programs must not wait for it longer than the setting says.

#include "platform/SecretStore.h"
#include "platform/Settings.h"
#include "tests/support/TestProgramFolder.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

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

// A private session bus on which the silent keyring owns the Secret Service's name.
class SilentKeyringTest : public testing::Test {
protected:
    void SetUp() override
    {
        bus.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
        ASSERT_TRUE(bus.waitForReadyRead(10000)) << "no dbus-daemon";
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.readLine().trimmed());
        QDBusConnection connection = QDBusConnection::sessionBus();
        ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.secrets")));
        ASSERT_TRUE(connection.registerVirtualObject(QStringLiteral("/"), &keyring, QDBusConnection::SubPath));
        folder.write(Settings::fileName(), "[General]\nKeyringWaitSeconds=1\n");
    }
    void TearDown() override
    {
        QDBusConnection::sessionBus().unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
        bus.kill();
        bus.waitForFinished();
    }

    QProcess bus;
    SilentKeyring keyring;
    TestProgramFolder folder;
};

TEST_F(SilentKeyringTest, EveryCallFailsAtTheTimeOutInsteadOfHanging)
{
    try {
        SecretStore::read(QStringLiteral("directory/1"));
        FAIL() << "read without an answer";
    } catch (const SecretStore::Unavailable& failure) {
        EXPECT_TRUE(failure.text().contains(QLatin1String("did not answer within 1 seconds"))) << failure.what();
    }
    EXPECT_THROW(
        SecretStore::store({ QStringLiteral("directory/1"), {}, {} }, QStringLiteral("pw")), SecretStore::Unavailable);
    EXPECT_FALSE(SecretStore::remove(QStringLiteral("directory/1")));
    EXPECT_GT(keyring.requests, 0) << "the calls reached the silent keyring";
}

} // namespace
