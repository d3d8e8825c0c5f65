// Logins saved through the dialogs the submitter really opens, on a desktop whose login
// keyring is unlocked at log-on beside a second keyring that came up locked.

#include "MainWindowFixture.h"

#include "dialogs/AccInfo.h"
#include "dialogs/EditDir.h"
#include "platform/SecretStore.h"
#include "tests/support/DesktopKeyring.h"
#include "tests/support/KeptSecrets.h"
#include "tests/support/QtPrinters.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// The second keyring, made in the password manager, was the default a while: another program
// kept a secret there, and so did this folder, under directory 2's key, which no directory's
// row names now. The log-on unlocks the login keyring only.
class OtherKeyringTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        other.makeDefault();
        keepEntry({ { QStringLiteral("service"), QStringLiteral("mail") } }, QStringLiteral("not ours"));
        SecretStore::store({ Store::directoryPasswordKey(2), {}, {} }, QStringLiteral("kept in other"));
        other.makeDefault(false);
        restartKeyring();
        ASSERT_TRUE(other.isLocked());
        addDirectory(1, QStringLiteral("New Place"), true);
        addDirectory(2, QStringLiteral("Waiting Place"), true);
        // Its login was removed in the password manager: the row still names it.
        addDirectory(3, QStringLiteral("Removed Place"), true);
        sql(QStringLiteral("update tDirectory set strUName = 'me', strPwdKey = ? where intDirId = 3"),
            { Store::directoryPasswordKey(3) });
    }
    ~OtherKeyringTest() override
    {
        delete AccInfo::loaded();
        delete EditDir::loaded();
        other.unlock(); // so it can go, with all it holds
    }

    QString directoryPassword(qint64 id) { return Store::passwordFor(directoryText(id, "strPwdKey")); }
    // How many entries of any folder the keyrings hold under `key`, locked or not.
    qsizetype entriesUnder(const QString& key) { return keptAttributes({ { QStringLiteral("key"), key } }).size(); }

    OtherKeyring other;
};

// A directory without a login and one whose login was removed: each gets the new one, in the
// login keyring, while the other keyring stays locked. The removed one still reads as "could
// not be read" until the user types a new one: the locked keyring might hold it.
TEST_F(OtherKeyringTest, ANewLoginIsSavedThroughTheDirectoryEditor)
{
    load();
    struct Case {
        const char* name;
        qint64 id;
        QStringList toldOnOpening;
    };
    const Case cases[] = {
        { "a directory without a login", 1, {} },
        { "a directory whose login was removed", 3, { Store::unreadPasswordText() } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        editRow(c.id);
        EditDir* editor = EditDir::loaded();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(messages.shown, c.toldOnOpening);
        const QString typed = QStringLiteral("typed-%1").arg(c.id);
        editor->txtUName->setText(QStringLiteral("typed-user"));
        editor->txtPwd->setText(typed);
        editor->imgDone_Click();

        EXPECT_FALSE(editor->isVisible()) << messages.shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(messages.shown, c.toldOnOpening);
        EXPECT_EQ(directoryText(c.id, "strUName"), QStringLiteral("typed-user"));
        EXPECT_EQ(directoryPassword(c.id), typed);
        EXPECT_EQ(entriesUnder(Store::directoryPasswordKey(c.id)), 1);
    }
    EXPECT_TRUE(other.isLocked());
    EXPECT_EQ(entriesUnder(Store::directoryPasswordKey(2)), 1) << "the other keyring's entry is left as it was";
}

TEST_F(OtherKeyringTest, TheAccountsLoginForEveryDirectoryIsSaved)
{
    load();
    submitter().imgAccInfo_Click();
    AccInfo* dialog = AccInfo::loaded();
    ASSERT_NE(dialog, nullptr);
    dialog->txtUName->setText(QStringLiteral("everyone"));
    dialog->txtPwd->setText(QStringLiteral("shared-pw"));
    dialog->Check3->setChecked(true);
    messages.answerYesNo(true);
    dialog->imgDone_Click();

    EXPECT_FALSE(dialog->isVisible()) << messages.shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("This replaces the login of 3 directories. Go on?") });
    EXPECT_EQ(keptSecret(Store::accountPasswordKey()), QStringLiteral("shared-pw"));
    for (qint64 id : { 1, 2, 3 }) {
        EXPECT_EQ(directoryText(id, "strUName"), QStringLiteral("everyone")) << id;
        EXPECT_EQ(directoryPassword(id), QStringLiteral("shared-pw")) << id;
    }
    EXPECT_TRUE(other.isLocked());
}

// A login the locked keyring holds cannot be replaced there: the save waits, says which
// keyring to unlock and keeps what was typed, and goes through once that keyring is unlocked,
// leaving one entry under the key.
TEST_F(OtherKeyringTest, ALoginTheLockedKeyringHoldsIsSavedOnceItIsUnlocked)
{
    sql(QStringLiteral("update tDirectory set strUName = 'me', strPwdKey = ? where intDirId = 2"),
        { Store::directoryPasswordKey(2) });
    load();
    editRow(2);
    EditDir* editor = EditDir::loaded();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(messages.shown, QStringList { Store::unreadPasswordText() });
    editor->txtPwd->setText(QStringLiteral("replaced"));
    editor->imgDone_Click();

    EXPECT_TRUE(editor->isVisible()) << "kept open with what was typed";
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(messages.shown.last().contains(QLatin1String("\"other\" is locked")))
        << messages.shown.last().toStdString();
    EXPECT_TRUE(messages.shown.last().contains(QLatin1String("can be saved once it is unlocked")))
        << messages.shown.last().toStdString();
    EXPECT_EQ(editor->txtPwd->text(), QStringLiteral("replaced"));

    other.unlock();
    EXPECT_EQ(directoryPassword(2), QStringLiteral("kept in other")) << "nothing was lost";
    editor->imgDone_Click();
    EXPECT_FALSE(editor->isVisible()) << messages.shown.last().toStdString();
    EXPECT_EQ(directoryPassword(2), QStringLiteral("replaced"));
    EXPECT_EQ(entriesUnder(Store::directoryPasswordKey(2)), 1);
}

} // namespace
