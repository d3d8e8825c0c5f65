/*
 * Tests the account-information dialog on a fixture of three directories, one with a stored login,
 * and a chosen article with its author. Opening fills the login, author and address boxes but
 * leaves the password box empty; Done saves the account and only hides the dialog; ticking Check3
 * also writes the login to the directories that have a login form and gives their rows the key
 * icon; Cancel unloads the dialog. AccInfo::open hands back the same dialog while one is loaded,
 * so typed values and the tick box survive between opens until Cancel.
 */
#include "DialogFixture.h"

#include "dialogs/AccInfo.h"
#include "store/Class2.h"
#include "store/Passwords.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// Three directories, two of them with a login form; the first has a stored login. An article
// with its author is current and chosen in the selector.
class AccInfoTest : public DialogTest {
protected:
    AccInfoTest()
    {
        // The last field marks a login form: Alpha and Gamma have one, Beta does not.
        addDirectory({ 1, QStringLiteral("Alpha"), QStringLiteral("http://alpha.test/"), {}, {}, {}, false, true });
        addDirectory({ 2, QStringLiteral("Beta"), QStringLiteral("http://beta.test/"), {}, {}, {}, false, false });
        addDirectory({ 3, QStringLiteral("Gamma"), QStringLiteral("http://gamma.test/"), {}, {}, {}, false, true });
        Class1 login;
        login.intDirId = 1;
        login.strUName = QStringLiteral("me");
        login.strPwd = QStringLiteral("alpha-secret");
        // Stores the login me / alpha-secret for directory 1, the one the dialog opens on.
        login.Edit_DirInfo(login);

        Class1 article;
        article.strArticleTitle = QStringLiteral("Story");
        article.strAuthorFname = QStringLiteral("Ann");
        article.strAuthorLname = QStringLiteral("Lee");
        article.strEmail = QStringLiteral("ann@example.test");
        article.strArtBody = QStringLiteral("body");
        article.Save_Article(article);
        // Filling the article selector and choosing its entry makes Story, with Ann Lee as author,
        // the current article.
        submitter.FillArticleCombo();
        submitter.Combo1_Click();
        window.dirId = QStringLiteral("1");
    }
    // Deletes the dialog left loaded, so the next test starts with none.
    ~AccInfoTest() override { delete AccInfo::loaded(); }

    // Looks up a directory's row in the submitter's grid by the name in column 2; rows count from
    // 1, and 0 means not found.
    int row(const char* name)
    {
        for (int r = 1; r <= submitter.directoryCount(); ++r) {
            if (submitter.directoryCell(r, 2) == QLatin1String(name))
                return r;
        }
        return 0;
    }
    Db::Row directory(qint64 id)
    {
        return sql(QStringLiteral("select strUName, strPwdKey from tDirectory where intDirId = ?"), { id })
            .rows.first();
    }
};

TEST_F(AccInfoTest, OpeningFillsTheBoxesButNeverShowsTheStoredPassword)
{
    Class2 account;
    account.strAddress = QStringLiteral("1 Road");
    account.strCity = QStringLiteral("Town");
    account.strZip = QStringLiteral("999");
    account.bitHasAcc = true;
    account.Save_AccInfo(account);

    AccInfo* dialog = AccInfo::open(submitter, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->txtUName->text(), QStringLiteral("me"));
    // The stored password exists, yet the box starts empty and masked.
    EXPECT_EQ(dialog->txtPwd->text(), QString());
    EXPECT_EQ(dialog->txtPwd->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog->txtFName->text(), QStringLiteral("Ann"));
    EXPECT_EQ(dialog->txtLName->text(), QStringLiteral("Lee"));
    EXPECT_EQ(dialog->txtEmail->text(), QStringLiteral("ann@example.test"));
    EXPECT_FALSE(dialog->txtEmail->isEnabled());
    EXPECT_EQ(dialog->txtAddress->text(), QStringLiteral("1 Road"));
    EXPECT_EQ(dialog->txtCity->text(), QStringLiteral("Town"));
    EXPECT_EQ(dialog->txtZip->text(), QStringLiteral("999"));
    EXPECT_FALSE(dialog->Check3->isChecked());
}

TEST_F(AccInfoTest, DoneWithoutApplyToAllStoresTheAccountOnlyAndAnEmptyPasswordKeepsTheStoredOne)
{
    AccInfo* dialog = AccInfo::open(submitter, nullptr);
    dialog->txtUName->setText(QStringLiteral("account-user"));
    dialog->txtCity->setText(QStringLiteral("Springfield"));
    dialog->imgDone_Click();

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(AccInfo::loaded(), dialog) << "Done only hides the dialog";
    Class2 stored;
    stored.GetAccInfo(false);
    EXPECT_TRUE(stored.bitHasAcc);
    EXPECT_EQ(stored.strUName, QStringLiteral("account-user"));
    // The password box was left empty, so the stored alpha-secret is kept instead of being
    // cleared.
    EXPECT_EQ(stored.strPwd, QStringLiteral("alpha-secret"));
    EXPECT_EQ(stored.strCity, QStringLiteral("Springfield"));
    EXPECT_EQ(stored.strFName, QStringLiteral("Ann"));
    // Without Check3, Gamma gets neither a login nor the key icon.
    EXPECT_TRUE(directory(3).isNull(QStringLiteral("strUName")));
    EXPECT_EQ(submitter.directoryIcon(row("Gamma"), 10), QString());
    // Done enables the submitter once and restores it once.
    EXPECT_EQ(submitter.enables, 1);
    EXPECT_EQ(submitter.restores, 1);
}

TEST_F(AccInfoTest, ApplyToAllGivesEveryDirectoryWithALoginFormTheLoginAndTheKeyIcon)
{
    AccInfo* dialog = AccInfo::open(submitter, nullptr);
    dialog->txtUName->setText(QStringLiteral("everyone"));
    dialog->txtPwd->setText(QStringLiteral("shared-pw"));
    dialog->Check3->setChecked(true);
    dialog->imgDone_Click();

    // Only directories 1 and 3 have a login form, so only they get the shared login; Beta stays
    // without one.
    for (qint64 id : { 1, 3 }) {
        EXPECT_EQ(directory(id).text(QStringLiteral("strUName")), QStringLiteral("everyone"));
        EXPECT_EQ(Store::passwordFor(directory(id).text(QStringLiteral("strPwdKey"))), QStringLiteral("shared-pw"));
    }
    EXPECT_TRUE(directory(2).isNull(QStringLiteral("strUName")));
    EXPECT_EQ(submitter.directoryIcon(row("Alpha"), 10), QStringLiteral("HasPassword"));
    EXPECT_EQ(submitter.directoryIcon(row("Gamma"), 10), QStringLiteral("HasPassword"));
    EXPECT_EQ(submitter.directoryIcon(row("Beta"), 10), QString());

    // The hidden dialog is handed back as is, tick included; Cancel then unloads it, so the next
    // open starts unticked.
    AccInfo* again = AccInfo::open(submitter, nullptr);
    EXPECT_EQ(again, dialog);
    EXPECT_TRUE(again->Check3->isChecked()) << "a hidden dialog keeps its tick box";
    again->imgCancel_Click();
    EXPECT_EQ(AccInfo::loaded(), nullptr);
    EXPECT_FALSE(AccInfo::open(submitter, nullptr)->Check3->isChecked()) << "Cancel unloads it";
}

TEST_F(AccInfoTest, WithoutAChosenArticleTheAuthorBoxesKeepWhatTheyHeld)
{
    // With no article chosen the author boxes are not filled, so a name typed before Done is still
    // there at the next open.
    submitter.selectorText.clear();
    AccInfo* dialog = AccInfo::open(submitter, nullptr);
    EXPECT_EQ(dialog->txtFName->text(), QString());
    dialog->txtFName->setText(QStringLiteral("Earlier"));
    dialog->imgDone_Click();
    EXPECT_EQ(AccInfo::open(submitter, nullptr)->txtFName->text(), QStringLiteral("Earlier"));
}

} // namespace
