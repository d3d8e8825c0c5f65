// Run with no D-Bus session at all, so no Secret Service can answer.

#include "StoreFixture.h"

#include "platform/SecretStore.h"
#include "store/Class2.h"

namespace {

using NoKeyringTest = StoreTest;

// A failed account save and a failed directory edit must both leave their rows unchanged. The
// account flag stays 0 and the directory's user name stays null, so no half-stored login remains.
TEST_F(NoKeyringTest, StoringAPasswordFailsClearlyAndStoresNothing)
{
    Class2 account;
    account.bitHasAcc = true;
    account.strUName = QStringLiteral("me");
    account.strPwd = QStringLiteral("pw");
    try {
        account.Save_AccInfo(account);
        FAIL() << "stored without a keyring";
    } catch (const SecretStore::Unavailable& error) {
        EXPECT_TRUE(error.text().contains(QLatin1String("keyring"))) << error.what();
    }
    EXPECT_EQ(scalar(QStringLiteral("select bitHasAcc as v from tAccount")).toInt(), 0);

    addDirectory({ 1, QStringLiteral("D") });
    Store::DirectoryLogin editor;
    editor.intDirId = Store::DirectoryId(1);
    editor.strUName = QStringLiteral("me");
    editor.strPwd = QStringLiteral("pw");
    EXPECT_THROW(Class1().Edit_DirInfo(editor), SecretStore::Unavailable);
    EXPECT_TRUE(scalar(QStringLiteral("select strUName as v from tDirectory")).isNull());
}

// With no password there is nothing for the keyring to hold. The edit succeeds, and the user name
// reaches tDirectory without any Secret Service.
TEST_F(NoKeyringTest, ALoginWithoutPasswordNeedsNoKeyring)
{
    addDirectory({ 1, QStringLiteral("D") });
    Store::DirectoryLogin editor;
    editor.intDirId = Store::DirectoryId(1);
    editor.strUName = QStringLiteral("me");
    EXPECT_TRUE(Class1().Edit_DirInfo(editor));
    EXPECT_EQ(scalar(QStringLiteral("select strUName as v from tDirectory")).toString(), QStringLiteral("me"));
}

} // namespace
