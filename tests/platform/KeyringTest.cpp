// The keyring the programs keep their passwords in: the desktop's real one, in a private D-Bus
// session, open, locked as a desktop locks it, restarted, and beside a second keyring that
// comes up locked.

#include "platform/FolderIdentity.h"
#include "platform/ProgramFolder.h"
#include "platform/SecretStore.h"
#include "tests/support/DesktopKeyring.h"
#include "tests/support/KeptSecrets.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedSeams.h"

#include <qt6keychain/keychain.h>

#include <QDateTime>
#include <QEventLoop>
#include <QMap>
#include <QTemporaryDir>
#include <QThread>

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

// The keyring tells when an entry was written in whole seconds: what is written after this
// is later by its clock.
void waitForTheNextSecond()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    while (QDateTime::currentSecsSinceEpoch() == now)
        QThread::msleep(20);
}

QStringList formerLabels(const QString& key)
{
    return keptLabels({ { QStringLiteral("xdg:schema"), QStringLiteral("org.qt.keychain") },
        { QStringLiteral("user"), key }, { QStringLiteral("server"), QStringLiteral("Velloric") } });
}

// Two program folders of one user, as a build's and an installed copy's, each worked from in
// turn.
class TwoFoldersTest : public testing::Test {
protected:
    template <typename Work> auto in(const QTemporaryDir& folder, const Work& work)
    {
        const ScopedEnvironment home("VELLORIC_HOME", folder.path().toLocal8Bit());
        return work();
    }
    // What the folder reads under `key`: empty when nothing.
    SecretStore::Secret readIn(const QTemporaryDir& folder, const QString& key)
    {
        return in(folder, [&] { return SecretStore::read(key); }).value_or(SecretStore::Secret());
    }
    QString idOf(const QTemporaryDir& folder)
    {
        return in(folder, [] { return FolderIdentity::id(); });
    }

    QTemporaryDir a;
    QTemporaryDir b;
};

TEST_F(TwoFoldersTest, EachFolderReadsReplacesAndRemovesItsOwnEntriesOnly)
{
    const QString directory = QStringLiteral("directory/1");
    const QString account = QStringLiteral("account");
    const QString site = QStringLiteral("https://one.example");
    for (const QTemporaryDir* folder : { &a, &b }) {
        const QString name = folder == &a ? QStringLiteral("a") : QStringLiteral("b");
        in(*folder, [&] {
            SecretStore::store({ directory, QStringLiteral("Velloric: One"), site }, name + QStringLiteral("-one"));
            SecretStore::store({ account, {}, {} }, name + QStringLiteral("-account"));
        });
    }
    ASSERT_NE(idOf(a), idOf(b));
    EXPECT_EQ(readIn(a, directory).text, QStringLiteral("a-one"));
    EXPECT_EQ(readIn(a, account).text, QStringLiteral("a-account"));
    EXPECT_EQ(readIn(b, directory).text, QStringLiteral("b-one"));
    EXPECT_EQ(readIn(b, account).text, QStringLiteral("b-account"));
    QStringList folders;
    for (const auto& attributes : keptAttributes({ { QStringLiteral("key"), directory } }))
        folders.append(attributes.value(QStringLiteral("folder")));
    folders.sort();
    QStringList ids { idOf(a), idOf(b) };
    ids.sort();
    EXPECT_EQ(folders, ids) << "each entry names its folder";
    QStringList labels = keptLabels(directory);
    labels.sort();
    QStringList named { QStringLiteral("Velloric: One in ") + a.path(),
        QStringLiteral("Velloric: One in ") + b.path() };
    named.sort();
    EXPECT_EQ(labels, named) << "the password manager tells the folders' entries apart";

    // B's clearing and new site leave A's entries as they were.
    in(b, [&] {
        SecretStore::store({ directory, {}, QStringLiteral("https://moved.example") }, QStringLiteral("b2"));
    });
    EXPECT_TRUE(in(b, [&] { return SecretStore::remove(account); }));
    EXPECT_EQ(readIn(a, directory).text, QStringLiteral("a-one"));
    EXPECT_EQ(readIn(a, directory).origin, site);
    EXPECT_EQ(readIn(a, account).text, QStringLiteral("a-account"));
    EXPECT_EQ(readIn(b, directory).text, QStringLiteral("b2"));
    EXPECT_EQ(readIn(b, account).text, QString());
    EXPECT_TRUE(in(a, [&] { return SecretStore::remove(directory); }));
    EXPECT_EQ(readIn(b, directory).text, QStringLiteral("b2"));
}

// The entries kept before entries named their folder: both folders read them as before, and a
// folder's next store rewrites them as its own.
TEST_F(TwoFoldersTest, EntriesKeptBeforeAreReadByEachFolderAndRewrittenWithItsIdAtItsNextStore)
{
    const QString key = QStringLiteral("directory/2");
    keepEntry({ { QStringLiteral("xdg:schema"), QStringLiteral("org.velloric.Password") },
                  { QStringLiteral("key"), key }, { QStringLiteral("origin"), QStringLiteral("https://two.example") } },
        QStringLiteral("old two"));
    in(a, [] { keepTheFormerWay(QStringLiteral("account"), QStringLiteral("old account")); });
    for (const QTemporaryDir* folder : { &a, &b }) {
        EXPECT_EQ(readIn(*folder, key).text, QStringLiteral("old two"));
        EXPECT_EQ(readIn(*folder, key).origin, QStringLiteral("https://two.example"));
        EXPECT_EQ(readIn(*folder, QStringLiteral("account")).text, QStringLiteral("old account"));
    }

    in(a, [&] {
        SecretStore::store({ key, {}, QStringLiteral("https://two.example") }, QStringLiteral("new two"));
        SecretStore::store({ QStringLiteral("account"), {}, {} }, QStringLiteral("new account"));
    });
    EXPECT_EQ(readIn(a, key).text, QStringLiteral("new two"));
    EXPECT_EQ(readIn(a, QStringLiteral("account")).text, QStringLiteral("new account"));
    const QList<QMap<QString, QString>> kept = keptAttributes({ { QStringLiteral("key"), key } });
    ASSERT_EQ(kept.size(), 1) << "the entry kept before was rewritten, not copied";
    EXPECT_EQ(kept.first().value(QStringLiteral("folder")), idOf(a));
    EXPECT_TRUE(formerLabels(QStringLiteral("account")).isEmpty());
}

// Another program's entry that merely uses the names the keychain library gave ours, or the
// names of ours without its schema, is not Velloric's: it is neither read nor deleted.
TEST_F(TwoFoldersTest, AnotherProgramsEntryUnderTheFormerNamesIsNeitherReadNorDeleted)
{
    const QMap<QString, QString> foreign { { QStringLiteral("user"), QStringLiteral("account") },
        { QStringLiteral("server"), QStringLiteral("Velloric") } };
    const QMap<QString, QString> sameNames { { QStringLiteral("key"), QStringLiteral("account") },
        { QStringLiteral("folder"), idOf(a) } };
    keepEntry(foreign, QStringLiteral("not ours"));
    keepEntry(sameNames, QStringLiteral("not ours either"));
    in(a, [] {
        EXPECT_FALSE(SecretStore::read(QStringLiteral("account")).has_value());
        SecretStore::store({ QStringLiteral("account"), {}, {} }, QStringLiteral("ours"));
        EXPECT_EQ(keptSecret(QStringLiteral("account")), QStringLiteral("ours"));
        EXPECT_TRUE(SecretStore::remove(QStringLiteral("account")));
    });
    EXPECT_EQ(keptLabels(foreign), QStringList { QStringLiteral("kept before") });
    EXPECT_EQ(keptLabels(sameNames), QStringList { QStringLiteral("kept before") });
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
    EXPECT_EQ(
        keptLabels(key), QStringList { QStringLiteral("Velloric: Seven (seven.example) in ") + ProgramFolder::path() });

    // Kept again for another site: one entry, the new one.
    SecretStore::store(
        { key, QStringLiteral("Velloric: Seven (other.example)"), QStringLiteral("http://other.example") },
        QStringLiteral("second"));
    kept = SecretStore::read(key);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->text, QStringLiteral("second"));
    EXPECT_EQ(kept->origin, QStringLiteral("http://other.example"));
    EXPECT_EQ(
        keptLabels(key), QStringList { QStringLiteral("Velloric: Seven (other.example) in ") + ProgramFolder::path() });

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

// A keyring that comes up locked (at a log-on that does not unlock it, or started by D-Bus on
// demand) answers a search with nothing at all: its entries are locked, not gone. None is read
// as missing, none is removed, and after the unlock each reads as it was.
TEST(KeyringTest, AKeyringThatComesUpLockedHoldsItsEntriesLockedNotGone)
{
    const QString key = QStringLiteral("directory/10");
    for (const LockedStart& locked : lockedStarts) {
        SCOPED_TRACE(locked.name);
        SecretStore::store({ key, {}, QStringLiteral("https://ten.example") }, QStringLiteral("ten"));
        locked.comeUpLocked();

        for (const QString& asked : { key, QStringLiteral("directory/11") }) {
            try {
                const std::optional<SecretStore::Secret> read = SecretStore::read(asked);
                ADD_FAILURE() << asked.toStdString() << " read as " << (read ? "a secret" : "none");
            } catch (const SecretStore::Unavailable& failure) {
                EXPECT_TRUE(failure.text().contains(QLatin1String("locked"))) << failure.what();
            }
        }
        EXPECT_FALSE(SecretStore::remove(key));
        EXPECT_THROW(SecretStore::store({ key, {}, {} }, QStringLiteral("replaced")), SecretStore::Unavailable);

        restartKeyring();
        const std::optional<SecretStore::Secret> kept = SecretStore::read(key);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->text, QStringLiteral("ten"));
        EXPECT_EQ(kept->origin, QStringLiteral("https://ten.example"));
        EXPECT_FALSE(SecretStore::read(QStringLiteral("directory/11")).has_value()) << "unlocked, none is none";
    }
}

// The entries were kept while another keyring was the default; the user has since made the
// login keyring the default again, and the log-on unlocks only that one. The search finds
// none of them and the default is open, yet none is gone: none is read as missing or removed,
// while an entry the open keyring holds is read and removed as ever; after the other
// keyring's unlock each reads as it was.
TEST(AnotherKeyringTest, EntriesInALockedKeyringThatIsNotTheDefaultAreLockedNotGone)
{
    const QString key = QStringLiteral("directory/13");
    const QString unknown = QStringLiteral("directory/14");
    const QString open = QStringLiteral("directory/15");
    restartKeyring(); // unlocked, whatever ran before
    OtherKeyring other;
    other.makeDefault();
    SecretStore::store({ key, {}, QStringLiteral("https://thirteen.example") }, QStringLiteral("thirteen"));
    other.makeDefault(false);
    SecretStore::store({ open, {}, {} }, QStringLiteral("fifteen"));
    restartKeyring();
    ASSERT_TRUE(other.isLocked());

    for (const QString& asked : { key, unknown }) {
        try {
            const std::optional<SecretStore::Secret> read = SecretStore::read(asked);
            ADD_FAILURE() << asked.toStdString() << " read as " << (read ? "a secret" : "none");
        } catch (const SecretStore::Unavailable& failure) {
            EXPECT_TRUE(failure.text().contains(QLatin1String("locked"))) << failure.what();
        }
        EXPECT_FALSE(SecretStore::remove(asked)) << asked.toStdString();
    }
    EXPECT_EQ(keptSecret(open), QStringLiteral("fifteen"));
    EXPECT_TRUE(SecretStore::remove(open));

    other.unlock();
    const std::optional<SecretStore::Secret> kept = SecretStore::read(key);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->text, QStringLiteral("thirteen"));
    EXPECT_EQ(kept->origin, QStringLiteral("https://thirteen.example"));
    EXPECT_FALSE(SecretStore::read(unknown).has_value()) << "unlocked, none is none";
    EXPECT_FALSE(SecretStore::read(open).has_value());
}

// The login keyring is unlocked at log-on; a second one came up locked. An entry found
// nowhere is kept in the login keyring at once. One the locked keyring holds is not kept
// beside it: the store says which keyring to unlock, and once that is unlocked replaces it,
// leaving one entry.
TEST(AnotherKeyringTest, ANewEntryIsKeptWhileAnotherKeyringStaysLockedAndOneItHoldsWaitsForIt)
{
    const QString held = QStringLiteral("directory/16");
    const QString fresh = QStringLiteral("directory/17");
    restartKeyring(); // unlocked, whatever ran before
    OtherKeyring other;
    other.makeDefault();
    SecretStore::store({ held, {}, {} }, QStringLiteral("sixteen"));
    other.makeDefault(false);
    restartKeyring();
    ASSERT_TRUE(other.isLocked());

    EXPECT_FALSE(SecretStore::readBeforeChange(fresh).has_value());
    SecretStore::store({ fresh, {}, QStringLiteral("https://seventeen.example") }, QStringLiteral("seventeen"));
    const std::optional<SecretStore::Secret> kept = SecretStore::read(fresh);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->text, QStringLiteral("seventeen"));
    EXPECT_EQ(kept->origin, QStringLiteral("https://seventeen.example"));

    EXPECT_THROW(SecretStore::readBeforeChange(held), SecretStore::Unavailable);
    try {
        SecretStore::store({ held, {}, {} }, QStringLiteral("replaced"));
        ADD_FAILURE() << "kept beside the entry of the locked keyring";
    } catch (const SecretStore::Unavailable& failure) {
        EXPECT_TRUE(failure.text().contains(QLatin1String("\"other\" is locked"))) << failure.what();
        EXPECT_TRUE(failure.text().contains(QLatin1String("can be saved once it is unlocked"))) << failure.what();
    }
    EXPECT_EQ(keptAttributes({ { QStringLiteral("key"), held } }).size(), 1);

    other.unlock();
    EXPECT_EQ(keptSecret(held), QStringLiteral("sixteen")) << "nothing was lost";
    SecretStore::store({ held, {}, {} }, QStringLiteral("replaced"));
    EXPECT_EQ(keptSecret(held), QStringLiteral("replaced"));
    EXPECT_EQ(keptAttributes({ { QStringLiteral("key"), held } }).size(), 1) << "replaced, not kept twice";
}

// Two entries of this folder under one key, one in each keyring, as when one was kept while
// another keyring service hid the other: the one written last is read, whether it was made
// last or made first and rewritten since. (The desktop's keyring lists the one written last
// first; another service need not.)
TEST(AnotherKeyringTest, OfTwoEntriesUnderOneKeyTheOneWrittenLastIsRead)
{
    const QString key = QStringLiteral("directory/18");
    restartKeyring(); // unlocked, whatever ran before
    OtherKeyring other;
    const QMap<QString, QString> own { { QStringLiteral("xdg:schema"), QStringLiteral("org.velloric.Password") },
        { QStringLiteral("key"), key }, { QStringLiteral("folder"), FolderIdentity::id() } };
    struct Case {
        const char* name;
        bool firstInOther;
        bool firstRewritten;
    };
    const Case cases[] = {
        { "made last in the other keyring", false, false },
        { "made first in the other keyring and rewritten since", true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        other.makeDefault(c.firstInOther);
        keepEntry(own, QStringLiteral("first"));
        const QList<QDBusObjectPath> first = keptItems(own);
        waitForTheNextSecond();
        other.makeDefault(!c.firstInOther);
        keepEntry(own, QStringLiteral("second"));
        other.makeDefault(false);
        ASSERT_EQ(first.size(), 1);
        ASSERT_EQ(keptItems(own).size(), 2);
        if (c.firstRewritten) {
            waitForTheNextSecond();
            askKeyring(first.first().path(), QStringLiteral("org.freedesktop.Secret.Item"), QStringLiteral("SetSecret"),
                { QVariant::fromValue(plainSecret(QStringLiteral("rewritten"))) });
        }
        EXPECT_EQ(keptSecret(key), c.firstRewritten ? QStringLiteral("rewritten") : QStringLiteral("second"));
        EXPECT_TRUE(SecretStore::remove(key));
        EXPECT_TRUE(keptItems(own).isEmpty()) << "both removed";
    }
}

// The entry a store replaces lives in a collection that is open while the one new entries go
// to is locked: the store is refused, and the entry it would have replaced is kept as it was.
TEST(KeyringTest, AStoreTheKeyringRefusesLeavesWhatItWouldHaveReplaced)
{
    const QMap<QString, QString> former { { QStringLiteral("xdg:schema"), QStringLiteral("org.velloric.Password") },
        { QStringLiteral("key"), QStringLiteral("directory/12") } };
    keepEntryInSessionCollection(former, QStringLiteral("old twelve"));
    lockKeyring();

    try {
        SecretStore::store({ QStringLiteral("directory/12"), {}, {} }, QStringLiteral("new twelve"));
        ADD_FAILURE() << "reported kept";
    } catch (const SecretStore::Unavailable& failure) {
        EXPECT_TRUE(failure.text().contains(QLatin1String("locked"))) << failure.what();
        EXPECT_FALSE(failure.text().contains(QLatin1String("put back"))) << failure.what();
    }
    EXPECT_EQ(keptLabels(former), QStringList { QStringLiteral("kept before") });
    EXPECT_EQ(lookUpSecret(former), QStringLiteral("old twelve"));
    restartKeyring(); // unlocked again, for whatever runs next
}

} // namespace
