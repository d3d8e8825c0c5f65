/*
 * Exercises the article editor against a real database, using the fake submitter and scripted
 * message boxes that record each text instead of showing it. Each test sets the submitter up the
 * way the submitter window leaves it, with a filled selector and a current article id. It then
 * fills the editor's boxes and calls the Done or Cancel handler directly. Afterwards it checks the
 * stored rows, the recorded messages, whether the editor is still visible and the submitter's
 * counters. `enables` and `restores` count how often the editor hands control back, so a refused
 * or failed save must leave them at zero.
 */
#include "DialogFixture.h"

#include "dialogs/AddEditArt.h"
#include "dialogs/TextBox.h"
#include "platform/ErrorLog.h"
#include "store/Connections.h"
#include "tests/support/HeldDatabase.h"
#include "tests/support/WaitNoteWatch.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>

#include <optional>

namespace {

class AddEditArtTest : public DialogTest {
protected:
    // The submitter as the add button leaves it: its selector filled, the new article current.
    void startAdding()
    {
        // FillArticleCombo reads the article names from the database, so it has to run after any
        // articles a test adds.
        submitter.FillArticleCombo();
        // "0" is the current id of an article not yet stored; with it, Done inserts a new row, as
        // the first test shows.
        submitter.articleId = QStringLiteral("0");
    }
    // Fills the three boxes the checks require (title, description and body), so a test only has
    // to vary the title. The body holds a CRLF so the tests can see it is stored unchanged.
    static void fillRequired(AddEditArt& editor, const QString& title)
    {
        editor.txtTitle->setText(title);
        editor.txtDesc->setText(QStringLiteral("description"));
        editor.txtArtBody->setText(QStringLiteral("Body one\r\nline two"));
    }
    // The column name is spliced in with arg because bound placeholders carry values only; callers
    // pass fixed column names.
    QVariant storedText(qint64 id, const char* column)
    {
        return scalar(
            QStringLiteral("select %1 as v from tArticle where intArtId = ?").arg(QLatin1String(column)), { id });
    }
};

TEST_F(AddEditArtTest, DoneStoresANewArticleAndMakesItCurrent)
{
    // An existing article, so the selector holds two items once the new one is stored (see the
    // size check below).
    addArticle(QStringLiteral("Older"));
    startAdding();
    AddEditArt editor(submitter);
    // Leading and trailing blanks, to show the title is stored exactly as typed.
    fillRequired(editor, QStringLiteral("  Fresh title "));
    editor.txtBioInfo->setText(QStringLiteral("bio"));
    editor.txtArtBody2->setText(QStringLiteral("<p>html</p>"));
    editor.show();

    editor.imgDone_Click();

    // Joining the recorded texts makes a failure print whichever message appeared unexpectedly.
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(editor.isVisible());
    // The lookup uses the untrimmed title. If the title had been trimmed, no row would match, the
    // null result would convert to 0 and the assertion below would fail.
    const qint64 id = scalar(QStringLiteral("select intArtId as v from tArticle where strArtTitle = ?"),
        { QStringLiteral("  Fresh title ") })
                          .toLongLong();
    ASSERT_GT(id, 0) << "the title is stored untrimmed";
    EXPECT_EQ(storedText(id, "strArtBody").toString(), QStringLiteral("Body one\r\nline two"));
    EXPECT_EQ(storedText(id, "strBioInfo").toString(), QStringLiteral("bio"));
    EXPECT_EQ(storedText(id, "strArtHtmlBody").toString(), QStringLiteral("<p>html</p>"));
    // The stored row's id becomes both the selector's item and the submitter's current article id.
    EXPECT_EQ(submitter.selectorArticle, Store::ArticleId(id));
    EXPECT_EQ(submitter.articleId, QString::number(id));
    EXPECT_EQ(submitter.articleItems.size(), 2);
    // Each counter is exactly 1, so control is handed back once per successful Done.
    EXPECT_EQ(submitter.enables, 1);
    EXPECT_EQ(submitter.restores, 1);
}

TEST_F(AddEditArtTest, ARefusedArticleStaysInTheEditorAsTyped)
{
    addArticle(QStringLiteral("Taken"));
    startAdding();
    AddEditArt editor(submitter);
    // The same exact title as the stored "Taken", which the duplicate check refuses.
    fillRequired(editor, QStringLiteral("Taken"));
    editor.show();

    editor.imgDone_Click();

    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("Article with same title already exists in project.") });
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.txtTitle->text(), QStringLiteral("Taken"));
    // Only the article added above is stored, so a refused Done inserts nothing.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) as v from tArticle")).toInt(), 1);
    // No hand-back, so the submitter window stays disabled while the editor is still open.
    EXPECT_EQ(submitter.enables, 0);
}

TEST_F(AddEditArtTest, AnEditedArticleIsRewrittenButNotRenamedToAnotherArticlesTitle)
{
    const qint64 first = addArticle(QStringLiteral("First"));
    const qint64 second = addArticle(QStringLiteral("Second"));
    submitter.FillArticleCombo();
    submitter.articleId = QString::number(second);
    // Loads the stored article through the store class, so the editor starts from what is actually
    // stored.
    const std::optional<Store::Article> stored = Class1().GetArticleDetails(Store::ArticleId(second));
    ASSERT_TRUE(stored);
    AddEditArt editor(submitter);
    // The editor's own id is set first, which makes the duplicate check skip only this article's
    // title and compare against the other one.
    editor.articleId = Store::ArticleId(second);
    editor.setArticle(*stored);
    editor.txtDesc->setText(QStringLiteral("now described"));
    // Renaming to the other article's title must be refused even though this is an edit, not an
    // add.
    editor.txtTitle->setText(QStringLiteral("First"));
    editor.show();

    editor.imgDone_Click();
    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("Article with same title already exists in project.") });
    EXPECT_EQ(submitter.articleId, QString::number(second)) << "the other article never becomes current";

    // A retry in the same editor after the refusal, with a title no other article has.
    editor.txtTitle->setText(QStringLiteral("Second, revised"));
    editor.imgDone_Click();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(storedText(second, "strArtTitle").toString(), QStringLiteral("Second, revised"));
    EXPECT_EQ(storedText(second, "strDescription").toString(), QStringLiteral("now described"));
    // The refused attempt left the other article untouched.
    EXPECT_EQ(storedText(first, "strArtTitle").toString(), QStringLiteral("First"));
    EXPECT_EQ(submitter.articleId, QString::number(second));
}

TEST_F(AddEditArtTest, AFailedSaveIsShownAndKeepsTheEditorOpen)
{
    startAdding();
    // Without the table the save fails inside the store, which drives the error path rather than a
    // check's refusal.
    sql(QStringLiteral("drop table tArticle"));
    AddEditArt editor(submitter);
    fillRequired(editor, QStringLiteral("Unsaved"));
    editor.show();

    editor.imgDone_Click();

    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.txtTitle->text(), QStringLiteral("Unsaved"));
    EXPECT_EQ(submitter.enables, 0);
    // The error log entry names the dialog and the save step.
    EXPECT_TRUE(folder.read(QStringLiteral("errorLog.txt")).contains("AddEditArt Save_Article"));
}

// Another program holding the database past the wait is told in plain words; the statement and
// the driver's text go to the error log only, and the editor keeps the article for a retry.
TEST_F(AddEditArtTest, ASaveWhileAnotherProgramHoldsTheDatabaseSaysSoAndKeepsTheArticle)
{
    startAdding();
    AddEditArt editor(submitter);
    fillRequired(editor, QStringLiteral("Held"));
    editor.show();
    const WaitNoteInstalled wait(folder, 1);
    // Held in an optional so the hold can be released partway through and the retry can succeed.
    std::optional<HeldDatabase> held(std::in_place, Store::OpenLocalConnection());

    editor.imgDone_Click();

    EXPECT_EQ(messages.shown,
        QStringList { QStringLiteral("The article could not be stored, since another program is using the database. "
                                     "What you entered is kept, so you can try again.") });
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.txtTitle->text(), QStringLiteral("Held"));
    const QByteArray log = folder.read(ErrorLog::fileName());
    EXPECT_TRUE(log.contains("AddEditArt Save_Article") && log.contains("database is locked")) << log.toStdString();

    // Releasing the hold lets the same typed article be stored by a second Done.
    held.reset();
    editor.imgDone_Click();
    EXPECT_FALSE(editor.isVisible());
    // Exactly one row, so the locked attempt left nothing half-stored behind.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) as v from tArticle where strArtTitle = 'Held'")).toInt(), 1);
}

TEST_F(AddEditArtTest, CancelStoresNothingAndKeepsTheCurrentArticle)
{
    const qint64 id = addArticle(QStringLiteral("Kept"));
    submitter.FillArticleCombo();
    submitter.articleId = QString::number(id);
    AddEditArt editor(submitter);
    // Typed changes that Cancel must throw away.
    fillRequired(editor, QStringLiteral("Changed"));
    editor.show();

    editor.imgCancel_Click();

    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(storedText(id, "strArtTitle").toString(), QStringLiteral("Kept"));
    EXPECT_EQ(submitter.articleId, QString::number(id));
    // Cancel still hands control back once, just like a successful Done.
    EXPECT_EQ(submitter.enables, 1);
    EXPECT_EQ(submitter.restores, 1);
}

TEST_F(AddEditArtTest, CountersFollowTheirBoxesAndTheBoxesTheirLimits)
{
    AddEditArt editor(submitter);
    // Counters are set at construction, before any box has text.
    EXPECT_EQ(editor.lblCount->text(), QStringLiteral("(0 of 450 chars)"));
    EXPECT_EQ(editor.lblCountRes->text(), QStringLiteral("(0 of 250 chars)"));
    EXPECT_EQ(editor.lblCountBody->text(), QStringLiteral("(0 chars, 0 words)"));

    // Only the body and the resource info are set, so just their counters change.
    editor.setArticle([] {
        Store::Article a;
        a.strArtBody = QStringLiteral("Hello\r\n\r\nworld");
        a.strResourceInfo = QStringLiteral("see");
        return a;
    }());
    // "Hello", CRLF, CRLF and "world" give 5+2+2+5 = 14 characters and two words.
    EXPECT_EQ(editor.lblCountBody->text(), QStringLiteral("(14 chars, 2 words)"));
    EXPECT_EQ(editor.lblCountRes->text(), QStringLiteral("(3 of 250 chars)"));
    editor.txtArtBody->setText(QString());
    EXPECT_EQ(editor.lblCountBody->text(), QStringLiteral("(0 chars, 0 words)"));

    // One character short of the bio box's 450 limit; the lblCount label follows this box.
    editor.txtBioInfo->setText(QString(449, QLatin1Char('b')));
    editor.show();
    editor.txtBioInfo->setFocus();
    editor.txtBioInfo->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor.txtBioInfo, QStringLiteral("xyz"));
    // Of the three typed characters, only "x" fits, bringing the box to 450.
    EXPECT_EQ(editor.txtBioInfo->text(), QString(449, QLatin1Char('b')) + QLatin1Char('x'));
    EXPECT_EQ(editor.lblCount->text(), QStringLiteral("(450 of 450 chars)"));
    // Return would add a line break that counts as two characters, which is over the limit, so it
    // is refused and the counter stays at 450.
    QTest::keyClick(editor.txtBioInfo, Qt::Key_Return);
    EXPECT_EQ(editor.lblCount->text(), QStringLiteral("(450 of 450 chars)")) << "a line break is two characters";

    const std::pair<QLineEdit*, int> limits[] = { { editor.txtTitle, 200 }, { editor.txtFname, 100 },
        { editor.txtLname, 100 }, { editor.txtKeyword, 500 }, { editor.txtArtEmail, 200 } };
    for (auto [box, limit] : limits)
        EXPECT_EQ(box->maxLength(), limit) << box->objectName().toStdString();
    EXPECT_EQ(editor.txtArtBody->maxLength(), 60000);
    EXPECT_EQ(editor.txtArtBody2->maxLength(), 60000);
    EXPECT_EQ(editor.txtResHtml->maxLength(), 250);
    EXPECT_EQ(editor.txtDescHtml->maxLength(), 500);
}

TEST_F(AddEditArtTest, AnOfferedArticleOpensOnItsBodyAndReturnsThereAfterEachMessage)
{
    startAdding();
    AddEditArt editor(submitter);
    editor.txtArtBody->setText(QStringLiteral("offered text"));
    // With this flag set, show opens on the body tab (index 2) instead of General Info.
    editor.blnShowAddForm = true;
    editor.show();
    EXPECT_EQ(editor.SSTab1->currentIndex(), 2);
    EXPECT_EQ(editor.imgBody->picture(), QStringLiteral("article_body_rollover.bmp"));

    editor.imgGeneral_Click();
    EXPECT_EQ(editor.SSTab1->currentIndex(), 0);
    // The refusal's message sends an offered article back to its body tab, even though General
    // Info was chosen just before.
    editor.imgDone_Click(); // no title
    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("Please add article title.") });
    EXPECT_EQ(editor.SSTab1->currentIndex(), 2);

    // A second editor without the flag, standing for one opened by the add button.
    AddEditArt added(submitter);
    added.show();
    EXPECT_EQ(added.SSTab1->currentIndex(), 0) << "an added article opens on General Info";
    EXPECT_EQ(added.imgGeneral->picture(), QStringLiteral("general_info_rollover.bmp"));
    // A smaller y means the chosen tab's image sits higher than the others.
    EXPECT_LT(added.imgGeneral->y(), added.imgResources->y()) << "the chosen tab stands higher";
}

} // namespace
