/*
 * Tests the small dialogs against the fixture's submitter: the delete question and the login
 * notice set or clear its flags and count how often they enable it, the question and notice boxes
 * give screen readers the word each button's picture shows, and the history window lists the
 * stored table or reports a table it cannot read. Most dialogs live on the stack, so they are
 * destroyed inside the test.
 */
#include "DialogFixture.h"

#include "dialogs/EditDir.h"
#include "dialogs/SubmitArticle.h"
#include "dialogs/delArticlePopup.h"
#include "dialogs/frmHistory.h"
#include "dialogs/frmSchedule.h"
#include "dialogs/frmSearch.h"
#include "tests/support/AccessibleNames.h"

#include <QCheckBox>
#include <QLabel>
#include <QTreeWidget>

namespace {

using SmallDialogsTest = DialogTest;

TEST_F(SmallDialogsTest, OnlyYesRunsTheDeleteHandlerConfirmedAndTheFlagEndsCleared)
{
    {
        delArticlePopup popup(submitter, QStringLiteral("Gardening in Winter"));
        EXPECT_EQ(popup.lblQuestion->text(),
            QStringLiteral("Are you sure you want to delete the article \"Gardening in Winter\"?"));
        popup.show();
        popup.imgYes_Click();
        EXPECT_EQ(popup.result(), QDialog::Accepted);
    }
    // Yes ran the delete handler once, with the confirmation set to true, and the flag is false
    // again once it is over.
    EXPECT_EQ(submitter.deleteRuns, QList<bool> { true });
    EXPECT_FALSE(submitter.DeleteConfirmed);

    // The flag is set before each of the two ways out that are not Yes, the cross and No, so the
    // checks show each of them clears it.
    for (bool cross : { false, true }) {
        submitter.DeleteConfirmed = true;
        delArticlePopup popup(submitter, QStringLiteral("Gardening in Winter"));
        popup.show();
        cross ? emit popup.imgCross->clicked() : popup.imgNo_Click();
        EXPECT_FALSE(popup.isVisible());
        EXPECT_FALSE(submitter.DeleteConfirmed);
    }
    EXPECT_EQ(submitter.deleteRuns.size(), 1) << "No and close delete nothing";
    // Three popups were opened in this test, and the submitter was enabled three times.
    EXPECT_EQ(submitter.enables, 3);
}

TEST_F(SmallDialogsTest, OnlyOkWithTheBoxTickedTurnsTheLoginNoticeOff)
{
    struct Case {
        bool ticked;
        bool ok;
        bool off;
    };
    // Only the last case, box ticked and OK pressed, turns the notice off; a ticked box closed
    // with the cross does not.
    const Case cases[]
        = { { false, true, false }, { true, false, false }, { false, false, false }, { true, true, true } };
    for (const Case& c : cases) {
        submitter.LoginNoticeOff = false;
        SubmitArticle notice(submitter);
        EXPECT_FALSE(notice.Check1->isChecked()) << "a new notice starts with the box cleared";
        notice.Check1->setChecked(c.ticked);
        c.ok ? notice.imgOk_Click() : notice.imgClose_Click();
        EXPECT_EQ(submitter.LoginNoticeOff, c.off) << c.ticked << c.ok;
    }
    // Four notices were opened and the submitter was enabled four times.
    EXPECT_EQ(submitter.enables, 4);
}

// The question and notice boxes of the submitter: a screen reader names each of their buttons
// by the word its picture shows, the close crosses "Close".
TEST_F(SmallDialogsTest, ScreenReadersNameTheButtonsOfTheBoxesAsTheyShow)
{
    const delArticlePopup deletion(submitter, QStringLiteral("Gardening in Winter"));
    const SubmitArticle notice(submitter);
    const EditDirPopup choose(submitter, QStringLiteral("edit_directory_pop-up.bmp"));
    const frmScheduledArticle done(submitter, nullptr);
    const std::unique_ptr<frmSearch> search(frmSearch::ShowSearch(submitter, nullptr));
    for (const QWidget* box :
        std::initializer_list<const QWidget*> { &deletion, &notice, &choose, &done, search.get() }) {
        SCOPED_TRACE(box->metaObject()->className());
        // namesUnlikeTheirPictures lists the buttons whose accessible name differs from the word
        // on their picture; an empty list means every worded button passes.
        EXPECT_EQ(namesUnlikeTheirPictures(*box), QStringList());
    }
    // The close cross is checked by its name here.
    EXPECT_EQ(choose.imgClose->accessibleName(), QStringLiteral("Close"));
}

TEST_F(SmallDialogsTest, HistoryListsEveryEntryInStoredOrderUnderFourVisibleColumns)
{
    // The second row's status is null, which the list shows as an empty cell.
    sql(QStringLiteral("insert into tHistory (strArticleName, strDirectory, strDatetime, strStatus) values "
                       "('A', 'http://one.test/submit', '2026-12-01 10:00', 'Successfully Posted.'), "
                       "('B', 'http://two.test/add', '2026-12-02 11:30', null)"));
    frmHistory history;
    QTreeWidget* list = history.lvHistory;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Article Name"));
    EXPECT_EQ(list->headerItem()->text(4), QStringLiteral("Status"));
    // Column 0 holds the row's number, 1 and 2 below, and is hidden; the four visible columns are
    // 1 to 4.
    EXPECT_TRUE(list->isColumnHidden(0));
    const QStringList expected[] = {
        { QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("http://one.test/submit"),
            QStringLiteral("2026-12-01 10:00"), QStringLiteral("Successfully Posted.") },
        { QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("http://two.test/add"),
            QStringLiteral("2026-12-02 11:30"), QString() },
    };
    for (int row = 0; row < 2; ++row) {
        QStringList cells;
        for (int column = 0; column < 5; ++column)
            cells.append(list->topLevelItem(row)->text(column));
        EXPECT_EQ(cells, expected[row]);
    }
    // Every text shows whole: no column is narrower than what it holds.
    for (int column = 1; column < 5; ++column) {
        for (int row = 0; row < 2; ++row) {
            const QString text = list->topLevelItem(row)->text(column);
            // Widths are measured with the list's own font; column 0 is left out since it is
            // hidden.
            EXPECT_GE(list->columnWidth(column), list->fontMetrics().horizontalAdvance(text)) << text.toStdString();
        }
    }
}

TEST_F(SmallDialogsTest, AHistoryThatCannotBeReadIsReportedAndTheWindowStillOpens)
{
    // Dropping the table makes the window's load query fail.
    sql(QStringLiteral("drop table tHistory"));
    frmHistory history;
    EXPECT_EQ(history.lvHistory->topLevelItemCount(), 0);
    EXPECT_EQ(history.lvHistory->columnCount(), 5);
    // The failure is shown in one message box, and the error log names the form and its load
    // routine.
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(folder.read(QStringLiteral("errorLog.txt")).contains("frmHistory Form_Load"));
}

} // namespace
