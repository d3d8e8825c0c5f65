// The account dialog and the directory editor when the keyring cannot give the stored
// passwords. Built twice: with a keyring that is locked and whose unlock prompt nobody answers
// (VELLORIC_LOCKED_KEYRING), and with no D-Bus session at all, so no keyring answers.

#include "MainWindowFixture.h"

#include "dialogs/AccInfo.h"
#include "dialogs/EditDir.h"
#include "dialogs/SubmitArticle.h"
#include "platform/SecretStore.h"
#include "platform/WebBrowser.h"
#include "tests/support/KeptSecrets.h"
#include "tests/support/QtPrinters.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#ifdef VELLORIC_LOCKED_KEYRING
#include "tests/support/LockedKeyring.h"
#endif

namespace {

const QString directorySecret = QStringLiteral("directory-secret");
const QString accountSecret = QStringLiteral("account-secret");

#ifdef VELLORIC_LOCKED_KEYRING
// Stores the passwords while the keyring is open, then locks it; unlocking needs the prompter.
class LockedKeyringEnvironment final : public testing::Environment {
public:
    void SetUp() override
    {
        SecretStore::store({ Store::directoryPasswordKey(1), {}, {} }, directorySecret);
        SecretStore::store({ Store::accountPasswordKey(), {}, {} }, accountSecret);
        ASSERT_EQ(m_keyring.lock(), QString());
    }

private:
    LockedKeyring m_keyring;
};
testing::Environment* const lockedKeyring = testing::AddGlobalTestEnvironment(new LockedKeyringEnvironment);
#endif

// A directory with a login form and a stored login, one without, and a stored account, all
// with their passwords in the keyring that cannot be read now.
class KeyringTroubleTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        addDirectory(1, QStringLiteral("Login Place"), true, QStringLiteral("old notes"));
        addDirectory(2, QStringLiteral("Open Place"), false);
        sql(QStringLiteral("update tDirectory set strUName = 'me', strPwdKey = ?, intGooglePR = 7 where intDirId = 1"),
            { Store::directoryPasswordKey(1) });
        sql(QStringLiteral("update tAccount set bitHasAcc = 1, strUName = 'account-user', strPwdKey = ?, "
                           "strAddress = '1 Road', strCity = 'Town', strState = 'ST', strZip = '999'"),
            { Store::accountPasswordKey() });
        load();
    }
    ~KeyringTroubleTest() override
    {
        delete AccInfo::loaded();
        delete EditDir::loaded();
    }

    void expectNothingChanged()
    {
        EXPECT_EQ(directoryText(1, "strUName"), QStringLiteral("me"));
        EXPECT_EQ(directoryText(1, "strPwdKey"), Store::directoryPasswordKey(1));
        EXPECT_EQ(directoryText(1, "strUserNotes"), QStringLiteral("old notes"));
        EXPECT_EQ(directoryText(2, "strPwdKey"), QString());
        EXPECT_EQ(accountText("strPwdKey"), Store::accountPasswordKey());
        EXPECT_EQ(accountText("strAddress"), QStringLiteral("1 Road"));
    }

    const QStringList told { Store::unreadPasswordText() };
};

TEST_F(KeyringTroubleTest, TheKeyringAnswersNothing)
{
    EXPECT_THROW(SecretStore::read(Store::directoryPasswordKey(1)), SecretStore::Unavailable);
}

TEST_F(KeyringTroubleTest, TheAccountDialogLoadsAllElseSaysSoAndDoneKeepsThePassword)
{
    clickRow(1);
    submitter().imgAccInfo_Click();
    AccInfo* dialog = AccInfo::loaded();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(messages.shown, told);
    EXPECT_EQ(dialog->txtAddress->text(), QStringLiteral("1 Road"));
    EXPECT_EQ(dialog->txtCity->text(), QStringLiteral("Town"));
    EXPECT_EQ(dialog->txtState->text(), QStringLiteral("ST"));
    EXPECT_EQ(dialog->txtZip->text(), QStringLiteral("999"));
    EXPECT_EQ(dialog->txtUName->text(), QStringLiteral("account-user")) << "the account's own login";
    EXPECT_EQ(dialog->txtPwd->text(), QString());
    EXPECT_EQ(dialog->txtPwd->placeholderText(), QStringLiteral("(could not be read)"));

    dialog->imgDone_Click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(accountText("strUName"), QStringLiteral("account-user"));
    EXPECT_EQ(accountText("strPwdKey"), Store::accountPasswordKey()) << "the password it could not read stays";
    EXPECT_EQ(directoryText(1, "strPwdKey"), Store::directoryPasswordKey(1));
    EXPECT_EQ(accountText("strZip"), QStringLiteral("999"));
}

#ifdef VELLORIC_LOCKED_KEYRING
// The keyring's wait runs the events, and the user keeps waiting through it: the busy pointer
// shows whenever the events run until the dialog is up, and goes after.
TEST_F(KeyringTroubleTest, TheBusyPointerShowsThroughTheKeyringsWait)
{
    clickRow(1);
    QList<bool> busyWhileWaiting;
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, [&busyWhileWaiting] {
        const QCursor* cursor = QApplication::overrideCursor();
        busyWhileWaiting.append(cursor && cursor->shape() == Qt::WaitCursor);
    });
    sample.start(10);
    submitter().imgAccInfo_Click();
    sample.stop();
    ASSERT_NE(AccInfo::loaded(), nullptr);
    if (busyWhileWaiting.isEmpty())
        GTEST_SKIP() << "the keyring answered before any event ran: there was no wait to watch";
    EXPECT_FALSE(busyWhileWaiting.contains(false));
    // The program's own loop runs on (outside any wait) until the pointer goes.
    for (int round = 0; round < 1000 && QApplication::overrideCursor(); ++round)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
#endif

TEST_F(KeyringTroubleTest, TheAccountDialogStoresNothingItCannotKeep)
{
    clickRow(1);
    submitter().imgAccInfo_Click();
    AccInfo* dialog = AccInfo::loaded();
    ASSERT_NE(dialog, nullptr);
    dialog->Check3->setChecked(true);
    dialog->txtAddress->setText(QStringLiteral("2 Lane"));
    dialog->imgDone_Click();
    EXPECT_TRUE(dialog->isVisible()) << "an unread password cannot become every directory's";
    expectNothingChanged();

    dialog->Check3->setChecked(false);
    dialog->txtPwd->setText(QStringLiteral("typed-secret"));
    dialog->imgDone_Click();
    EXPECT_TRUE(dialog->isVisible()) << "a password the keyring cannot keep";
    expectNothingChanged();
    EXPECT_EQ(messages.shown.size(), 3);
}

TEST_F(KeyringTroubleTest, TheDirectoryEditorShowsTheDirectorysOwnFlagsAndDoneKeepsThePassword)
{
    editRow(1);
    EditDir* editor = EditDir::loaded();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(messages.shown, told);
    EXPECT_EQ(editor->txtUNotes->text(), QStringLiteral("old notes"));
    EXPECT_EQ(editor->txtUName->text(), QStringLiteral("me"));
    EXPECT_EQ(editor->txtPwd->text(), QString());
    EXPECT_EQ(editor->txtPwd->placeholderText(), QStringLiteral("(could not be read)"));
    EXPECT_TRUE(editor->Check1->isChecked());

    editor->txtUNotes->setText(QStringLiteral("new notes"));
    editor->imgDone_Click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(directoryText(1, "strUserNotes"), QStringLiteral("new notes"));
    EXPECT_EQ(directoryText(1, "strPwdKey"), Store::directoryPasswordKey(1)) << "the password it could not read stays";

    editRow(2);
    EXPECT_FALSE(editor->Check1->isChecked()) << "the flags are the directory's own";
    EXPECT_EQ(editor->txtPwd->placeholderText(), QString());
}

TEST_F(KeyringTroubleTest, ANewPasswordTheKeyringCannotKeepStoresNothing)
{
    editRow(1);
    EditDir* editor = EditDir::loaded();
    ASSERT_NE(editor, nullptr);
    editor->txtUNotes->setText(QStringLiteral("new notes"));
    editor->txtPwd->setText(QStringLiteral("typed-secret"));
    editor->imgDone_Click();
    EXPECT_TRUE(editor->isVisible()) << "kept open with what was typed";
    EXPECT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(messages.shown.last().contains(QLatin1String("keyring"))) << messages.shown.last().toStdString();
    expectNothingChanged();
}

// A directory whose login cannot be read is not opened: the box says why, no login notice
// follows it, and the toolbar shows neither its address nor its page rank above the page the
// browser still shows. After one login was
// given to every directory, one whose site asks for no login opens as before.
TEST_F(KeyringTroubleTest, OnlyADirectoryWithALoginFormWaitsForTheKeyring)
{
    sql(QStringLiteral("update tDirectory set strUName = 'all', strPwdKey = ? where intDirId = 2"),
        { Store::defaultDirectoryPasswordKey() });
    int notices = 0;
    QTimer closeNotice; // a notice, if one came, would wait for the user
    QObject::connect(&closeNotice, &QTimer::timeout, [&notices] {
        if (auto* notice = qobject_cast<SubmitArticle*>(QApplication::activeModalWidget())) {
            ++notices;
            emit notice->imgOk->clicked();
        }
    });
    closeNotice.start(10);

    submitter().browser().waitWhileBusy(10000);
    const QString page = submitter().browserLocation();
    clickRow(1);
    ASSERT_EQ(submitter().lblGooglePR->text(), QStringLiteral("  7/10"));
    submitter().ListView1_DblClick();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.first().contains(QLatin1String("could not be read")))
        << messages.shown.first().toStdString();
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(submitter().browserLocation(), page);
    EXPECT_EQ(submitter().lblDirLink->text(), QString()) << "no directory's address above " << page.toStdString();
    EXPECT_EQ(submitter().lblGooglePR->text(), QString()) << "nor its page rank";
    EXPECT_EQ(submitter().lblGreen->width(), 0);

    clickRow(2);
    submitter().ListView1_DblClick();
    EXPECT_EQ(messages.shown.size(), 1) << messages.shown.last().toStdString();
    EXPECT_EQ(submitter().lblDirLink->text(), QStringLiteral("http://127.0.0.1:1/2"));
    EXPECT_EQ(notices, 0);
}

} // namespace
