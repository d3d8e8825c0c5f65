/*
 * Checks the auto-submit dialog against a scratch copy of the program's database. Each test fills
 * tDirectory and tDirCategory through one-statement sessions, then builds the dialog. The dialog
 * is given a stub run that records the directories it was handed, calls the unload callback and
 * returns canned results. The tests read the dialog's row widgets, its scroll bar, the message
 * boxes and the global auto-submit choices the dialog leaves behind.
 */
#include "autofill/window/frmAutoSubmit.h"
#include "autofill/AutoSubmitChoices.h"
#include "autofill/AutoSubmitRows.h"
#include "platform/Db.h"
#include "platform/PlainText.h"
#include "platform/Twips.h"
#include "store/Connections.h"
#include "tests/dialogs/PopupLooks.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>

#include <gtest/gtest.h>

using Autofill::AutoSubmitChoices;
using Autofill::autoSubmitChoices;
using Autofill::AutoSubmitResult;

namespace {

TEST(AutoSubmitRows, TwelveRowsFitAndMoreScrollByWholeRows)
{
    struct Case {
        int rows;
        int lastTop;
        int maximum;
    };
    // The expected tops step 405 from row 1 to row 2 and then 400 per row, so row 12 sits at 505 +
    // 10 × 400 = 4505. The scroll maximum is -1 up to twelve rows and rows − 12 beyond, so 40 rows
    // give 28.
    const Case cases[] = { { 1, 100, -1 }, { 12, 4505, -1 }, { 13, 4905, 1 }, { 40, 15705, 28 } };
    for (const Case& c : cases) {
        EXPECT_EQ(Autofill::AutoSubmitRows::rowTop(c.rows), c.lastTop) << c.rows;
        EXPECT_EQ(Autofill::AutoSubmitRows::scrollMaximum(c.rows), c.maximum) << c.rows;
    }
    EXPECT_EQ(Autofill::AutoSubmitRows::rowTop(2), 505);
    // One step of scrolling moves row 13 to where row 12 was.
    EXPECT_EQ(Autofill::AutoSubmitRows::scrolledTop(13, 1), Autofill::AutoSubmitRows::rowTop(12));
}

class frmAutoSubmitTest : public testing::Test {
protected:
    // The choices are global, so each test resets them to keep later tests from seeing this one's
    // article and categories.
    ~frmAutoSubmitTest() override { autoSubmitChoices() = AutoSubmitChoices(); }

    // Each statement opens and closes its own session on the local connection.
    void sql(const QString& statement, const QVariantList& parameters = {})
    {
        Db::Session session(Store::OpenLocalConnection());
        session.run(statement, parameters);
    }
    void addDirectories(int count)
    {
        // Names are zero-padded ("Dir 01"), so text order matches id order, and every even id is a
        // favourite.
        for (int i = 1; i <= count; ++i) {
            sql(QStringLiteral(
                    "insert into tDirectory (intDirId, strArtDir, bitAutoSubmit, bitFav) values (?, ?, 1, ?)"),
                { i, QStringLiteral("Dir %1").arg(i, 2, 10, QLatin1Char('0')), i % 2 == 0 });
        }
    }

    TestProgramFolder folder { { QStringLiteral("Brenholt.mdb"), QStringLiteral("images") } };
    QList<Store::IdName> ran;
    // Set by a test before Done; an empty error string marks a directory as submitted.
    QList<AutoSubmitResult> results; // what the run gives back
    // Stands in for the real submission: it keeps the directories it got, hides the dialog through
    // unload, and returns the canned results.
    frmAutoSubmit::Run run = [this](const QList<Store::IdName>& directories, const std::function<void()>& unload) {
        ran = directories;
        unload();
        return results;
    };
};

TEST_F(frmAutoSubmitTest, RowsAndTheirScrollBar)
{
    for (int rows : { 1, 12, 13, 40 }) {
        // The table is emptied each pass, so every dialog sees exactly `rows` directories.
        sql(QStringLiteral("delete from tDirectory"));
        addDirectories(rows);
        frmAutoSubmit dialog(Store::ArticleId(), run);
        ASSERT_EQ(dialog.CheckBox0.size(), rows);
        EXPECT_EQ(dialog.Combo0.last()->y(), Twips::toPixels(Autofill::AutoSubmitRows::rowTop(rows))) << rows;
        EXPECT_EQ(!dialog.VScroll1->isHidden(), rows > 12) << rows;
        if (rows <= 12)
            continue;
        EXPECT_EQ(dialog.VScroll1->maximum(), rows - 12);
        dialog.VScroll1->setValue(1);
        // Checked in pixels of the twip position, since the widgets are placed in pixels.
        EXPECT_EQ(dialog.CheckBox0[12]->y(), Twips::toPixels(4505)) << "row 13 where row 12 was";
    }
}

TEST_F(frmAutoSubmitTest, DoneKeepsTheChosenCategoriesForThisArticleAndRunsTheTickedDirectories)
{
    ScriptedMessages messages;
    // Directory 2 is the only favourite of the three and the only one with categories.
    addDirectories(3);
    sql(QStringLiteral(
        "insert into tDirCategory (intId, intDirId, strCatName) values (1, 2, 'Health'), (2, 2, 'Arts')"));
    frmAutoSubmit dialog(Store::ArticleId(5), run);
    EXPECT_EQ(dialog.Combo0[1]->currentText(), QStringLiteral("Arts"));

    // With nothing ticked, Done only asks for a directory and never calls the run.
    dialog.imgDone_Click();
    EXPECT_EQ(
        messages.shown, QStringList { QStringLiteral("Please select an article directory for auto submission.") });
    EXPECT_TRUE(ran.isEmpty());

    dialog.CheckBox0[0]->setChecked(true);
    // Fav leaves only favourites ticked, so row 0 is cleared and directory 2 is ticked; ticking
    // row 2 then adds directory 3.
    dialog.imgFav_Click(); // the favourites only: directory 2
    EXPECT_FALSE(dialog.CheckBox0[0]->isChecked());
    dialog.CheckBox0[2]->setChecked(true);
    const Store::IdName second { Store::DirectoryId(2), QStringLiteral("Dir 02") };
    const Store::IdName third { Store::DirectoryId(3), QStringLiteral("Dir 03") };
    // Directory 2 succeeds and directory 3 fails, so the summary counts 1 of 2 and names the one
    // failure with its reason.
    results = { { second, {} }, { third, QStringLiteral("its page had no form to fill") } };
    dialog.imgDone_Click();
    EXPECT_EQ(ran, (QList<Store::IdName> { second, third }));
    EXPECT_EQ(messages.shown.last(),
        QStringLiteral("The article was submitted to 1 of 2 directories.\n\n"
                       "Not submitted to \"Dir 03\": its page had no form to fill."))
        << "the run ends with its summary";
    // Directory 3 has no categories, so its kept choice is an empty string.
    EXPECT_EQ(autoSubmitChoices().categories,
        (QList<Store::CategoryChoice> {
            { Store::DirectoryId(2), QStringLiteral("Arts") }, { Store::DirectoryId(3), QString() } }));
    EXPECT_EQ(autoSubmitChoices().articleId, Store::ArticleId(5));
    EXPECT_TRUE(dialog.isHidden());
}

TEST_F(frmAutoSubmitTest, ShowsItsTitleStripAndEveryTextWholeAtTheProgramsTextSize)
{
    addDirectories(1);
    // The markup is there to show that the cut and the tooltip keep the name's characters as they
    // stand.
    const QString longName
        = QStringLiteral("<b>A Directory</b> Whose Name Runs Far Beyond the Width of Its Row in the Dialog");
    sql(QStringLiteral("insert into tDirectory (intDirId, strArtDir, bitAutoSubmit) values "
                       "(2, 'Typography Pages', 1), (3, ?, 1)"),
        { longName });
    frmAutoSubmit dialog(Store::ArticleId(), run);
    dialog.show();
    // A name longer than its row ends in "…", and shows whole, as it stands, in its tooltip.
    QStringList shown;
    QStringList tooltips;
    for (const QLabel* name : dialog.Label0) {
        shown.append(name->text());
        tooltips.append(name->toolTip());
    }
    // Finds the row for the long name by its unchanged start and a trailing U+2026 ellipsis.
    const qsizetype cut = shown.indexOf(QRegularExpression(QStringLiteral("^<b>A Directory</b> .*\\x{2026}$")));
    ASSERT_GE(cut, 0) << shown.join(QLatin1Char('|')).toStdString();
    // Dropping the ellipsis must leave a prefix of the name, so the cut keeps the start.
    EXPECT_TRUE(longName.startsWith(shown[cut].chopped(1)));
    EXPECT_EQ(tooltips[cut], plainToolTip(longName));
    EXPECT_TRUE(shown.contains(QStringLiteral("Dir 01")));
    // Three rows, and only the long one is cut, so exactly two tooltips are empty.
    EXPECT_EQ(tooltips.count(QString()), 2) << "a name that fits has no tooltip";
    EXPECT_EQ(dialog.titleStrip(), QStringLiteral("Auto Submit"));
    EXPECT_EQ(PopupLooks::controlsUnderTitleStrip(dialog, { QStringLiteral("imgClose") }), QStringList());
    EXPECT_EQ(PopupLooks::cutTexts(dialog), QStringList());
    EXPECT_EQ(PopupLooks::tinyTexts(dialog), QStringList());
    EXPECT_EQ(PopupLooks::resizedPictures(dialog), QStringList());
}

// Two directories of one name show their sites, and each row's tooltip holds its address; the
// categories of every row come with the list (one statement for all of them).
TEST_F(frmAutoSubmitTest, DirectoriesOfOneNameShowTheirSites)
{
    sql(QStringLiteral("insert into tDirectory (intDirId, strArtDir, strDirURL, bitAutoSubmit) values "
                       "(1, 'Twin', 'http://a.example/submit', 1), (2, 'Twin', 'http://b.example/submit', 1), "
                       "(3, 'Single', 'http://c.example/submit', 1)"));
    sql(QStringLiteral("insert into tDirCategory (intId, intDirId, strCatName) values (1, 2, 'Health'), "
                       "(2, 3, 'Arts'), (3, 3, 'Home')"));
    frmAutoSubmit dialog(Store::ArticleId(), run);
    QStringList shown;
    QStringList tooltips;
    QList<QStringList> categories;
    for (int k = 0; k < dialog.Label0.size(); ++k) {
        shown.append(dialog.Label0[k]->text());
        tooltips.append(dialog.Label0[k]->toolTip());
        QStringList items;
        for (int i = 0; i < dialog.Combo0[k]->count(); ++i)
            items.append(dialog.Combo0[k]->itemText(i));
        categories.append(items);
    }
    // Rows come in name order, with the host of each twin's address added to tell them apart;
    // every list below follows that order.
    EXPECT_EQ(shown,
        (QStringList {
            QStringLiteral("Single"), QStringLiteral("Twin (a.example)"), QStringLiteral("Twin (b.example)") }));
    EXPECT_EQ(tooltips,
        (QStringList { QStringLiteral("http://c.example/submit"), QStringLiteral("http://a.example/submit"),
            QStringLiteral("http://b.example/submit") }));
    // Single is directory 3 (Arts, Home), Twin a is directory 1 (none), and Twin b is directory 2
    // (Health).
    EXPECT_EQ(categories,
        (QList<QStringList> { { QStringLiteral("Arts"), QStringLiteral("Home") }, {}, { QStringLiteral("Health") } }));
}

// A name from the catalogue is shown as it stands: markup in it is not drawn, nor a file it
// points to loaded.
TEST_F(frmAutoSubmitTest, ANameIsShownAsPlainText)
{
    const QString name = QStringLiteral("<b>B</b><img src=\"/etc/hosts\">"); // short enough for its row
    sql(QStringLiteral("insert into tDirectory (intDirId, strArtDir, bitAutoSubmit) values (1, ?, 1)"), { name });
    frmAutoSubmit dialog(Store::ArticleId(), run);
    ASSERT_EQ(dialog.Label0.size(), 1);
    const QLabel* label = dialog.Label0[0];
    EXPECT_EQ(label->text(), name);
    // Drawn as markup it would be one word and a picture's frame; as text it is every character.
    EXPECT_GE(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(name) * 9 / 10);
}

} // namespace
