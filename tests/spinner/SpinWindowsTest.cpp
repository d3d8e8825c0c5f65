/*
 * Tests for the spin popup and the spun-articles window, driven through their widgets with
 * simulated clicks and keys. ScriptedMessages records the message texts shown and supplies
 * Yes/No/Cancel answers, ScriptedFileDialogs supplies folder choices, and TestProgramFolder
 * supplies a folder whose Articles subfolder the tests inspect. The popup tests check how a typed
 * article count is accepted, capped or refused. The window tests build a two-entry synonym store
 * through input(), then tick items, run check-all passes, save, close and type keys, checking the
 * files and labels that result.
 */
#include "spinner/frmSpinPopup.h"
#include "spinner/frmSpinnedArticles.h"
#include "tests/support/AccessibleNames.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramFolder.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>

#include <optional>
#include <utility>

#include <gtest/gtest.h>

namespace {

// Sends a real left-button press and release, so the widget's own click handling runs as it would
// for a user.
void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
}

// One row of the request table: the typed count, the one message expected (nullptr when none), the
// count expected to be listed (nullptr when the popup must not be accepted) and the
// possible-article count given to the popup.
struct PopupCase {
    const char* request;
    const char* message; // nullptr when none is shown
    const char* listed; // nullptr when refused
    const char* possible = "500";
};

} // namespace

TEST(frmSpinPopup, RequestRules)
{
    // Worked rows: "-12" is accepted as 12 and "3.5" as 4, while "0.4" is refused. "600" against
    // 500 possible lists 500 and explains why. "2" against 1 uses the singular wording, and
    // "20000" against 10000 gets the per-spin cap message instead.
    const PopupCase cases[] = {
        { "", "Please enter the number of articles to be generated.", nullptr },
        { "  ", "Please enter the number of articles to be generated.", nullptr },
        { "abc", "Please enter a valid number of articles.", nullptr },
        { "0.4", "Please enter a valid number of articles.", nullptr },
        { "-12", nullptr, "12" },
        { "500", nullptr, "500" },
        { "3.5", nullptr, "4" },
        // Fewer are listed than asked for: the user is told why, and how to get more.
        { "600",
            "500 articles are listed: the chosen synonyms make no more than 500 different articles. To get more, "
            "choose more synonyms for the article's words and spin again.",
            "500" },
        { "200",
            "5 articles are listed: the chosen synonyms make no more than 5 different articles. To get more, choose "
            "more synonyms for the article's words and spin again.",
            "5", "5" },
        { "2",
            "1 article is listed: the chosen synonyms make no more than 1 different article. To get more, choose "
            "more synonyms for the article's words and spin again.",
            "1", "1" },
        { "20000", "10000 articles are listed: that is the most one spin lists.", "10000", "10000" },
    };
    // A fresh recorder and popup per row, so messages and dialog results never carry over between
    // rows.
    for (const PopupCase& c : cases) {
        ScriptedMessages messages;
        frmSpinPopup popup(QString::fromUtf8(c.possible));
        popup.txtRequiredArticles->setText(QString::fromUtf8(c.request));
        click(popup.imgOk);
        // The recorded list must hold exactly the expected message, or nothing when the row has
        // none.
        EXPECT_EQ(messages.shown, c.message ? QStringList { QString::fromUtf8(c.message) } : QStringList())
            << c.request;
        // Accepting is tied to whether a listed count is expected, so refused rows must leave the
        // dialog unaccepted.
        EXPECT_EQ(popup.result() == QDialog::Accepted, c.listed != nullptr) << c.request;
        if (c.listed) {
            EXPECT_EQ(popup.articlesToList(), QString::fromUtf8(c.listed)) << c.request;
            // The possible count is expected back as the exact string the popup was built with.
            EXPECT_EQ(popup.possibleArticles(), QString::fromUtf8(c.possible));
        }
    }
}

// Each format option's preferred width must not exceed its actual width, so its label is not
// clipped.
TEST(frmSpinPopup, OptionTextsFitTheirWidths)
{
    TestProgramFolder folder;
    frmSpinPopup popup(QStringLiteral("8"));
    for (const char* name : { "opText", "opWord", "opRTF" }) {
        const auto* option = popup.findChild<QRadioButton*>(QString::fromLatin1(name));
        // The options are found by object name, so renaming one fails here rather than passing
        // silently.
        ASSERT_TRUE(option) << name;
        EXPECT_LE(option->sizeHint().width(), option->width()) << name;
    }
}

// Text is the default format, the count field takes at most 7 characters, and the close picture
// rejects the dialog.
TEST(frmSpinPopup, FormatAndCancel)
{
    frmSpinPopup popup(QStringLiteral("8"));
    EXPECT_EQ(popup.format(), ArticleFiles::Format::Text);
    EXPECT_EQ(popup.txtRequiredArticles->maxLength(), 7);
    popup.opWord->setChecked(true);
    EXPECT_EQ(popup.format(), ArticleFiles::Format::Word);
    popup.opRTF->setChecked(true);
    EXPECT_EQ(popup.format(), ArticleFiles::Format::RichText);
    click(popup.imgClose);
    EXPECT_EQ(popup.result(), QDialog::Rejected);
}

namespace {

// With 1-based positions, "quick" spans characters 5 to 9 and "dog" 11 to 13, which are the store
// keys used below.
const QString article = QStringLiteral("The quick dog ran.");

// Builds a window input with two entries of two options each, four possible articles, the given
// list size and format, and two title variants.
SpunArticlesInput input(int toList, ArticleFiles::Format format = ArticleFiles::Format::Text)
{
    SpunArticlesInput in;
    in.article = article;
    in.store = ReplacementSnapshot({ { QStringLiteral("5_9"), { QStringLiteral("quick"), QStringLiteral("fast") } },
        { QStringLiteral("11_13"), { QStringLiteral("dog"), QStringLiteral("hound") } } });
    in.possible = 4;
    in.toList = toList;
    in.format = format;
    in.titleVariants = { QStringLiteral("fast dog"), QStringLiteral("quick hound") };
    return in;
}

// k is 1-based, matching the "ArticleK" item texts, so Article1 is top-level item 0.
QTreeWidgetItem* item(frmSpinnedArticles& window, int k)
{
    return window.lvwArticleList->topLevelItem(k - 1);
}

// Changes column 0's check state directly; the window is expected to react by writing or deleting
// that article's file.
void tick(frmSpinnedArticles& window, int k, bool ticked = true)
{
    item(window, k)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

// Reads an article file from the program folder's Articles subfolder.
QByteArray fileOf(const TestProgramFolder& folder, const QString& name)
{
    return folder.read(QStringLiteral("Articles/") + name);
}

} // namespace

// Items are named ArticleN, start unticked, and title variants keep their given order.
TEST(frmSpinnedArticles, ListsTheArticlesAndTitleVariants)
{
    TestProgramFolder folder;
    frmSpinnedArticles window(input(3));
    ASSERT_EQ(window.lvwArticleList->topLevelItemCount(), 3);
    EXPECT_EQ(item(window, 3)->text(0), QStringLiteral("Article3"));
    EXPECT_EQ(item(window, 1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(window.lvwTitle->topLevelItem(1)->text(0), QStringLiteral("quick hound"));
}

// Building article 3 between two builds of article 2 must not change article 2's text.
TEST(frmSpinnedArticles, AClickBuildsTheSameArticleEachTime)
{
    TestProgramFolder folder;
    frmSpinnedArticles window(input(4));
    window.GenerateArticle(item(window, 2));
    EXPECT_EQ(window.rtbArticle->toPlainText(), QStringLiteral("The fast dog ran."));
    window.GenerateArticle(item(window, 3));
    window.GenerateArticle(item(window, 2));
    EXPECT_EQ(window.rtbArticle->toPlainText(), QStringLiteral("The fast dog ran."));
}

namespace {

// One last-pick case: a label, the store entries, the spin mode and the editor selection expected,
// or nullopt when none should be made.
struct LastPickCase {
    const char* name;
    QList<StoreEntry> store;
    SpinMode mode;
    std::optional<std::pair<int, int>> selected; // start and length in the spinner's editor
};

} // namespace

// The expected pairs follow the keys: "11_13" gives start 10 and length 3, and "5_14" gives start
// 4 and length 10.
TEST(frmSpinnedArticles, ABuildLeavesTheSpinnerSelectingTheLastPickedOccurrence)
{
    const StoreEntry quick { QStringLiteral("5_9"), { QStringLiteral("quick"), QStringLiteral("fast") } };
    const StoreEntry dog { QStringLiteral("11_13"), { QStringLiteral("dog"), QStringLiteral("hound") } };
    const StoreEntry quickWord { QStringLiteral("5_10"), { QStringLiteral("quick"), QStringLiteral("fast") } };
    const StoreEntry quickDog { QStringLiteral("5_14"), { QStringLiteral("quick dog"), QStringLiteral("fast hound") } };
    const StoreEntry reservedDog { QStringLiteral("11_13"), { QStringLiteral("Dog") } };
    const LastPickCase cases[] = {
        { "the later of two entries", { quick, dog }, SpinMode::SelectionsOnly, std::pair { 10, 3 } },
        { "a reserved entry gets its own text as its pick", { quick, reservedDog }, SpinMode::SelectionsOnly,
            std::pair { 10, 3 } },
        { "a skipped entry is passed over", { quickDog, quickWord }, SpinMode::AllWords, std::pair { 4, 10 } },
        { "every entry skipped", { quickWord, quickDog }, SpinMode::AllWords, std::nullopt },
        { "no entries", {}, SpinMode::SelectionsOnly, std::nullopt },
    };
    for (const LastPickCase& c : cases) {
        TestProgramFolder folder;
        SpunArticlesInput in = input(2);
        in.store = ReplacementSnapshot(c.store);
        in.mode = c.mode;
        // The same reserved text is set for every case; only the reserved-entry case has an entry
        // whose sole option is "Dog".
        in.reserved = QStringLiteral(" dog ");
        std::optional<std::pair<int, int>> selected;
        // Keeps the last selection requested; it stays nullopt if the window never calls back.
        in.selectInSpinner = [&selected](int start, int length) { selected = { start, length }; };
        frmSpinnedArticles window(in);
        window.GenerateArticle(item(window, 2));
        EXPECT_EQ(selected, c.selected) << c.name;
    }
}

// In Word format, ticking writes Article3.doc as plain text ending in CRLF. One tick out of four
// leaves Check1 unticked, and unticking removes the file.
TEST(frmSpinnedArticles, TickWritesTheFileAndUntickDeletesIt)
{
    TestProgramFolder folder;
    frmSpinnedArticles window(input(4, ArticleFiles::Format::Word));
    tick(window, 3);
    EXPECT_EQ(fileOf(folder, QStringLiteral("Article3.doc")), QByteArray("The fast hound ran.\r\n"));
    EXPECT_FALSE(window.Check1->isChecked());
    tick(window, 3, false);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Articles/Article3.doc"))));
}

// Check1 follows hand ticks both ways, and unticking article 1 must not delete article 2's file.
TEST(frmSpinnedArticles, TickingEveryArticleByHandTicksTheCheckAllBox)
{
    TestProgramFolder folder;
    frmSpinnedArticles window(input(2));
    tick(window, 1);
    tick(window, 2);
    EXPECT_TRUE(window.Check1->isChecked());
    tick(window, 1, false);
    EXPECT_FALSE(window.Check1->isChecked());
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Articles/Article2.txt"))));
}

// A check-all click writes all four files, updates the label, enables Save and hides the progress
// bar; a second click reverses the pass.
TEST(frmSpinnedArticles, CheckAllSelectsAndDeselectsEveryArticle)
{
    TestProgramFolder folder;
    frmSpinnedArticles window(input(4));
    click(window.Check1);
    EXPECT_TRUE(window.Check1->isChecked());
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("Articles"))).entryList(QDir::Files).size(), 4);
    EXPECT_EQ(window.lblSelArticles->text(), QStringLiteral("4 out of 4 articles selected"));
    EXPECT_TRUE(window.imgSave->isEnabled());
    EXPECT_TRUE(window.pbCheckAll->isHidden());

    click(window.Check1);
    EXPECT_FALSE(window.Check1->isChecked());
    EXPECT_EQ(window.lblSelArticles->text(), QStringLiteral("4 out of 4 articles deselected"));
    EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("Articles"))).entryList(QDir::Files).isEmpty());
}

// A five-article pass is stopped partway to check that the stop picture ends it and leaves the
// window usable.
TEST(frmSpinnedArticles, TheStopPictureEndsASelectPass)
{
    TestProgramFolder folder;
    frmSpinnedArticles window(input(5));
    // Progress runs in percent, so 40 is reached after 2 of 5 articles.
    QObject::connect(window.pbCheckAll, &QProgressBar::valueChanged, &window, [&window](int value) {
        if (value == 40) // after the second article
            emit window.Image2->clicked();
    });
    click(window.Check1);
    EXPECT_EQ(item(window, 2)->checkState(0), Qt::Checked);
    EXPECT_EQ(item(window, 3)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(window.Check1->isChecked());
    EXPECT_TRUE(window.Image2->isHidden());
    EXPECT_TRUE(window.imgClose->isEnabled());

    // The deselect pass counts against the two the stopped pass ticked.
    window.Check1->setChecked(true);
    click(window.Check1);
    EXPECT_EQ(window.lblSelArticles->text(), QStringLiteral("2 out of 2 articles deselected"));
}

// Save with nothing ticked only shows a message, keeps Save enabled and leaves the dialog
// unaccepted.
TEST(frmSpinnedArticles, SaveWithNothingTickedAsksForArticles)
{
    TestProgramFolder folder;
    ScriptedMessages messages;
    frmSpinnedArticles window(input(2));
    click(window.imgSave);
    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("Please select articles to proceed.") });
    EXPECT_TRUE(window.imgSave->isEnabled());
    EXPECT_NE(window.result(), QDialog::Accepted);
}

// The ticked file is copied into an Articles folder inside the chosen one, and the program's
// Articles folder is emptied.
TEST(frmSpinnedArticles, SaveCopiesTheTickedArticlesAndCloses)
{
    TestProgramFolder folder;
    ScriptedMessages messages;
    ScriptedFileDialogs dialogs;
    dialogs.answer(folder.filePath(QStringLiteral("chosen")));
    // The dialog answer is only a path, so the folder is created for the copy to land in.
    QDir().mkpath(folder.filePath(QStringLiteral("chosen")));
    frmSpinnedArticles window(input(4));
    tick(window, 2);
    click(window.imgSave);
    EXPECT_EQ(folder.read(QStringLiteral("chosen/Articles/Article2.txt")), QByteArray("The fast dog ran.\r\n"));
    // The message says where the articles are: the "Articles" folder in the chosen one.
    EXPECT_EQ(messages.shown,
        QStringList { QStringLiteral("Selected articles saved successfully in %1.")
                          .arg(folder.filePath(QStringLiteral("chosen/Articles"))) });
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("Articles"))).entryList(QDir::Files).isEmpty());
}

namespace {

// A window with Article1 ticked, saving into the folder "chosen", whose "Articles" is already there.
class SaveOverExisting : public testing::Test {
protected:
    // Queues the folder choice and the answer to the replace question, then clicks Save.
    void saveAnswering(int answer)
    {
        dialogs.answer(folder.filePath(QStringLiteral("chosen")));
        messages.answerYesNoCancel(answer);
        click(window.imgSave);
    }
    // Checks for a file directly inside chosen/Articles.
    bool inTarget(const char* name) const { return QFile::exists(target + QLatin1Char('/') + QString::fromUtf8(name)); }

    TestProgramFolder folder;
    // Members are built in declaration order, so folder exists before target uses it and before
    // the window is made.
    const QString target = folder.filePath(QStringLiteral("chosen/Articles"));
    ScriptedMessages messages;
    ScriptedFileDialogs dialogs;
    frmSpinnedArticles window { input(2) };
};

} // namespace

// Answering No copies nothing and keeps Save enabled; a later Yes replaces the whole folder,
// removing old.txt.
TEST_F(SaveOverExisting, ReplacingIsAskedFirst)
{
    folder.write(QStringLiteral("chosen/Articles/old.txt"), "old");
    tick(window, 1);
    saveAnswering(Messages::No);
    EXPECT_EQ(messages.shown,
        QStringList { target + QStringLiteral(" already exists...\nWould you like to replace the existing folder?") });
    EXPECT_FALSE(inTarget("Article1.txt"));
    EXPECT_TRUE(window.imgSave->isEnabled());

    saveAnswering(Messages::Yes);
    EXPECT_FALSE(inTarget("old.txt")); // the first Save of the window
    EXPECT_TRUE(inTarget("Article1.txt"));
}

TEST_F(SaveOverExisting, AFailedCopyKeepsTheArticlesAndTheWindow)
{
    // A plain file named Articles blocks the target folder, so the copy fails after the replace
    // question.
    folder.write(QStringLiteral("chosen/Articles"), "a file in the way");
    tick(window, 1);
    saveAnswering(Messages::Yes);
    // Two messages are expected: the replace question and the failure naming each file not copied.
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(
        messages.shown.last(), QStringLiteral("These articles could not be saved to %1: Article1.txt.").arg(target));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Articles/Article1.txt"))));
    EXPECT_NE(window.result(), QDialog::Accepted);
}

// Closing rejects the dialog and deletes every article file, ticked or not.
TEST(frmSpinnedArticles, ClosingDeletesTheArticleFiles)
{
    TestProgramFolder folder;
    frmSpinnedArticles window(input(4));
    tick(window, 1);
    tick(window, 2);
    click(window.imgClose);
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("Articles"))).entryList(QDir::Files).isEmpty());
}

TEST(frmSpinnedArticles, ThePreviewTakesNoCopyPasteOrShiftedKeys)
{
    TestProgramFolder folder;
    frmSpinnedArticles window(input(2));
    window.rtbArticle->setPlainText(QStringLiteral("abc"));
    window.rtbArticle->selectAll();
    QTest::keyClick(window.rtbArticle, Qt::Key_Control); // down and up: Ctrl is followed by key events
    QTest::keyPress(window.rtbArticle, Qt::Key_Control);
    // With all text selected, Ctrl+X must not cut it.
    QTest::keyClick(window.rtbArticle, Qt::Key_X, Qt::ControlModifier);
    QTest::keyRelease(window.rtbArticle, Qt::Key_Control);
    EXPECT_EQ(window.rtbArticle->toPlainText(), QStringLiteral("abc"));
    // A shifted letter must not be inserted.
    QTest::keyClick(window.rtbArticle, Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(window.rtbArticle->toPlainText(), QStringLiteral("abc"));
    // The preview is read-only: what is typed there would be saved nowhere.
    QTest::keyClick(window.rtbArticle, Qt::Key_Z);
    QTest::keyClick(window.rtbArticle, Qt::Key_Delete);
    EXPECT_EQ(window.rtbArticle->toPlainText(), QStringLiteral("abc"));
    // Navigation keys still work in the read-only preview.
    window.rtbArticle->moveCursor(QTextCursor::Start);
    QTest::keyClick(window.rtbArticle, Qt::Key_Right);
    EXPECT_EQ(window.rtbArticle->textCursor().position(), 1) << "the caret still moves";
}

// unnamedControls lists controls without a screen-reader name; both windows must give an empty
// list.
TEST(frmSpinnedArticles, ControlsHaveNamesForScreenReaders)
{
    TestProgramFolder folder;
    frmSpinnedArticles window(input(2));
    EXPECT_EQ(unnamedControls(window), QStringList());
    frmSpinPopup popup(QStringLiteral("8"));
    EXPECT_EQ(unnamedControls(popup), QStringList());
}

TEST(frmSpinnedArticles, TabLeavesThePreviewBothWays)
{
    TestProgramFolder folder;
    frmSpinnedArticles window(input(2));
    // The window must be shown and active, or focus moves cannot be observed.
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.rtbArticle->setPlainText(QStringLiteral("abc"));
    for (const Qt::KeyboardModifiers modifiers :
        { Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier) }) {
        window.rtbArticle->setFocus();
        // Tab and Shift+Tab must both move focus out of the preview without inserting a tab
        // character.
        QTest::keyClick(window.rtbArticle, modifiers == Qt::NoModifier ? Qt::Key_Tab : Qt::Key_Backtab, modifiers);
        EXPECT_FALSE(window.rtbArticle->hasFocus()) << "Shift: " << (modifiers != Qt::NoModifier);
        EXPECT_EQ(window.rtbArticle->toPlainText(), QStringLiteral("abc"));
    }
}
