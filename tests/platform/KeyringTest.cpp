// The keyring the programs keep their passwords in: the desktop's real one, in a private D-Bus
// session, open, locked as a desktop locks it, and restarted.

#include "platform/SecretStore.h"
#include "tests/support/DesktopKeyring.h"
#include "tests/support/KeptSecrets.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace {

// An entry as the programs kept it before their entries had labels and origins.
void keepTheFormerWay(const QString& key, const QString& secret)
{
    auto* job = new QKeychain::WritePasswordJob(QStringLiteral("Velloric"));
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(secret);
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job->start();
    loop.exec();
    ASSERT_EQ(job->error(), QKeychain::NoError) << job->errorString().toStdString();
}

QStringList formerLabels(const QString& key)
{
    return keptLabels({ { QStringLiteral("user"), key }, { QStringLiteral("server"), QStringLiteral("Velloric") } });
}

TEST(KeyringTest, AnEntryHoldsItsSecretOriginAndLabelAndIsReplacedWhole)
{
    const QString key = QStringLiteral("directory/7");
    EXPECT_FALSE(SecretStore::read(key).has_value());
    SecretStore::store(
        { key, QStringLiteral("Velloric: Seven (seven.example)"), QStringLiteral("https://seven.example") },
        QStringLiteral("pässwörd 'x'"));
    std::optional<SecretStore::Secret> kept = SecretStore::read(key);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->text, QStringLiteral("pässwörd 'x'"));
    EXPECT_EQ(kept->origin, QStringLiteral("https://seven.example"));
    EXPECT_EQ(keptLabels(key), QStringList { QStringLiteral("Velloric: Seven (seven.example)") });

    // Kept again for another site: one entry, the new one.
    SecretStore::store(
        { key, QStringLiteral("Velloric: Seven (other.example)"), QStringLiteral("http://other.example") },
        QStringLiteral("second"));
    kept = SecretStore::read(key);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->text, QStringLiteral("second"));
    EXPECT_EQ(kept->origin, QStringLiteral("http://other.example"));
    EXPECT_EQ(keptLabels(key), QStringList { QStringLiteral("Velloric: Seven (other.example)") });

    EXPECT_TRUE(SecretStore::remove(key));
    EXPECT_FALSE(SecretStore::read(key).has_value());
    EXPECT_TRUE(keptLabels(key).isEmpty());
    EXPECT_TRUE(SecretStore::remove(key)) << "nothing to remove is no failure";
}

// Nothing the user stored before is lost: the former entries are read, and the next store or
// removal under their key replaces them.
TEST(KeyringTest, EntriesKeptTheFormerWayAreReadAndReplaced)
{
    const QString replaced = QStringLiteral("directory/8");
    const QString removed = QStringLiteral("account");
    keepTheFormerWay(replaced, QStringLiteral("old eight"));
    keepTheFormerWay(removed, QStringLiteral("old account"));
    const std::optional<SecretStore::Secret> kept = SecretStore::read(replaced);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->text, QStringLiteral("old eight"));
    EXPECT_EQ(kept->origin, QString());

    SecretStore::store(
        { replaced, QStringLiteral("Velloric: Eight (eight.example)"), {} }, QStringLiteral("new eight"));
    EXPECT_EQ(keptSecret(replaced), QStringLiteral("new eight"));
    EXPECT_TRUE(formerLabels(replaced).isEmpty());

    EXPECT_EQ(keptSecret(removed), QStringLiteral("old account"));
    EXPECT_TRUE(SecretStore::remove(removed));
    EXPECT_FALSE(SecretStore::read(removed).has_value());
    EXPECT_TRUE(formerLabels(removed).isEmpty());
}

// Restarted, the keyring knows the programs' session no more: a new one is opened. Locked,
// with nothing to answer its unlock prompt, an entry can be neither read, nor replaced, nor
// removed, and each says so; a restart (which unlocks it with its password) gives it back.
TEST(KeyringTest, ARestartedKeyringAnswersAgainAndALockedOneSaysSo)
{
    const QString key = QStringLiteral("directory/9");
    SecretStore::store({ key, {}, {} }, QStringLiteral("nine"));
    restartKeyring();
    SecretStore::store({ key, {}, {} }, QStringLiteral("nine again"));
    EXPECT_EQ(keptSecret(key), QStringLiteral("nine again"));

    lockKeyring();
    try {
        SecretStore::read(key);
        ADD_FAILURE() << "a locked entry read";
    } catch (const SecretStore::Unavailable& failure) {
        EXPECT_TRUE(failure.text().contains(QLatin1String("locked"))) << failure.what();
    }
    EXPECT_THROW(SecretStore::store({ key, {}, {} }, QStringLiteral("replaced")), SecretStore::Unavailable);
    EXPECT_FALSE(SecretStore::remove(key));

    restartKeyring();
    EXPECT_EQ(keptSecret(key), QStringLiteral("nine again")) << "nothing was lost";
    EXPECT_TRUE(SecretStore::remove(key));
}

} // namespace
