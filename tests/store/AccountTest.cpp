#include "StoreFixture.h"

#include "platform/SecretStore.h"
#include "store/Class2.h"
#include "store/Passwords.h"

namespace {

using AccountTest = StoreTest;

Class2 fullAccount(const QString& password)
{
    Class2 account;
    account.strUName = QStringLiteral("d'Arcy");
    account.strPwd = password;
    account.strFName = QStringLiteral("Ann \"A\"");
    account.strLName = QStringLiteral("O'Neil");
    account.strEmail = QStringLiteral("ann@example.com");
    account.strAddress = QStringLiteral("1 King's Rd");
    account.strCity = QStringLiteral("Town");
    account.strState = QStringLiteral("ST");
    account.strZip = QStringLiteral("12345");
    account.bitHasAcc = true;
    account.intDirId = 40000;
    return account;
}

TEST_F(AccountTest, TheShippedAccountIsEmpty)
{
    Class2 account;
    account.strCity = QStringLiteral("kept");
    account.bitHasAcc = true;
    account.GetAccInfo();
    EXPECT_FALSE(account.bitHasAcc);
    EXPECT_EQ(account.strCity, QStringLiteral("kept"));
}

TEST_F(AccountTest, AStoredProfileLoadsWholeOrOnlyItsAddress)
{
    const QString password = QStringLiteral("s3cret-'\"-account");
    const Class2 saved = fullAccount(password);
    EXPECT_TRUE(Class2(saved).Save_AccInfo(saved));

    Class2 whole;
    whole.GetAccInfo(false);
    EXPECT_TRUE(whole.bitHasAcc);
    EXPECT_EQ(whole.strUName, saved.strUName);
    EXPECT_EQ(whole.strPwd, password);
    EXPECT_EQ(whole.strFName, saved.strFName);
    EXPECT_EQ(whole.strLName, saved.strLName);
    EXPECT_EQ(whole.strEmail, saved.strEmail);
    EXPECT_EQ(whole.strAddress, saved.strAddress);
    EXPECT_EQ(whole.strZip, saved.strZip);

    Class2 address;
    address.strUName = QStringLiteral("untouched");
    address.GetAccInfo(true);
    EXPECT_EQ(address.strUName, QStringLiteral("untouched"));
    EXPECT_EQ(address.strPwd, QString());
    EXPECT_EQ(address.strCity, saved.strCity);
    EXPECT_EQ(address.strState, saved.strState);
    EXPECT_EQ(address.strZip, saved.strZip);

    EXPECT_FALSE(folder.read(QStringLiteral("Brenholt.mdb")).contains(password.toUtf8()));
    EXPECT_FALSE(folder.read(QStringLiteral("Brenholt.mdb-wal")).contains(password.toUtf8()));
}

TEST_F(AccountTest, NullTextsLoadEmpty)
{
    sql(QStringLiteral("update tAccount set bitHasAcc = 1"));
    Class2 account = fullAccount(QStringLiteral("x"));
    account.GetAccInfo();
    EXPECT_EQ(account.strUName, QString());
    EXPECT_EQ(account.strPwd, QString());
    EXPECT_EQ(account.strZip, QString());
}

TEST_F(AccountTest, AnEmptyPasswordForgetsTheKeptOne)
{
    Class2 account = fullAccount(QStringLiteral("first"));
    account.Save_AccInfo(account);
    account.strPwd.clear();
    account.Save_AccInfo(account);
    Class2 loaded;
    loaded.GetAccInfo();
    EXPECT_EQ(loaded.strPwd, QString());
    EXPECT_TRUE(scalar(QStringLiteral("select strPwdKey as v from tAccount")).isNull());
    EXPECT_EQ(SecretStore::read(Store::accountPasswordKey()), QString()) << "the entry is gone";
}

TEST_F(AccountTest, ADirectoryLoginKeepsItsPasswordInTheKeyring)
{
    addDirectory({ 40000, QStringLiteral("D"), QStringLiteral("http://d.example/"), {}, {}, {}, {}, true });
    const QString password = QStringLiteral("dir-'pw'-40000");
    Class1 editor;
    editor.intDirId = 40000;
    editor.strUserNotes = QStringLiteral("note's");
    editor.strUName = QStringLiteral("me");
    editor.strPwd = password;
    EXPECT_TRUE(editor.Edit_DirInfo(editor));
    EXPECT_FALSE(folder.read(QStringLiteral("Brenholt.mdb")).contains(password.toUtf8()));
    EXPECT_FALSE(folder.read(QStringLiteral("Brenholt.mdb-wal")).contains(password.toUtf8()));

    Class1 loaded;
    loaded.GetDirToEdit(40000);
    EXPECT_EQ(loaded.strUserNotes, QStringLiteral("note's"));
    EXPECT_EQ(loaded.strUName, QStringLiteral("me"));
    EXPECT_EQ(loaded.strPwd, password);

    Class1 shared;
    shared.GetDirURL(40000, true);
    EXPECT_EQ(shared.strPwd, password);
    shared.GetDirDetails(list, 0);
    EXPECT_EQ(list.rows()[0].subItem(10).reportIcon, QStringLiteral("HasPassword"));
}

TEST_F(AccountTest, OneLoginForEveryDirectory)
{
    addDirectory({ 1, QStringLiteral("Login"), {}, {}, {}, {}, {}, true });
    addDirectory({ 40000, QStringLiteral("Login too"), {}, {}, {}, {}, {}, true });
    addDirectory({ 3, QStringLiteral("No login"), {}, {}, {}, {}, {}, false });
    Class1 dialog;
    dialog.strUName = QStringLiteral("all");
    dialog.strPwd = QStringLiteral("all-pw");
    EXPECT_TRUE(dialog.Edit_UpwdAll(dialog));
    Class1 shared;
    shared.GetDirURL(40000, true);
    EXPECT_EQ(shared.strUName, QStringLiteral("all"));
    EXPECT_EQ(shared.strPwd, QStringLiteral("all-pw"));
    shared.GetDirURL(3, true);
    EXPECT_EQ(shared.strUName, QStringLiteral("all")) << "also a directory without a login form";
    EXPECT_EQ(shared.strPwd, QStringLiteral("all-pw"));

    dialog.strUName = QString(51, QLatin1Char('u'));
    EXPECT_THROW(dialog.Edit_UpwdAll(dialog), DbError);
    dialog.strUName = QStringLiteral("one");
    dialog.strPwd = QString(51, QLatin1Char('p'));
    dialog.intDirId = 1;
    EXPECT_THROW(dialog.Edit_Pwd(dialog), DbError);
    EXPECT_EQ(scalar(QStringLiteral("select strUName as v from tDirectory where intDirId = 1")).toString(),
        QStringLiteral("all"));
}

TEST(SecretStoreTest, ASecretIsKeptReadAndForgotten)
{
    const QString key = QStringLiteral("test/round-trip");
    SecretStore::store(key, QStringLiteral("pässwörd 'x'"));
    EXPECT_EQ(SecretStore::read(key), QStringLiteral("pässwörd 'x'"));
    SecretStore::store(key, QStringLiteral("second"));
    EXPECT_EQ(SecretStore::read(key), QStringLiteral("second"));
    EXPECT_TRUE(SecretStore::remove(key));
    EXPECT_EQ(SecretStore::read(key), QString());
}

} // namespace
