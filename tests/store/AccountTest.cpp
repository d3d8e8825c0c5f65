/*
 * Tests how the account profile (Class2) and directory logins (Class1) keep their texts in the
 * database and their passwords in the platform keyring through SecretStore, with a table row
 * holding only the key of its entry. The StoreTest fixture provides the program folder, the
 * database and the sql, scalar and addDirectory helpers. keptSecret and keptLabels read the
 * keyring back. The cases cover round trips, null columns, entries removed once nothing references
 * them, length limits, the site an entry is kept for, and entries the keyring cannot give. For
 * each, they check what is read, refused or still referenced.
 */
#include "StoreFixture.h"

#include "platform/ProgramFolder.h"
#include "platform/SecretStore.h"
#include "store/Class2.h"
#include "store/Passwords.h"
#include "tests/support/DesktopKeyring.h"
#include "tests/support/KeptSecrets.h"

namespace {

using AccountTest = StoreTest;

// Every text carries quotes or apostrophes, so a value mangled on its way into or out of a column
// shows up as a mismatch. The directory id 40000 lies above the signed 16-bit range.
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
    account.intDirId = Store::DirectoryId(40000);
    return account;
}

// The fixture's profile row is not marked as an account, so GetAccInfo clears bitHasAcc. It leaves
// the other fields, such as strCity, as they were.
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
    // The save runs on a copy and is given the saved record. The later loads therefore read only
    // what reached the database and the keyring.
    EXPECT_TRUE(Class2(saved).Save_AccInfo(saved));

    Class2 whole;
    // GetAccInfo(false) loads the whole profile, the password included from its keyring entry.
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
    // GetAccInfo(true) fills only the address fields. strUName keeps what was there, and the
    // password stays empty.
    address.GetAccInfo(true);
    EXPECT_EQ(address.strUName, QStringLiteral("untouched"));
    EXPECT_EQ(address.strPwd, QString());
    EXPECT_EQ(address.strCity, saved.strCity);
    EXPECT_EQ(address.strState, saved.strState);
    EXPECT_EQ(address.strZip, saved.strZip);

    // Neither the database file nor its write-ahead log may hold the password's UTF-8 bytes, so
    // the password lives only in the keyring.
    EXPECT_FALSE(folder.read(QStringLiteral("Brenholt.mdb")).contains(password.toUtf8()));
    EXPECT_FALSE(folder.read(QStringLiteral("Brenholt.mdb-wal")).contains(password.toUtf8()));
}

TEST_F(AccountTest, NullTextsLoadEmpty)
{
    // Only the flag is set, so every text column of the row stays null.
    sql(QStringLiteral("update tAccount set bitHasAcc = 1"));
    Class2 account = fullAccount(QStringLiteral("x"));
    // The filled-in fields are overwritten with empty texts rather than kept, because a null
    // column loads as an empty QString.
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
    // Saving with an empty password clears strPwdKey to null and removes the keyring entry, rather
    // than storing an empty secret.
    account.Save_AccInfo(account);
    Class2 loaded;
    loaded.GetAccInfo();
    EXPECT_EQ(loaded.strPwd, QString());
    EXPECT_TRUE(scalar(QStringLiteral("select strPwdKey as v from tAccount")).isNull());
    EXPECT_EQ(keptSecret(Store::accountPasswordKey()), QString()) << "the entry is gone";
}

TEST_F(AccountTest, ADirectoryLoginKeepsItsPasswordInTheKeyring)
{
    // The last field true marks a directory with a login form, as the test with "Open" and false
    // shows.
    addDirectory({ 40000, QStringLiteral("D"), QStringLiteral("http://d.example/"), {}, {}, {}, {}, true });
    const QString password = QStringLiteral("dir-'pw'-40000");
    Store::DirectoryLogin editor;
    editor.intDirId = Store::DirectoryId(40000);
    editor.strUserNotes = QStringLiteral("note's");
    editor.strUName = QStringLiteral("me");
    editor.strPwd = password;
    // Edit_DirInfo puts the password in the keyring and the key in the row, so the database files
    // do not contain it.
    EXPECT_TRUE(Class1().Edit_DirInfo(editor));
    EXPECT_FALSE(folder.read(QStringLiteral("Brenholt.mdb")).contains(password.toUtf8()));
    EXPECT_FALSE(folder.read(QStringLiteral("Brenholt.mdb-wal")).contains(password.toUtf8()));

    const std::optional<Store::DirectoryLogin> loaded = Class1().GetDirToEdit(Store::DirectoryId(40000));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->strUserNotes, QStringLiteral("note's"));
    EXPECT_EQ(loaded->strUName, QStringLiteral("me"));
    EXPECT_EQ(loaded->strPwd, password);
    // The row's key is the one derived from the directory id.
    EXPECT_EQ(loaded->strPwdKey, Store::directoryPasswordKey(40000));

    // The true argument asks GetDirURL for the login, and it comes back with the password read
    // from the keyring.
    const Store::DirectoryAddress opened = Class1().GetDirURL(Store::DirectoryId(40000), true);
    ASSERT_TRUE(opened.login);
    EXPECT_EQ(opened.login->strPwd, password);
    // loginComplete reports that this directory's login has a user name and a password.
    EXPECT_TRUE(Class1().GetDirDetails(Store::ArticleId(0)).value(0).loginComplete);
}

TEST_F(AccountTest, OneLoginForEveryDirectory)
{
    addDirectory({ 1, QStringLiteral("Login"), {}, {}, {}, {}, {}, true });
    addDirectory({ 40000, QStringLiteral("Login too"), {}, {}, {}, {}, {}, true });
    addDirectory({ 3, QStringLiteral("No login"), {}, {}, {}, {}, {}, false });
    Store::DirectoryLogin own;
    own.intDirId = Store::DirectoryId(1);
    own.strUName = QStringLiteral("own");
    own.strPwd = QStringLiteral("own-pw");
    Class1().Edit_DirInfo(own);
    ASSERT_EQ(keptSecret(Store::directoryPasswordKey(1)), QStringLiteral("own-pw"));
    Store::DirectoryLogin dialog;
    dialog.strUName = QStringLiteral("all");
    dialog.strPwd = QStringLiteral("all-pw");
    // Edit_UpwdAll gives every directory the same login under defaultDirectoryPasswordKey.
    // Directory 1's own entry is then referenced by no row and is removed.
    EXPECT_TRUE(Class1().Edit_UpwdAll(dialog));
    EXPECT_EQ(keptSecret(Store::directoryPasswordKey(1)), QString()) << "nothing points at it any more";
    // The label is fixed text followed by the program folder path, so entries of separate installs
    // can be told apart.
    EXPECT_EQ(keptLabels(Store::defaultDirectoryPasswordKey()),
        QStringList { QStringLiteral("Velloric: login for all directories in ") + ProgramFolder::path() });
    for (const qint64 id : { 40000, 3 }) { // also a directory without a login form
        const std::optional<Store::DirectoryLogin> login = Class1().GetDirURL(Store::DirectoryId(id), true).login;
        ASSERT_TRUE(login) << id;
        EXPECT_EQ(login->strUName, QStringLiteral("all")) << id;
        EXPECT_EQ(login->strPwd, QStringLiteral("all-pw")) << id;
    }

    // A 51-character user name is over the limit and is refused with DbError.
    dialog.strUName = QString(51, QLatin1Char('u'));
    EXPECT_THROW(Class1().Edit_UpwdAll(dialog), DbError);
    dialog.strUName = QStringLiteral("one");
    dialog.strPwd = QString(251, QLatin1Char('p'));
    dialog.intDirId = Store::DirectoryId(1);
    // A 251-character password is over the directory editor's limit. The unchanged strUName "all"
    // shows that the refused edit wrote nothing.
    EXPECT_THROW(Class1().Edit_DirInfo(dialog), DbError); // the directory editor's limit
    EXPECT_EQ(scalar(QStringLiteral("select strUName as v from tDirectory where intDirId = 1")).toString(),
        QStringLiteral("all"));
}

// A row of a copied or restored file may name another directory's entry: each directory gets
// its own password, labelled with its name and site, and only for the site it was kept for.
TEST_F(AccountTest, ADirectoryGetsItsOwnPasswordAndOnlyForItsOwnSite)
{
    addDirectory({ 1, QStringLiteral("One"), QStringLiteral("http://one.example/add"), {}, {}, {}, {}, true });
    addDirectory({ 2, QStringLiteral("Two"), QStringLiteral("https://two.example:8443/add"), {}, {}, {}, {}, true });
    for (const qint64 id : { 1, 2 }) {
        Store::DirectoryLogin editor;
        editor.intDirId = Store::DirectoryId(id);
        editor.strUName = QStringLiteral("me");
        editor.strPwd = QStringLiteral("pw-%1").arg(id);
        Class1().Edit_DirInfo(editor);
    }
    // The label combines the directory's name with the host of its address. The origin keeps the
    // scheme and port but drops the path.
    EXPECT_EQ(keptLabels(Store::directoryPasswordKey(1)),
        QStringList { QStringLiteral("Velloric: One (one.example) in ") + ProgramFolder::path() });
    EXPECT_EQ(SecretStore::read(Store::directoryPasswordKey(2))->origin, QStringLiteral("https://two.example:8443"));

    // The row for directory 2 now names directory 1's entry, yet both readers still give "pw-2".
    sql(QStringLiteral("update tDirectory set strPwdKey = ? where intDirId = 2"), { Store::directoryPasswordKey(1) });
    EXPECT_EQ(Class1().GetDirURL(Store::DirectoryId(2), true).login.value().strPwd, QStringLiteral("pw-2"));
    EXPECT_EQ(Class1().GetDirToEdit(Store::DirectoryId(2)).value().strPwd, QStringLiteral("pw-2"));

    // The directory now leads to another site: its password is not sent there.
    sql(QStringLiteral("update tDirectory set strDirURL = 'http://elsewhere.example/add' where intDirId = 1"));
    // Once the address leads to another origin, GetDirURL throws SecretStore::Unavailable rather
    // than hand over the password. The message names the origin the entry was kept for.
    try {
        Class1().GetDirURL(Store::DirectoryId(1), true);
        ADD_FAILURE() << "a password sent to another site";
    } catch (const SecretStore::Unavailable& refused) {
        EXPECT_TRUE(refused.text().contains(QLatin1String("http://one.example"))) << refused.what();
    }
}

// The database says a password is kept and the keyring does not give it (here: it holds no
// entry, as a locked keyring may answer): it is not read as "no password", and a save that
// does not replace it keeps the reference.
TEST_F(AccountTest, AKeptPasswordTheKeyringDoesNotGiveIsUnreadAndStaysReferenced)
{
    addDirectory({ 1, QStringLiteral("One"), QStringLiteral("http://one.example/add"), {}, {}, {}, {}, true });
    Store::DirectoryLogin editor;
    editor.intDirId = Store::DirectoryId(1);
    editor.strUName = QStringLiteral("me");
    editor.strPwd = QStringLiteral("pw");
    Class1().Edit_DirInfo(editor);
    Class2 account = fullAccount(QStringLiteral("account-pw"));
    account.Save_AccInfo(account);
    // The entries vanish behind the database's back, so the rows still name keys the keyring no
    // longer answers.
    ASSERT_TRUE(SecretStore::remove(Store::directoryPasswordKey(1)));
    ASSERT_TRUE(SecretStore::remove(Store::accountPasswordKey()));

    Store::DirectoryLogin loaded = Class1().GetDirToEdit(Store::DirectoryId(1)).value();
    // blnPwdUnread marks a password the keyring did not give, as distinct from an empty one.
    EXPECT_TRUE(loaded.blnPwdUnread);
    loaded.strUserNotes = QStringLiteral("new notes");
    // Saving the loaded login with only new notes keeps strPwdKey, because an unread password is
    // not taken as "no password".
    Class1().Edit_DirInfo(loaded);
    EXPECT_EQ(scalar(QStringLiteral("select strPwdKey as v from tDirectory where intDirId = 1")).toString(),
        Store::directoryPasswordKey(1));
    // Opening the directory still fails, since no password can be given for its login form.
    EXPECT_THROW(Class1().GetDirURL(Store::DirectoryId(1), true), SecretStore::Unavailable);

    Class2 loadedAccount;
    loadedAccount.GetAccInfo();
    EXPECT_TRUE(loadedAccount.blnPwdUnread);
    // The profile follows the same rule: the unread password is flagged, and a save keeps
    // tAccount's key.
    loadedAccount.Save_AccInfo(loadedAccount);
    EXPECT_EQ(scalar(QStringLiteral("select strPwdKey as v from tAccount")).toString(), Store::accountPasswordKey());
}

// An entry that names no site may have been kept for any: a directory's own is sent to no
// site, while the login for all directories goes to each.
TEST_F(AccountTest, AnEntryThatNamesNoSiteIsSentToNoSiteButTheLoginForAllGoesToEach)
{
    addDirectory({ 1, QStringLiteral("One"), QStringLiteral("http://one.example/add"), {}, {}, {}, {}, true, {},
        QStringLiteral("me") });
    addDirectory({ 2, QStringLiteral("Two"), QStringLiteral("https://two.example/add"), {}, {}, {}, {}, true, {},
        QStringLiteral("all") });
    // Both entries are stored with an empty origin and label, the way an entry that names no site
    // looks.
    SecretStore::store({ Store::directoryPasswordKey(1), {}, {} }, QStringLiteral("own"));
    SecretStore::store({ Store::defaultDirectoryPasswordKey(), {}, {} }, QStringLiteral("for all"));
    sql(QStringLiteral("update tDirectory set strPwdKey = ? where intDirId = 1"), { Store::directoryPasswordKey(1) });
    sql(QStringLiteral("update tDirectory set strPwdKey = ? where intDirId = 2"),
        { Store::defaultDirectoryPasswordKey() });
    // Directory 1's own entry names no site, so GetDirURL throws PasswordForAnotherSite, with "no
    // site" in its reason.
    try {
        Class1().GetDirURL(Store::DirectoryId(1), true);
        ADD_FAILURE() << "a password of no site sent to one";
    } catch (const Store::PasswordForAnotherSite& refused) {
        EXPECT_TRUE(refused.reason().contains(QLatin1String("no site"))) << refused.what();
    }
    // The login for all directories is accepted for directory 2 even though its entry names no
    // site.
    EXPECT_EQ(Class1().GetDirURL(Store::DirectoryId(2), true).login.value().strPwd, QStringLiteral("for all"));
}

// After one login was given to every directory, one whose site asks for no login opens
// without the password the keyring cannot give (here: no longer holds); one with a login form
// does not.
TEST_F(AccountTest, ADirectoryWithoutLoginFormOpensWithoutAPasswordTheKeyringCannotGive)
{
    addDirectory({ 1, QStringLiteral("Login"), QStringLiteral("http://login.example/add"), {}, {}, {}, {}, true });
    addDirectory({ 2, QStringLiteral("Open"), QStringLiteral("http://open.example/add"), {}, {}, {}, {}, false });
    Store::DirectoryLogin dialog;
    dialog.strUName = QStringLiteral("all");
    dialog.strPwd = QStringLiteral("all-pw");
    Class1().Edit_UpwdAll(dialog);
    // After this removal, both directories reference an entry the keyring no longer holds.
    ASSERT_TRUE(SecretStore::remove(Store::defaultDirectoryPasswordKey()));

    // The directory without a login form opens with its address and an empty password instead of
    // failing.
    const Store::DirectoryAddress open = Class1().GetDirURL(Store::DirectoryId(2), true);
    EXPECT_EQ(open.strDirURL, QStringLiteral("http://open.example/add"));
    ASSERT_TRUE(open.login);
    EXPECT_EQ(open.login->strPwd, QString());
    // The directory with a login form still needs the password and throws
    // SecretStore::Unavailable.
    EXPECT_THROW(Class1().GetDirURL(Store::DirectoryId(1), true), SecretStore::Unavailable);
}

// Runs without the fixture, so the keyring is used directly. A second store under the same key
// replaces the first value, and remove reports true for an existing entry.
TEST(SecretStoreTest, ASecretIsKeptReadAndForgotten)
{
    const QString key = QStringLiteral("test/round-trip");
    SecretStore::store({ key, {}, {} }, QStringLiteral("pässwörd 'x'"));
    EXPECT_EQ(keptSecret(key), QStringLiteral("pässwörd 'x'"));
    SecretStore::store({ key, {}, {} }, QStringLiteral("second"));
    EXPECT_EQ(keptSecret(key), QStringLiteral("second"));
    EXPECT_TRUE(SecretStore::remove(key));
    EXPECT_EQ(keptSecret(key), QString());
}

} // namespace
