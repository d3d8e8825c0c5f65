/*
 * Drives the submitter window's directory list over a fixed catalogue of four directories and one
 * stored login, through the window's own handlers, its list and its view's model. Each case adds
 * articles, calls load() to fill the window, then acts and reads back either the list's rows in
 * its order (column) or what the view's model gives for a role (shown). Sorting is driven by
 * emitting the header pictures' clicks. Other cases cover the hover colour and tooltips,
 * automatic-submission marks, the directory editor, and how the highlighted row sets the current
 * directory.
 */
#include "tests/submitter/SubmitterWindowFixture.h"

#include "store/Shared.h"
#include "submitter/DirectoryListRules.h"
#include "tests/dialogs/PopupLooks.h"
#include "tests/support/QtPrinters.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>

namespace {

// A catalogue with the values a list must cope with: missing ranks, long traffic ranks,
// missing flags, partial and complete logins, two directories of one name, quoted notes.
class DirectoryListTest : public SubmitterWindowTest {
protected:
    // Bravo's columns are null, directories 3 and 4 are both named Twin, and the SQL doubles the
    // apostrophes of O'Hara's note. Directory 1's login, password included, is then stored through
    // Class1, so the hover test can search every cell for that password.
    DirectoryListTest()
    {
        sql(QStringLiteral(
            "insert into tDirectory (intDirId, strArtDir, strDirURL, intGooglePR, strAlexaRank, dtAddedOn, bitHtml, "
            "bitLogin, bitAutoSubmit, strUName, strUserNotes, bitFav) values "
            "(1, 'Alpha', 'http://127.0.0.1:9/a', 7, '1234567', '2025-11-02', 1, 1, 1, 'me', 'O''Hara''s note', 1), "
            "(2, 'Bravo', 'http://127.0.0.1:9/b', null, null, null, null, null, null, null, null, 0), "
            "(3, 'Twin', 'http://127.0.0.1:9/c', 0, '1234567890', '2024-01-05', 0, 1, 0, 'half', 'zz', 0), "
            "(4, 'Twin', 'http://127.0.0.1:9/d', 10, '87', '2023-06-30', 1, 0, 1, null, 'aa', 0)"));
        Store::DirectoryLogin login;
        login.intDirId = Store::DirectoryId(1);
        login.strUName = QStringLiteral("me");
        login.strPwd = QStringLiteral("pa55word");
        login.strUserNotes = QStringLiteral("O'Hara's note");
        Class1().Edit_DirInfo(login);
    }

    QStringList column(int c)
    {
        QStringList texts;
        for (int position = 0; position < window->directoryList().count(); ++position)
            texts.append(window->directoryList().row(position).columnText(c));
        return texts;
    }
    QString shown(int position, int c, int role = Qt::DisplayRole)
    {
        return window->ListView1->model()->index(position, c).data(role).toString();
    }
    // Emits the picture's clicked signal directly, with no mouse event, so it also works on a
    // window that was never shown.
    void clickHeader(const char* name) { emit window->headerPicture(QString::fromUtf8(name))->clicked(); }
    // Uses isHidden rather than isVisible, so the answer does not depend on whether the window
    // itself has been shown.
    bool visible(const char* name) { return !window->headerPicture(QString::fromUtf8(name))->isHidden(); }
};

TEST_F(DirectoryListTest, ShowsEachColumnInItsFormat)
{
    addArticle(QStringLiteral("A"));
    // Gives Bravo an eleven-digit traffic rank.
    sql(QStringLiteral("update tDirectory set strAlexaRank = '98765432101' where intDirId = 2"));
    load();
    ASSERT_EQ(window->ListView1->model()->rowCount(), 4);
    const int alpha = positionOf(1);
    EXPECT_EQ(shown(alpha, 4), QStringLiteral("  7"));
    // The page rank is padded to three characters and the traffic rank is grouped with commas
    // after a leading space; the eleven-digit rank below has no grouping.
    EXPECT_EQ(shown(alpha, 5), QStringLiteral(" 1,234,567"));
    EXPECT_EQ(shown(alpha, 14), QStringLiteral("O'Hara's note"));
    EXPECT_EQ(shown(positionOf(2), 4), QStringLiteral("-"));
    // Every traffic rank is drawn whole in its narrow column, however many digits it has: a
    // cut one ("98765432…") would read as another number.
    for (const qint64 id : { 1, 2, 3, 4 }) {
        const QModelIndex rank = window->ListView1->model()->index(positionOf(id), 5);
        QStyleOptionViewItem option;
        option.initFrom(window->ListView1->viewport());
        option.font = window->ListView1->font();
        // The width the delegate asks for, using the view's own font, must fit the column's width.
        const int needed = window->ListView1->itemDelegateForIndex(rank)->sizeHint(option, rank).width();
        EXPECT_LE(needed, window->ListView1->columnWidth(5)) << rank.data().toString().toStdString();
    }
    EXPECT_EQ(shown(positionOf(2), 5), QStringLiteral("98765432101"));
    // Twin 3 has a user name but no login stored through Class1; Alpha's stored login gives the
    // decoration checked next.
    EXPECT_EQ(shown(positionOf(3), 10), QStringLiteral("-")); // a partial login
    EXPECT_FALSE(window->ListView1->model()->index(alpha, 10).data(Qt::DecorationRole).value<QIcon>().isNull());
    // One colour entry more than the four rows.
    EXPECT_EQ(window->RowColors().size(), 5);
}

TEST_F(DirectoryListTest, HeaderPicturesSortByTheirColumnWithOneSharedOrder)
{
    addArticle(QStringLiteral("A"));
    load();
    EXPECT_TRUE(visible("imgArtDirClick"));

    // Ranks run descending: Bravo's "-", Twin 4's " 10", Alpha's "  7", Twin 3's "  0". The header
    // sort renumbers column 1 in the new order, and column 0 follows it.
    clickHeader("imgGooglePR"); // the first click sorts descending, by text: "-" above the blanks
    EXPECT_EQ(column(4),
        (QStringList { QStringLiteral("-"), QStringLiteral(" 10"), QStringLiteral("  7"), QStringLiteral("  0") }));
    EXPECT_EQ(column(1),
        (QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4") }));
    EXPECT_EQ(column(0), column(1));
    EXPECT_TRUE(visible("imgGooglePRClick"));
    EXPECT_FALSE(visible("imgGooglePR"));
    EXPECT_FALSE(visible("imgArtDirClick"));

    clickHeader("imgUserNotes"); // the shared order flips: ascending
    // mid(1) skips Bravo, whose null note sorts first. "aa" before "O'Hara's note" shows that the
    // sort does not compare raw character codes, where 'O' would come first.
    EXPECT_EQ(column(14).mid(1),
        (QStringList { QStringLiteral("aa"), QStringLiteral("O'Hara's note"), QStringLiteral("zz") }));
    clickHeader("imgNotesClick"); // the sorted picture sorts too and changes no picture
    EXPECT_EQ(column(14).first(), QStringLiteral("zz"));
    EXPECT_TRUE(visible("imgNotesClick"));
    EXPECT_FALSE(visible("imgGooglePRClick"));

    // Rows keep their own directory through the sort: the Twin with notes "aa" is directory 4.
    window->selectOnly(int(column(14).indexOf(QStringLiteral("aa"))));
    window->ListView1_Click();
    EXPECT_EQ(window->lblDirId, Store::DirectoryId(4));
}

// The window's captions (the header pictures' with either arrow of the sorted ones, the command
// pictures') show whole, at the size of the program's other texts, each picture at the size it
// was drawn for.
TEST_F(DirectoryListTest, EveryCaptionShowsWholeAtTheProgramsTextSize)
{
    addArticle(QStringLiteral("A"));
    load();
    const auto expectLooksRight = [this] {
        EXPECT_EQ(PopupLooks::cutTexts(*window), QStringList());
        EXPECT_EQ(PopupLooks::tinyTexts(*window), QStringList());
        EXPECT_EQ(PopupLooks::resizedPictures(*window), QStringList());
    };
    expectLooksRight();
    // Each sortable header is shown in both orders: its normal picture sorts one way, then its
    // sorted picture flips to the other. The looks are checked after each click.
    for (const DirectoryListRules::HeaderPicture& header : DirectoryListRules::headerPictures()) {
        if (!header.sorted)
            continue;
        SCOPED_TRACE(header.caption);
        clickHeader(header.normal);
        expectLooksRight();
        clickHeader(header.sorted); // the other order's arrow
        expectLooksRight();
    }
}

TEST_F(DirectoryListTest, TheRowUnderTheMouseIsColouredAndItsCellIsTheTooltip)
{
    addArticle(QStringLiteral("A"));
    load();
    window->show();
    // Passes the cell's centre, in viewport coordinates, straight to the window's mouse-move
    // handler.
    const auto over = [this](int position, int c) {
        window->ListView1_MouseMove(
            window->ListView1->visualRect(window->ListView1->model()->index(position, c)).center());
    };
    const int alpha = positionOf(1);
    over(alpha, 2);
    EXPECT_EQ(window->listToolTip(), QStringLiteral("Alpha"));
    // HoverRow counts from 1.
    EXPECT_EQ(window->HoverRow(), alpha + 1);
    // Column 5 is not the hovered cell: the whole row takes the hover colour while the other rows
    // stay white.
    EXPECT_EQ(
        window->ListView1->model()->index(alpha, 5).data(Qt::BackgroundRole).value<QColor>(), QColor(252, 244, 231));
    EXPECT_EQ(window->ListView1->model()->index(positionOf(2), 5).data(Qt::BackgroundRole).value<QColor>(), Qt::white);

    over(alpha, 10);
    // Alpha's stored login and bitFav of 1 give these tags in columns 10 and 13.
    EXPECT_EQ(window->listToolTip(), QStringLiteral("Login Info Added"));
    over(alpha, 13);
    EXPECT_EQ(window->listToolTip(), QStringLiteral("Delete from Favorites"));
    over(positionOf(2), 4);
    EXPECT_EQ(window->listToolTip(), QString()); // "-"

    // No cell shows or tells a stored password.
    for (int position = 0; position < 4; ++position) {
        for (int c = 0; c < 15; ++c) {
            over(position, c);
            EXPECT_FALSE(window->listToolTip().contains(QStringLiteral("pa55word")));
            EXPECT_FALSE(shown(position, c).contains(QStringLiteral("pa55word")));
        }
    }
}

TEST_F(DirectoryListTest, AnAutomaticSubmissionMarkComesBackOnlyForItsArticle)
{
    addArticle(QStringLiteral("First"));
    addArticle(QStringLiteral("Second"));
    load();
    const auto mark = [this] { return window->directoryList().row(positionOf(3)).subItem(12); };
    window->setMark(Store::DirectoryId(3), Autofill::RowMark::Submitted);
    EXPECT_EQ(mark().reportIcon, QStringLiteral("AutoChecked"));
    EXPECT_EQ(mark().tag, QString()) << "a fresh mark has no tooltip; a restored one has";

    // Second has no success at directory 3, so switching to it clears the icon; switching back
    // restores the icon with the tag a restored mark carries.
    window->Combo1->setCurrentText(QStringLiteral("Second"));
    window->Combo1_Click();
    EXPECT_EQ(mark().reportIcon, QString());

    window->Combo1->setCurrentText(QStringLiteral("First"));
    window->Combo1_Click();
    EXPECT_EQ(mark().reportIcon, QStringLiteral("AutoChecked"));
    EXPECT_EQ(mark().tag, QStringLiteral("Successful Auto Submission"));
    // The mark goes by id: the other directory named Twin did not receive the article.
    EXPECT_EQ(window->directoryList().row(positionOf(4)).subItem(12).reportIcon, QString());
    EXPECT_EQ(window->directoryList().row(positionOf(1)).subItem(12).reportIcon, QString());
}

TEST_F(DirectoryListTest, TheDirectoryEditorOpensForExactlyOneSelectedRow)
{
    load();
    // With two rows selected, only the pop-up picture appears instead of the editor.
    window->directoryList().setSelected(positionOf(3), true);
    window->directoryList().setSelected(positionOf(4), true);
    const Store::DirectoryId highlighted = window->lblDirId;
    window->EditSelectedDirectory();
    EXPECT_EQ(dialogs->pictures, QStringList { QStringLiteral("edit_directory_1_pop-up.bmp") });
    EXPECT_EQ(window->lblDirId, highlighted) << "the editor's launcher leaves the current directory";

    window->setEnabled(true);
    window->selectOnly(positionOf(4));
    window->EditSelectedDirectory();
    EXPECT_EQ(dialogs->opened.last(), QStringLiteral("EditDir"));
    EXPECT_EQ(window->lblDirId, Store::DirectoryId(4));
    ASSERT_EQ(dialogs->directories.size(), 1);
    EXPECT_EQ(dialogs->directories[0].intDirId, Store::DirectoryId(4));
    EXPECT_EQ(dialogs->directories[0].strArtDir, QStringLiteral("Twin"));
}

TEST_F(DirectoryListTest, TheHighlightedRowIsTheCurrentDirectory)
{
    load();
    window->show();
    const int alpha = positionOf(1);
    // The row just above Alpha, or just below it when Alpha is first, so one arrow key press moves
    // from it to Alpha.
    const int neighbour = alpha == 0 ? 1 : alpha - 1;
    const QRect place = window->ListView1->visualRect(window->ListView1->model()->index(neighbour, 2));
    // A real click on the viewport, so the view's own selection handling, not a direct handler
    // call, sets the current directory.
    QTest::mouseClick(window->ListView1->viewport(), Qt::LeftButton, {}, place.center());
    EXPECT_EQ(window->lblDirId, window->directoryModel().idAt(neighbour));

    // The arrow key moves to Alpha: the report acts on Alpha; the account dialog shows the
    // account's own login (none is stored), never the current directory's.
    QTest::keyClick(window->ListView1, alpha == 0 ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_EQ(window->selectedRow(), alpha);
    EXPECT_EQ(window->lblDirId, Store::DirectoryId(1));
    EXPECT_EQ(window->lblDirLink->text(), QStringLiteral("http://127.0.0.1:9/a"));
    window->imgAccInfo_Click();
    ASSERT_EQ(dialogs->accounts.size(), 1);
    // Alpha's stored user name is "me", yet the dialog's field is empty.
    EXPECT_EQ(dialogs->accounts.first().txtUName, QString());
}

} // namespace
