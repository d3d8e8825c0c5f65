/*
 * Tests the directory editor reached through EditDir::open, which reads the submitter's selected
 * rows. It either loads one shared editor, returned by EditDir::loaded(), or shows a picture popup
 * and loads nothing. The fixture stores two directories, one with a login form and a stored login,
 * and fills the submitter's list from the database. Done stores for the directory the editor was
 * opened for, refreshes the list and hands control back. Cancel stores nothing and unloads the
 * editor.
 */
#include "DialogFixture.h"

#include "dialogs/EditDir.h"
#include "store/Passwords.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>

namespace {

class EditDirTest : public DialogTest {
protected:
    EditDirTest()
    {
        // Directory 5 has both flags set, plus a user name and notes; directory 6 has neither
        // flag.
        addDirectory({ 5, QStringLiteral("Login Place"), QStringLiteral("http://login.test/"), {}, {}, {}, true, true,
            {}, QStringLiteral("old user"), QStringLiteral("old notes") });
        addDirectory(
            { 6, QStringLiteral("Open Place"), QStringLiteral("http://open.test/"), {}, {}, {}, false, false });
        // Stores a password for directory 5, so a test can check that an empty password box leaves
        // it as it is.
        Class1 login;
        login.intDirId = 5;
        login.strUName = QStringLiteral("old user");
        login.strPwd = QStringLiteral("old-secret");
        login.strUserNotes = QStringLiteral("old notes");
        login.Edit_DirInfo(login);
        // The list is filled after the login is stored, so row 1 already reflects it.
        submitter.fillList();
    }
    // Deletes any editor that open left loaded, so it cannot carry over into the next test.
    ~EditDirTest() override { delete EditDir::loaded(); }

    // Rows are 1-based, matching `selected` in the fake submitter.
    void selectOnly(int row) { submitter.selected = { row }; }
    // strPwdKey holds a key, which Store::passwordFor turns back into the password.
    Db::Row stored(qint64 id)
    {
        return sql(
            QStringLiteral("select strUName, strPwdKey, strUserNotes from tDirectory where intDirId = ?"), { id })
            .rows.first();
    }
};

TEST_F(EditDirTest, OpensOnTheSelectedRowWithItsLoginHiddenAndItsFlags)
{
    selectOnly(1);
    EditDir::open(submitter, nullptr);
    EditDir* editor = EditDir::loaded();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(window.dirId, QStringLiteral("5"));
    EXPECT_EQ(editor->txtTitle->text(), QStringLiteral("Login Place"));
    EXPECT_FALSE(editor->txtTitle->isEnabled());
    EXPECT_EQ(editor->txtUNotes->text(), QStringLiteral("old notes"));
    EXPECT_EQ(editor->txtUName->text(), QStringLiteral("old user"));
    // The stored password is never put back into the box; only the user name is.
    EXPECT_EQ(editor->txtPwd->text(), QString());
    EXPECT_EQ(editor->txtPwd->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(editor->Check1->isChecked());
    EXPECT_TRUE(editor->Check2->isChecked());
    EXPECT_EQ(editor->txtUNotes->maxLength(), 500);
    EXPECT_EQ(editor->txtPwd->maxLength(), 100);

    // Done hides the editor but keeps it loaded, so the next open reuses the same instance.
    editor->imgDone_Click(); // hidden, still loaded
    selectOnly(2);
    EditDir::open(submitter, nullptr);
    EXPECT_EQ(EditDir::loaded(), editor);
    // Reopening on another row refills every field from that directory's data.
    EXPECT_FALSE(editor->Check1->isChecked()) << "the next directory has no login form";
    EXPECT_EQ(editor->txtUName->text(), QString());
}

TEST_F(EditDirTest, DoneStoresForTheDirectoryItWasOpenedForAndRefreshesTheList)
{
    selectOnly(1);
    EditDir::open(submitter, nullptr);
    EditDir* editor = EditDir::loaded();
    editor->txtUNotes->setText(QStringLiteral("new notes"));
    editor->txtUName->setText(QStringLiteral("new user"));
    // The current directory changes after the editor opened, but the store must still go to
    // directory 5.
    window.dirId = QStringLiteral("6"); // another directory became current meanwhile

    editor->imgDone_Click();

    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(stored(5).text(QStringLiteral("strUserNotes")), QStringLiteral("new notes"));
    EXPECT_EQ(stored(5).text(QStringLiteral("strUName")), QStringLiteral("new user"));
    EXPECT_EQ(Store::passwordFor(stored(5).text(QStringLiteral("strPwdKey"))), QStringLiteral("old-secret"))
        << "an empty password box keeps the stored password";
    // Directory 6 gains no notes, which shows the edit was not sent to the current directory.
    EXPECT_TRUE(stored(6).isNull(QStringLiteral("strUserNotes")));
    EXPECT_EQ(submitter.refreshes, 1);
    // The refreshed list shows the new notes in column 14 and the stored-password icon in column
    // 10 of row 1.
    EXPECT_EQ(submitter.directoryCell(1, 14), QStringLiteral("new notes"));
    EXPECT_EQ(submitter.directoryIcon(1, 10), QStringLiteral("HasPassword"));
    EXPECT_EQ(submitter.enables, 1);
    EXPECT_EQ(submitter.restores, 1);

    // Reopening and typing a password replaces the stored one.
    selectOnly(1);
    EditDir::open(submitter, nullptr);
    editor->txtPwd->setText(QStringLiteral("typed-secret"));
    editor->imgDone_Click();
    EXPECT_EQ(Store::passwordFor(stored(5).text(QStringLiteral("strPwdKey"))), QStringLiteral("typed-secret"));
}

TEST_F(EditDirTest, CancelStoresNothingAndUnloadsTheEditor)
{
    selectOnly(1);
    EditDir::open(submitter, nullptr);
    EditDir* editor = EditDir::loaded();
    editor->txtUNotes->setText(QStringLiteral("discarded"));
    editor->imgCancel_Click();
    // Unlike Done, Cancel unloads the editor rather than just hiding it.
    EXPECT_EQ(EditDir::loaded(), nullptr);
    EXPECT_EQ(stored(5).text(QStringLiteral("strUserNotes")), QStringLiteral("old notes"));
    EXPECT_EQ(submitter.refreshes, 0);
    EXPECT_EQ(submitter.enables, 1);
}

TEST_F(EditDirTest, NoneOrSeveralSelectedRowsShowThePictureMessageInstead)
{
    struct Case {
        QSet<int> selected;
        const char* picture;
    };
    // An empty selection and a selection of two rows each show their own picture.
    const Case cases[] = { { {}, "edit_directory_pop-up.bmp" }, { { 1, 2 }, "edit_directory_1_pop-up.bmp" } };
    for (const Case& c : cases) {
        submitter.selected = c.selected;
        window.dirId = QStringLiteral("6");
        QString shownPicture;
        // The zero-delay timer runs once open's modal popup is spinning its event loop. It reads
        // the picture and clicks OK; without it, open would never return.
        QTimer::singleShot(0, [&] {
            auto* popup = qobject_cast<EditDirPopup*>(QApplication::activeModalWidget());
            ASSERT_NE(popup, nullptr);
            shownPicture = popup->Picture->picture();
            emit popup->imgOk->clicked();
        });
        EditDir::open(submitter, nullptr);
        EXPECT_EQ(shownPicture, QString::fromLatin1(c.picture));
        EXPECT_EQ(EditDir::loaded(), nullptr);
        EXPECT_EQ(window.dirId, QStringLiteral("6"));
    }
    // Each popup hands control back once, and there are two cases.
    EXPECT_EQ(submitter.enables, 2);
}

TEST_F(EditDirTest, ARowMissingFromTheDirectoryItemsOpensNothing)
{
    // The selected row's directory is left out of the items, so open shows one message and loads
    // no editor.
    submitter.directoryItems = { QStringLiteral("6__Open Place") };
    selectOnly(1);
    window.dirId = QStringLiteral("6");
    EditDir::open(submitter, nullptr);
    EXPECT_EQ(EditDir::loaded(), nullptr);
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(window.dirId, QStringLiteral("6"));
}

} // namespace
