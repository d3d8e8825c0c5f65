// The user's articles and logins through the submitter's own buttons and the dialogs they
// really open, with a keyring that answers.

#include "MainWindowFixture.h"

#include "dialogs/AccInfo.h"
#include "dialogs/EditDir.h"
#include "dialogs/TextBox.h"
#include "platform/ErrorLog.h"
#include "platform/RichTextBox.h"
#include "platform/SecretStore.h"
#include "spinner/frmSpinner.h"
#include "store/Class2.h"
#include "store/Migrations.h"
#include "tests/support/KeptSecrets.h"
#include "writer/Mirelda.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {

// Drives the submitter's article and login handling end to end through the real main window: each
// test clicks the actual buttons, answers the dialogs they open, then reads the database and the
// keyring back to check what was stored. UserDataTest adds helpers that store a directory login
// through the directory editor's own store calls, read article rows, and open the account dialog
// or the directory editor while checking that one is loaded. AccountDialogTest and
// DirectoryEditorTest build fixed directories and logins in SetUp before the window loads.
// RefusedDatabaseTest instead replaces the database file before loading. Dialogs still loaded when
// a test ends are deleted by the fixture's destructor.
class UserDataTest : public MainWindowTest {
protected:
    // Done only hides these dialogs, so they can still be loaded when a test ends. Deleting a null
    // pointer does nothing, so tests that cancelled or never opened a dialog need no special
    // handling.
    ~UserDataTest() override
    {
        delete AccInfo::loaded();
        delete EditDir::loaded();
    }

    // A login stored the way the directory editor stores it: its notes kept.
    void storeLogin(qint64 id, const QString& user, const QString& password)
    {
        // The directory must already exist, for example from addDirectory. The whole row is read
        // first so that Edit_DirInfo writes the notes and the other fields back unchanged and only
        // the login differs.
        Store::DirectoryLogin login = Class1().GetDirToEdit(Store::DirectoryId(id)).value();
        login.strUName = user;
        login.strPwd = password;
        Class1().Edit_DirInfo(login);
    }
    // The password lives in the keyring, not in the table: strPwdKey names the entry, and
    // passwordFor resolves it. An empty key therefore means the directory has no stored password.
    QString directoryPassword(qint64 id) { return Store::passwordFor(directoryText(id, "strPwdKey")); }
    QString articleBody(const QString& title)
    {
        // The title is bound as a parameter. When no row has the title, the result is an empty
        // string; the Edit case relies on this for the title it renamed away.
        return value(QStringLiteral("select strArtBody as v from tArticle where strArtTitle = ?"), { title })
            .toString();
    }
    int articleCount() { return value(QStringLiteral("select count(*) as v from tArticle")).toInt(); }
    AccInfo& openAccount()
    {
        // Clicks the account picture, as the user does. While the dialog stays loaded, later calls
        // return the same object; after Cancel a new one is loaded.
        submitter().imgAccInfo_Click();
        EXPECT_NE(AccInfo::loaded(), nullptr);
        return *AccInfo::loaded();
    }
    EditDir& openEditor(qint64 id)
    {
        // Opens the editor through the list row, as a user would, so the row becomes the current
        // directory before the editor reads it.
        editRow(id);
        EXPECT_NE(EditDir::loaded(), nullptr);
        return *EditDir::loaded();
    }
};

TEST_F(UserDataTest, AddAndTheOfferedArticlesAreStoredAsNewOnesEditRewritesTheShownOne)
{
    // The two articles exist before load so the selector has items. After every case their bodies
    // are checked to be untouched, which shows that only the new or shown article was written.
    addArticle(QStringLiteral("First"));
    addArticle(QStringLiteral("Second"));
    load();
    // opener labels the case and forms the title, open is the action that brings up the article
    // editor, added is the expected growth of tArticle, and body is the body the stored article
    // must end with.
    struct Case {
        const char* opener;
        std::function<void()> open;
        int added;
        const char* body;
    };
    const Case cases[] = {
        { "Add", [this] { emit submitter().imgAddArticle->clicked(); }, 1, "typed body" },
        { "writer",
            [this] {
                main.imgWriteArticle_Click();
                // The writer's preview starts with a word-count header and a blank line. The
                // expected body "Written body here." shows that the header and the line breaks are
                // dropped before the article is offered.
                main.writer->rtbTextPreview->setText(QStringLiteral("(Words 3 )\r\n\r\nWritten body here."));
                main.imgSubmitArticles_Click();
            },
            1, "Written body here." },
        { "spinner",
            [this] {
                main.imgSpinArticles_Click();
                main.spinner->rtbArticle->setText(QStringLiteral("Spun body here."));
                main.imgSubmitArticles_Click();
            },
            1, "Spun body here." },
        // Edit rewrites the article the selector shows: the one the spinner's offer stored.
        { "Edit", [this] { emit submitter().imgEditArt->clicked(); }, 0, "Spun body here." },
    };
    // The cases share one database and run in order. Edit has to follow spinner, because it
    // rewrites the article the spinner's offer left current and renames it from "From spinner" to
    // "From Edit".
    for (const Case& c : cases) {
        const QString title = QStringLiteral("From ") + QLatin1String(c.opener);
        // The selector's text box has the focus, as at every start; opening the editor takes it.
        QApplication::setActiveWindow(&main);
        submitter().Combo1->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), submitter().Combo1) << c.opener;
        bool answered = false;
        // The writer and spinner cases prefill the body, and that body is kept. A body is typed
        // only when the box is empty, which is the Add case; Edit shows the spinner's body, so
        // that body stays too.
        whenEditorShows([&](AddEditArt& editor) {
            answered = true;
            editor.txtTitle->setText(title);
            editor.txtDesc->setText(QStringLiteral("described"));
            if (editor.txtArtBody->text().isEmpty())
                editor.txtArtBody->setText(QStringLiteral("typed body"));
            editor.imgDone_Click();
        });
        const int before = articleCount();
        c.open();
        // The editor may show after the opener returns, so the test waits up to ten seconds for
        // the callback instead of assuming it ran synchronously.
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000)) << c.opener;
        EXPECT_EQ(articleCount(), before + c.added) << c.opener;
        EXPECT_EQ(submitter().Combo1->currentText(), title) << c.opener;
        // Label1 holds the current article's id. It must be the id of the row that now carries the
        // typed title.
        EXPECT_EQ(submitter().Label1,
            Store::ArticleId(
                value(QStringLiteral("select intArtId as v from tArticle where strArtTitle = ?"), { title })
                    .toLongLong()))
            << c.opener << ": the stored article is current";
        // The selector's current item must carry that same id as its data, not only the matching
        // text.
        EXPECT_EQ(submitter().Combo1->currentData().value<Store::ArticleId>(), submitter().Label1)
            << c.opener << ": the selector shows the stored article's own item";
        EXPECT_EQ(articleBody(title), QLatin1String(c.body)) << c.opener;
        EXPECT_EQ(articleBody(QStringLiteral("First")), QStringLiteral("Body of First")) << c.opener;
        EXPECT_EQ(articleBody(QStringLiteral("Second")), QStringLiteral("Body of Second")) << c.opener;
    }
    // After the loop the Edit case has renamed the spinner's article, so no row keeps the old
    // title.
    EXPECT_EQ(articleBody(QStringLiteral("From spinner")), QString()) << "renamed by the Edit";
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('|')).toStdString();
}

// Three directories, two of them with a login form; the first has a stored login. An article
// with its author is current.
class AccountDialogTest : public UserDataTest {
protected:
    void SetUp() override
    {
        UserDataTest::SetUp();
        // The third argument gives a directory a login form: Alpha and Gamma have one, Beta does
        // not. Only Alpha gets a stored login.
        addDirectory(1, QStringLiteral("Alpha"), true);
        addDirectory(2, QStringLiteral("Beta"), false);
        addDirectory(3, QStringLiteral("Gamma"), true);
        storeLogin(1, QStringLiteral("me"), QStringLiteral("alpha-secret"));
        // The author's first name, last name and email come from this article. The account dialog
        // shows them once the article is current.
        sql(QStringLiteral("insert into tArticle (strArtTitle, strArtBody, strAuthorFname, strAuthorLname, strEmail) "
                           "values ('Story', 'body', 'Ann', 'Lee', 'ann@example.test')"));
        Class2 account;
        account.bitHasAcc = true;
        account.strAddress = QStringLiteral("1 Road");
        account.strCity = QStringLiteral("Town");
        account.strZip = QStringLiteral("999");
        account.strUName = QStringLiteral("account-user");
        account.strPwd = QStringLiteral("account-secret");
        // Saves the account's own login and address, kept apart from any directory's login.
        account.Save_AccInfo(account);
        load();
        // Makes Alpha, the directory that has a stored login, current before every test.
        clickRow(1);
    }
    int row(qint64 id) { return positionOf(id); }
    // Column 10 of a directory row carries the password icon. It reads "HasPassword" for
    // directories with a login form and a stored password, and is empty otherwise.
    QString icon(qint64 id) { return submitter().directoryList().row(row(id)).subItem(10).reportIcon; }
};

// The current directory has a login of its own: the dialog shows the account's.
// A Brenholt.mdb the store refuses (made by a newer program, or damaged) in the real main
// window: said once where it happens, a message naming the file, what is wrong and what to do;
// the list says it could not be read, with no word of an update; one entry in the error log;
// the file never written.
class RefusedDatabaseTest : public MainWindowTest {
protected:
    void opens(const QByteArray& content, const char* told)
    {
        // The path is taken before the file is replaced, because the message and the error log
        // must name exactly this file.
        const QString file = Store::OpenLocalConnection().databaseName;
        folder.write(QStringLiteral("Brenholt.mdb"), content);
        load();
        // The submitter's load once more: its operations meet the same file.
        submitter().Form_Load();

        ASSERT_EQ(messages.shown.size(), 1) << messages.shown.join(QStringLiteral("\n")).toStdString();
        EXPECT_TRUE(messages.shown.first().contains(QStringLiteral("\"%1\"").arg(file)));
        EXPECT_TRUE(messages.shown.first().contains(QString::fromLatin1(told)));
        EXPECT_TRUE(messages.shown.first().contains(QStringLiteral("Please ")));
        const QLabel* notice = submitter().findChild<QLabel*>(QStringLiteral("lblEmptyList"));
        EXPECT_TRUE(notice->isVisibleTo(&submitter())) << "the empty list says why";
        EXPECT_TRUE(notice->text().startsWith(QStringLiteral("The directory list could not be read")))
            << notice->text().toStdString();
        // The path must appear exactly once in the error log, so both loads together record a
        // single entry.
        EXPECT_EQ(QString::fromUtf8(folder.read(ErrorLog::fileName())).count(file), 1)
            << folder.read(ErrorLog::fileName()).toStdString();
        // Byte-for-byte equality shows that nothing, including a migration, wrote to the refused
        // file.
        EXPECT_EQ(folder.read(QStringLiteral("Brenholt.mdb")), content);
    }
    // Read when the fixture is built, before any test swaps the file, so it holds the shipped
    // database's bytes.
    QByteArray shipped = folder.read(QStringLiteral("Brenholt.mdb"));
};

TEST_F(RefusedDatabaseTest, ANewerFileIsToldOnceAndNeverWritten)
{
    QByteArray newer = shipped;
    // Only the lowest of the four big-endian bytes is set; the other three keep the shipped
    // values.
    newer[63] = char(Store::schemaVersion + 1); // the header's user version, big-endian at 60
    opens(newer, "was made by a newer version of the programs");
}

TEST_F(RefusedDatabaseTest, ADamagedFileIsToldOnceAndNeverWritten)
{
    // Keeping only the first half of the shipped bytes gives a truncated file that the store
    // refuses as damaged.
    opens(shipped.left(shipped.size() / 2), "is damaged or is no database");
}

TEST_F(AccountDialogTest, OpensWithTheAccountItsOwnLoginMaskedAndTheAuthor)
{
    // The dialog shows the account's own login ("account-user"), not Alpha's ("me"), even though
    // Alpha is current. The email box is disabled, and the tick starts cleared.
    AccInfo& dialog = openAccount();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.txtUName->text(), QStringLiteral("account-user"));
    EXPECT_EQ(dialog.txtPwd->text(), QStringLiteral("account-secret"));
    EXPECT_EQ(dialog.txtPwd->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.txtFName->text(), QStringLiteral("Ann"));
    EXPECT_EQ(dialog.txtLName->text(), QStringLiteral("Lee"));
    EXPECT_EQ(dialog.txtEmail->text(), QStringLiteral("ann@example.test"));
    EXPECT_FALSE(dialog.txtEmail->isEnabled());
    EXPECT_EQ(dialog.txtAddress->text(), QStringLiteral("1 Road"));
    EXPECT_EQ(dialog.txtCity->text(), QStringLiteral("Town"));
    EXPECT_EQ(dialog.txtZip->text(), QStringLiteral("999"));
    EXPECT_FALSE(dialog.Check3->isChecked());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(AccountDialogTest, DoneStoresTheBoxesAndAnEmptiedPasswordRemovesTheStoredOne)
{
    AccInfo& dialog = openAccount();
    dialog.txtUName->setText(QStringLiteral("renamed"));
    dialog.txtCity->setText(QStringLiteral("Springfield"));
    dialog.imgDone_Click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(AccInfo::loaded(), &dialog) << "Done only hides the dialog";
    Class2 stored;
    stored.GetAccInfo(false);
    EXPECT_EQ(stored.strUName, QStringLiteral("renamed"));
    // The password box was never edited, so Done writes the account's password back unchanged.
    EXPECT_EQ(stored.strPwd, QStringLiteral("account-secret")) << "the box held the account's own password";
    EXPECT_EQ(directoryText(1, "strUName"), QStringLiteral("me")) << "the current directory keeps its login";
    EXPECT_EQ(stored.strCity, QStringLiteral("Springfield"));
    EXPECT_EQ(stored.strFName, QStringLiteral("Ann"));
    EXPECT_EQ(directoryText(3, "strUName"), QString()) << "no other directory changes";
    EXPECT_EQ(icon(3), QString());

    // Opening again returns the same hidden dialog, so the following Done acts on the emptied box.
    openAccount().txtPwd->clear();
    dialog.imgDone_Click();
    // An emptied password clears the account's key column and removes its keyring entry. Alpha's
    // separate entry stays.
    EXPECT_EQ(accountText("strPwdKey"), QString());
    EXPECT_EQ(keptSecret(Store::accountPasswordKey()), QString()) << "the keyring entry is gone";
    EXPECT_EQ(directoryPassword(1), QStringLiteral("alpha-secret")) << "the directory keeps its own";
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(AccountDialogTest, DefaultForAllDirectoriesSetsEveryDirectoryAndMarksThoseWithALoginForm)
{
    AccInfo& dialog = openAccount();
    dialog.txtUName->setText(QStringLiteral("everyone"));
    dialog.txtPwd->setText(QStringLiteral("shared-pw"));
    dialog.Check3->setChecked(true);
    // Queues the answer to the confirmation that the tick raises.
    messages.answerYesNo(true);
    dialog.imgDone_Click();

    // The count is 3 because every directory is replaced, including Beta, which has no login form.
    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("This replaces the login of 3 directories. Go on?") });
    // Alpha's own keyring entry is removed, because its login now points at the shared password.
    EXPECT_EQ(keptSecret(Store::directoryPasswordKey(1)), QString()) << "Alpha's own entry, replaced, is gone";
    for (qint64 id : { 1, 2, 3 }) {
        EXPECT_EQ(directoryText(id, "strUName"), QStringLiteral("everyone")) << id;
        EXPECT_EQ(directoryPassword(id), QStringLiteral("shared-pw")) << id;
    }
    EXPECT_EQ(icon(1), QStringLiteral("HasPassword"));
    EXPECT_EQ(icon(3), QStringLiteral("HasPassword"));
    EXPECT_EQ(icon(2), QString()) << "no login form, no icon";

    // Reopening returns the same object and clears the tick, so a later Done does not replace
    // every login again.
    EXPECT_EQ(&openAccount(), &dialog);
    EXPECT_FALSE(dialog.Check3->isChecked()) << "each opening clears the tick";
    dialog.imgCancel_Click();
    // Cancel, unlike Done, unloads the dialog.
    EXPECT_EQ(AccInfo::loaded(), nullptr);
}

// The tick replaces the logins only with a user name and a password in the boxes, and only
// once the user has said so.
TEST_F(AccountDialogTest, DefaultForAllDirectoriesAsksForALoginAndTheUsersWord)
{
    const QString empty = QStringLiteral("Enter the user name and the password to use for all directories, or "
                                         "clear the tick.");
    const QString question = QStringLiteral("This replaces the login of 3 directories. Go on?");
    struct Case {
        const char* name;
        QString user;
        QString password;
        bool answer;
        QStringList shown;
    };
    const Case cases[] = {
        { "no password", QStringLiteral("everyone"), QString(), false, { empty } },
        { "no user name", QString(), QStringLiteral("shared-pw"), false, { empty } },
        { "the user says no", QStringLiteral("everyone"), QStringLiteral("shared-pw"), false, { question } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        AccInfo& dialog = openAccount();
        dialog.txtUName->setText(c.user);
        dialog.txtPwd->setText(c.password);
        dialog.txtCity->setText(QStringLiteral("Elsewhere"));
        dialog.Check3->setChecked(true);
        // An answer is queued only when the question is expected. The check on messages.unexpected
        // then shows that no other prompt appeared.
        if (c.shown.contains(question))
            messages.answerYesNo(c.answer);
        dialog.imgDone_Click();
        EXPECT_EQ(messages.shown, c.shown);
        EXPECT_TRUE(dialog.isVisible()) << "kept open with what was typed";
        // The city is unchanged too: a refused tick stores nothing at all, not just the directory
        // logins.
        EXPECT_EQ(accountText("strCity"), QStringLiteral("Town"));
        EXPECT_EQ(directoryText(1, "strUName"), QStringLiteral("me"));
        EXPECT_EQ(directoryPassword(1), QStringLiteral("alpha-secret"));
        EXPECT_EQ(directoryText(3, "strPwdKey"), QString());
        // Cancel unloads the dialog, so each case opens a fresh one.
        dialog.imgCancel_Click();
    }
    EXPECT_TRUE(messages.unexpected.isEmpty());
}

TEST_F(AccountDialogTest, TheQuestionCountsASingleDirectoryAsOne)
{
    // With one directory left, the question uses the singular "1 directory".
    sql(QStringLiteral("delete from tDirectory where intDirId <> 1"));
    AccInfo& dialog = openAccount();
    dialog.txtUName->setText(QStringLiteral("everyone"));
    dialog.txtPwd->setText(QStringLiteral("shared-pw"));
    dialog.Check3->setChecked(true);
    messages.answerYesNo(false);
    dialog.imgDone_Click();
    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("This replaces the login of 1 directory. Go on?") });
    dialog.imgCancel_Click();
}

TEST_F(AccountDialogTest, AUserNameTooLongForTheDirectoriesIsRefusedBeforeAnythingIsStored)
{
    // The shared password is read before the attempt, so the test can show that the keyring entry
    // is untouched.
    const QString defaultPassword = keptSecret(Store::defaultDirectoryPasswordKey());
    AccInfo& dialog = openAccount();
    // 51 characters is one more than the 50 allowed, so the check refuses the user name.
    dialog.txtUName->setText(QString(51, QLatin1Char('u')));
    dialog.txtPwd->setText(QStringLiteral("new-pw"));
    dialog.txtCity->setText(QStringLiteral("Elsewhere"));
    dialog.Check3->setChecked(true);
    dialog.imgDone_Click();

    EXPECT_EQ(messages.shown,
        QStringList { QStringLiteral("A login for all directories holds at most 50 characters "
                                     "in its user name and 50 in its password.") });
    EXPECT_TRUE(dialog.isVisible()) << "kept open with what was typed";
    EXPECT_EQ(accountText("strCity"), QStringLiteral("Town"));
    EXPECT_EQ(accountText("strUName"), QStringLiteral("account-user"));
    EXPECT_EQ(keptSecret(Store::accountPasswordKey()), QStringLiteral("account-secret"));
    EXPECT_EQ(directoryText(1, "strUName"), QStringLiteral("me"));
    EXPECT_EQ(directoryPassword(1), QStringLiteral("alpha-secret"));
    EXPECT_EQ(keptSecret(Store::defaultDirectoryPasswordKey()), defaultPassword);
}

TEST_F(AccountDialogTest, AFailedDatabaseWriteLeavesTheKeyringAsItWas)
{
    // The trigger aborts every update of tAccount, so the database write fails at the Done step.
    sql(QStringLiteral(
        "create trigger refuse before update on tAccount begin select raise(abort, 'disk refused'); end"));
    AccInfo& dialog = openAccount();
    dialog.txtPwd->setText(QStringLiteral("never-kept"));
    dialog.imgDone_Click();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(dialog.isVisible());
    // The keyring still holds the old password after the failed write, so the keyring never gets
    // ahead of the table.
    EXPECT_EQ(keptSecret(Store::accountPasswordKey()), QStringLiteral("account-secret"));
}

TEST_F(UserDataTest, WithoutAnArticleTheAccountsAuthorBoxesKeepWhatTheyHeldAfterDone)
{
    // This test uses the plain fixture: there is no article, so the author boxes start empty.
    load();
    AccInfo& dialog = openAccount();
    EXPECT_EQ(dialog.txtFName->text(), QString());
    // The dialog is only hidden, so the box keeps what was typed when the dialog is opened again.
    dialog.txtFName->setText(QStringLiteral("Earlier"));
    dialog.imgDone_Click();
    EXPECT_EQ(openAccount().txtFName->text(), QStringLiteral("Earlier"));
}

// Two directories: one with a login form, notes and a stored login, one without.
class DirectoryEditorTest : public UserDataTest {
protected:
    void SetUp() override
    {
        UserDataTest::SetUp();
        // Directory 5 has a login form, notes and a stored login; directory 6 has none of these.
        addDirectory(5, QStringLiteral("Login Place"), true, QStringLiteral("old notes"));
        addDirectory(6, QStringLiteral("Open Place"), false);
        storeLogin(5, QStringLiteral("old user"), QStringLiteral("old-secret"));
        load();
    }
    // Reads the same column-10 password icon as the account tests.
    QString keyIcon(qint64 id) { return submitter().directoryList().row(positionOf(id)).subItem(10).reportIcon; }
};

TEST_F(DirectoryEditorTest, OpensOnTheSelectedRowWithItsLoginMaskedAndItsOwnFlags)
{
    EditDir& editor = openEditor(5);
    EXPECT_TRUE(editor.isVisible());
    // Opening the editor through the row sets lblDirId to that directory.
    EXPECT_EQ(submitter().lblDirId, Store::DirectoryId(5));
    EXPECT_EQ(editor.txtTitle->text(), QStringLiteral("Login Place"));
    EXPECT_FALSE(editor.txtTitle->isEnabled());
    EXPECT_EQ(editor.txtUNotes->text(), QStringLiteral("old notes"));
    EXPECT_EQ(editor.txtUName->text(), QStringLiteral("old user"));
    EXPECT_EQ(editor.txtPwd->text(), QStringLiteral("old-secret"));
    EXPECT_EQ(editor.txtPwd->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(editor.Check1->isChecked());
    EXPECT_TRUE(editor.Check2->isChecked());
    // The boxes limit their input: 500 characters for notes and 100 for the password.
    EXPECT_EQ(editor.txtUNotes->maxLength(), 500);
    EXPECT_EQ(editor.txtPwd->maxLength(), 100);

    editor.imgDone_Click(); // hidden, still loaded
    // The hidden editor is reused for the next row, and each opening refills every box and flag
    // from that row.
    EXPECT_EQ(&openEditor(6), &editor);
    EXPECT_FALSE(editor.Check1->isChecked()) << "the next directory has no login form";
    EXPECT_EQ(editor.txtUName->text(), QString());
    EXPECT_EQ(editor.txtPwd->text(), QString());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(DirectoryEditorTest, DoneStoresTheBoxesAndAnEmptiedPasswordRemovesTheStoredOne)
{
    EditDir& editor = openEditor(5);
    editor.txtUNotes->setText(QStringLiteral("new notes"));
    editor.txtUName->setText(QStringLiteral("new user"));
    editor.imgDone_Click();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(directoryText(5, "strUserNotes"), QStringLiteral("new notes"));
    EXPECT_EQ(directoryText(5, "strUName"), QStringLiteral("new user"));
    EXPECT_EQ(directoryPassword(5), QStringLiteral("old-secret")) << "the box held it";
    EXPECT_EQ(directoryText(6, "strUserNotes"), QString());
    // The password icon stays while a password is stored, and the submitter is enabled again after
    // Done.
    EXPECT_EQ(keyIcon(5), QStringLiteral("HasPassword"));
    EXPECT_TRUE(submitter().isEnabled());

    // Opening again returns the same editor; emptying its password and pressing Done removes the
    // key column, the keyring entry and the icon.
    openEditor(5).txtPwd->clear();
    editor.imgDone_Click();
    EXPECT_EQ(directoryText(5, "strPwdKey"), QString());
    EXPECT_EQ(keptSecret(Store::directoryPasswordKey(5)), QString()) << "the keyring entry is gone";
    EXPECT_EQ(keyIcon(5), QString());
    EXPECT_EQ(openEditor(5).txtPwd->text(), QString());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(DirectoryEditorTest, CancelStoresNothingAndUnloadsTheEditor)
{
    EditDir& editor = openEditor(5);
    editor.txtUNotes->setText(QStringLiteral("discarded"));
    editor.txtPwd->clear();
    editor.imgCancel_Click();
    EXPECT_FALSE(editor.isVisible());
    // Cancel deletes the editor through a deferred delete, so posted delete events are processed
    // before checking that nothing is loaded.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(EditDir::loaded(), nullptr);
    EXPECT_EQ(directoryText(5, "strUserNotes"), QStringLiteral("old notes"));
    EXPECT_EQ(directoryPassword(5), QStringLiteral("old-secret"));
    EXPECT_TRUE(submitter().isEnabled());
}

// A directory on the login for all directories: Done with its password box as shown leaves it
// on that login, with no copy of the shared password; a password typed anew becomes its own.
TEST_F(DirectoryEditorTest, DoneKeepsTheLoginForAllDirectoriesUntilThePasswordChanges)
{
    const QString shared = Store::defaultDirectoryPasswordKey();
    // Places directory 5 on the shared login: the shared secret is stored, the row points at its
    // key, and its own entry is removed.
    SecretStore::store({ shared, {}, {} }, QStringLiteral("shared-pw"));
    sql(QStringLiteral("update tDirectory set strUName = 'everyone', strPwdKey = ? where intDirId = 5"), { shared });
    SecretStore::remove(Store::directoryPasswordKey(5));

    EditDir& editor = openEditor(5);
    ASSERT_EQ(editor.txtPwd->text(), QStringLiteral("shared-pw"));
    editor.txtUNotes->setText(QStringLiteral("new notes"));
    // Emitting clicked goes through the button's connection rather than calling the handler
    // directly.
    emit editor.imgDone->clicked();
    EXPECT_EQ(directoryText(5, "strUserNotes"), QStringLiteral("new notes"));
    // The password box still shows the shared password, so Done leaves the key pointing at the
    // shared entry and stores no copy of it.
    EXPECT_EQ(directoryText(5, "strPwdKey"), shared);
    EXPECT_EQ(keptSecret(Store::directoryPasswordKey(5)), QString()) << "no copy of the shared password";

    openEditor(5).txtPwd->setText(QStringLiteral("own-pw"));
    emit editor.imgDone->clicked();
    // A typed password moves the directory onto its own key, and the shared entry stays for the
    // other directories.
    EXPECT_EQ(directoryText(5, "strPwdKey"), Store::directoryPasswordKey(5));
    EXPECT_EQ(directoryPassword(5), QStringLiteral("own-pw"));
    EXPECT_EQ(keptSecret(shared), QStringLiteral("shared-pw")) << "the other directories' login stays";
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The editor disables the windows under it; once it closes, the keyboard focus is back where
// it was (the list), not on the main window's first button.
TEST_F(DirectoryEditorTest, ClosingTheEditorGivesTheFocusBackToWhereItWas)
{
    // Runs Cancel first and then Done. Both must give the focus back to the list.
    for (const bool done : { false, true }) {
        submitter().ListView1->setFocus();
        ASSERT_EQ(main.focusWidget(), submitter().ListView1);
        EditDir& editor = openEditor(5);
        done ? editor.imgDone_Click() : editor.imgCancel_Click();
        EXPECT_EQ(main.focusWidget(), submitter().ListView1) << (done ? "Done" : "Cancel");
    }
}

TEST_F(DirectoryEditorTest, NoneOrSeveralSelectedRowsShowThePictureMessageInstead)
{
    struct Case {
        QList<int> rows;
        const char* picture;
    };
    // With no row selected, or with two rows selected, a picture popup replaces the editor, and
    // each case shows its own picture.
    const Case cases[] = { { {}, "edit_directory_pop-up.bmp" }, { { 0, 1 }, "edit_directory_1_pop-up.bmp" } };
    for (const Case& c : cases) {
        // Clears every selection before the case's rows are selected.
        submitter().selectOnly(-1);
        for (int position : c.rows)
            submitter().directoryList().setSelected(position, true);
        QString shownPicture;
        // The popup is modal and blocks inside MouseUp. A zero-time timer therefore runs inside
        // its event loop, records the picture and presses OK.
        QTimer::singleShot(0, [&] {
            auto* popup = qobject_cast<EditDirPopup*>(QApplication::activeModalWidget());
            ASSERT_NE(popup, nullptr);
            shownPicture = popup->Picture->picture();
            emit popup->imgOk->clicked();
        });
        submitter().ListView1_MouseUp(0, 3);
        EXPECT_EQ(shownPicture, QString::fromLatin1(c.picture));
        EXPECT_EQ(EditDir::loaded(), nullptr);
        EXPECT_TRUE(submitter().isEnabled());
    }
}

TEST_F(DirectoryEditorTest, AFailedDatabaseWriteLeavesTheNotesAndThePasswordAsTheyWere)
{
    sql(QStringLiteral(
        "create trigger refuse before update on tDirectory begin select raise(abort, 'disk refused'); end"));
    EditDir& editor = openEditor(5);
    editor.txtUNotes->setText(QStringLiteral("new notes"));
    editor.txtPwd->setText(QStringLiteral("new-secret"));
    editor.imgDone_Click();
    ASSERT_EQ(messages.shown.size(), 1);
    // The single message carries the database's own error text.
    EXPECT_TRUE(messages.shown.first().contains(QLatin1String("disk refused"))) << messages.shown.first().toStdString();
    EXPECT_TRUE(editor.isVisible()) << "kept open with what was typed";
    EXPECT_EQ(editor.txtPwd->text(), QStringLiteral("new-secret"));
    EXPECT_EQ(directoryText(5, "strUserNotes"), QStringLiteral("old notes"));
    // The keyring keeps the old password, matching the notes left in the table.
    EXPECT_EQ(directoryPassword(5), QStringLiteral("old-secret"));
}

} // namespace
