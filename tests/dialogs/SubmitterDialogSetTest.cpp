/*
 * Tests how Dialogs::SubmitterDialogSet opens the submitter's dialogs: the article editor as a
 * modal dialog filled from the request, the account and directory editors filled from their
 * records, and three further windows that the set hands to the callbacks it was given. The
 * fixture's callbacks record those windows' names in `others`. The account and directory editors
 * stay loaded between calls, reachable through their static loaded(), and the fixture's destructor
 * deletes them.
 */
#include "DialogFixture.h"
#include "tests/support/TextLists.h"

#include "dialogs/AccInfo.h"
#include "dialogs/AddEditArt.h"
#include "dialogs/EditDir.h"
#include "dialogs/SubmitterDialogSet.h"
#include "dialogs/TextBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>

namespace {

class SubmitterDialogSetTest : public DialogTest {
protected:
    ~SubmitterDialogSetTest() override
    {
        delete AccInfo::loaded();
        delete EditDir::loaded();
    }

    QStringList others;
    // The fourth function builds a page address by appending the page key it is given.
    Dialogs::SubmitterDialogSet dialogs { submitter, nullptr,
        { [this] { others.append(QStringLiteral("frmAutoSubmit")); },
            [this] { others.append(QStringLiteral("frmUpdateDB")); },
            [this] { others.append(QStringLiteral("frmReportMessage")); },
            [](const QString& key) { return QStringLiteral("http://127.0.0.1:1/appdirect.asp?gotopg=") + key; } } };
};

TEST_F(SubmitterDialogSetTest, TheEditorOpensWithWhatTheLauncherHandsOver)
{
    struct Case {
        bool fillAll;
        bool showAddForm;
        const char* heading;
        int page;
        const char* title;
    };
    // A new article opens on page 2 with an empty title; an edit that fills all fields opens on
    // page 0 with the stored title. The body arrives in both.
    const Case cases[] = { { false, true, "addarticle.bmp", 2, "" }, { true, false, "editarticle.bmp", 0, "Stored" } };
    for (const Case& c : cases) {
        ArticleEditorRequest request;
        request.heading = QString::fromLatin1(c.heading);
        request.blnShowAddForm = c.showAddForm;
        request.fillAll = c.fillAll;
        request.article.strArticleTitle = QStringLiteral("Stored");
        request.article.strArtBody = QStringLiteral("offered\r\nbody");
        bool seen = false;
        // showArticleEditor runs the editor modally and returns only when it closes, so the checks
        // run from a zero-delay timer inside the dialog's event loop, and Cancel ends it.
        QTimer::singleShot(0, [&] {
            auto* editor = qobject_cast<AddEditArt*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            seen = true;
            EXPECT_EQ(editor->Image5->picture(), QString::fromLatin1(c.heading));
            EXPECT_EQ(editor->SSTab1->currentIndex(), c.page);
            EXPECT_EQ(editor->txtTitle->text(), QString::fromLatin1(c.title));
            EXPECT_EQ(editor->txtArtBody->text(), QStringLiteral("offered\r\nbody"));
            editor->imgCancel_Click();
        });
        dialogs.showArticleEditor(request);
        // `seen` shows the timer found the modal editor; without it, an editor that never opened
        // would let the case pass.
        EXPECT_TRUE(seen);
    }
}

TEST_F(SubmitterDialogSetTest, TheAccountAndDirectoryEditorsShowTheirRecordsWithPasswordsMasked)
{
    AccountInfoRequest account;
    account.txtCity = QStringLiteral("Town");
    account.txtUName = QStringLiteral("me");
    account.txtPwd = QStringLiteral("stored-secret");
    dialogs.showAccountInfo(account);
    // showAccountInfo leaves the editor open and reachable through AccInfo::loaded().
    ASSERT_NE(AccInfo::loaded(), nullptr);
    EXPECT_TRUE(AccInfo::loaded()->isVisible());
    EXPECT_EQ(AccInfo::loaded()->txtCity->text(), QStringLiteral("Town"));
    EXPECT_EQ(AccInfo::loaded()->txtUName->text(), QStringLiteral("me"));
    EXPECT_EQ(AccInfo::loaded()->txtPwd->text(), QStringLiteral("stored-secret"));
    EXPECT_EQ(AccInfo::loaded()->txtPwd->echoMode(), QLineEdit::Password);

    Store::DirectoryLogin directory;
    directory.intDirId = Store::DirectoryId(9);
    directory.strArtDir = QStringLiteral("Nine");
    directory.strPwd = QStringLiteral("dir-secret");
    directory.bitLogin = true;
    dialogs.showDirectoryEditor(directory);
    ASSERT_NE(EditDir::loaded(), nullptr);
    EXPECT_EQ(EditDir::loaded()->directoryId(), Store::DirectoryId(9));
    EXPECT_EQ(EditDir::loaded()->txtTitle->text(), QStringLiteral("Nine"));
    EXPECT_EQ(EditDir::loaded()->txtPwd->text(), QStringLiteral("dir-secret"));
    EXPECT_EQ(EditDir::loaded()->txtPwd->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(EditDir::loaded()->Check1->isChecked()); // has a login form
    EXPECT_FALSE(EditDir::loaded()->Check2->isChecked()); // accepts no HTML

    dialogs.showAutoSubmit();
    dialogs.updateDatabase();
    dialogs.reportBrokenLink();
    // Each of the three other windows reaches only its callback, in the order of the calls.
    EXPECT_EQ(others, texts({ "frmAutoSubmit", "frmUpdateDB", "frmReportMessage" }));
}

// Done hides a kept dialog under the pointer, its button lit: the next opening shows it unlit.
TEST_F(SubmitterDialogSetTest, AKeptDialogOpensAgainWithItsButtonsUnlit)
{
    Store::DirectoryLogin directory;
    directory.intDirId = Store::DirectoryId(9);
    directory.strArtDir = QStringLiteral("Nine");
    dialogs.showDirectoryEditor(directory);
    EditDir* editor = EditDir::loaded();
    ASSERT_NE(editor, nullptr);
    // A pointer move over Done swaps in its lit picture; the click then hides the dialog without
    // deleting it.
    emit editor->imgDone->mouseMoved(Qt::NoButton, QPoint(2, 2));
    ASSERT_EQ(editor->imgDone->picture(), QStringLiteral("btn_done_r.bmp"));
    emit editor->imgDone->clicked();
    ASSERT_FALSE(editor->isVisible());

    dialogs.showDirectoryEditor(directory);
    // The same object is shown again, and its Done picture is back to the unlit one.
    ASSERT_EQ(EditDir::loaded(), editor) << "the kept one";
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->imgDone->picture(), QStringLiteral("btn_done.bmp"));
}

} // namespace
