/*
 * Drives a frmSpinner through its event handlers as a user would, then checks the window, its list
 * of options and the synonym store, which the tests read back through modSynonyms. The
 * SpinnerWindow fixture loads one window per test over a DictionaryFixture folder with scripted
 * message boxes. Its helpers prepare an article, click or drag at 0-based character positions,
 * tick rows and read stored lists by "start_end" key. Prepare has to run before clicks, because an
 * unprepared click lists nothing. The SpinnerBackground test builds its own window without loading
 * it and reads the picture the background is painted from.
 */
#include "spinner/frmSpinner.h"

#include "dictionary/frmReserved.h"
#include "dictionary/modSynonyms.h"
#include "platform/Twips.h"
#include "tests/dictionary/DictionaryFixture.h"
#include "tests/support/AccessibleNames.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TextLists.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using SpinnerColors::blueItem;

namespace {

class SpinnerWindow : public testing::Test {
protected:
    // Members are built in declaration order, so the folder and the scripted messages exist before
    // the window is constructed and loaded, and are destroyed after it.
    DictionaryFixture folder;
    ScriptedMessages messages;
    frmSpinner window;

    // Form_Load empties try.xml and sets the start state (see
    // StartsUnpreparedWithTheStoreEmptied), so each test begins with an unprepared window.
    SpinnerWindow() { window.Form_Load(); }

    // Later clicks list options only once this has run.
    void prepare(const QString& text)
    {
        window.rtbArticle->setText(text);
        window.imgPrepare_Click();
    }
    // A click on the character `c` (0-based).
    void click(int c) { window.rtbArticle_MouseDown(Qt::LeftButton, c); }
    // A drag from the character `from` to `to`.
    void drag(int from, int to)
    {
        // The press comes first and the release last, with the selection set between them;
        // drag(17, 5) selects 13 characters from 5, so characters 5 to 17 whichever way the drag
        // runs.
        click(from);
        window.rtbArticle->select(std::min(from, to), std::abs(to - from) + 1);
        window.rtbArticle_MouseUp(Qt::LeftButton, to);
    }
    // Column 1 holds the option words, the same column row() searches.
    QStringList rows() const
    {
        QStringList texts;
        for (int i = 0; i < window.lvwSynonyms->topLevelItemCount(); ++i)
            texts.append(window.lvwSynonyms->topLevelItem(i)->text(1));
        return texts;
    }
    QTreeWidgetItem* row(const char* synonym) const
    {
        // findItems gives an empty list when no row matches, and value(0) then yields a null
        // pointer, which tick() asserts against.
        return window.lvwSynonyms->findItems(QString::fromUtf8(synonym), Qt::MatchExactly, 1).value(0);
    }
    // Ticks or unticks a row as the user does.
    void tick(const char* synonym, bool ticked = true)
    {
        // A failed ASSERT in a void helper returns only from the helper; the test itself goes on.
        ASSERT_TRUE(row(synonym)) << synonym;
        row(synonym)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    }
    QStringList stored(const char* key) const
    {
        return modSynonyms::GetSynonymList(folder.storePath(), QString::fromLatin1(key));
    }
    // iOccurEnd is one past the last character, hence the -1: a click in "school" of "The school,
    // ..." gives 5 and 11, so "5_10", the form the store's keys take.
    QString key() const { return QStringLiteral("%1_%2").arg(window.iOccurStart).arg(window.iOccurEnd - 1); }
};

} // namespace

TEST_F(SpinnerWindow, StartsUnpreparedWithTheStoreEmptied)
{
    // The entry is written after the fixture's own window has loaded, so only the fresh window's
    // Form_Load can empty it.
    folder.write(QStringLiteral("try.xml"),
        "<Root><SynonymReplacement><Index>1_2</Index><Synonyms>a</Synonyms></SynonymReplacement></Root>");
    frmSpinner fresh;
    EXPECT_NE(folder.read(QStringLiteral("try.xml")), "<Root></Root>\r\n") << "not before the load";
    fresh.Form_Load();
    EXPECT_EQ(folder.read(QStringLiteral("try.xml")), "<Root></Root>\r\n");
    EXPECT_TRUE(fresh.opSelected->isChecked());
    EXPECT_FALSE(fresh.imgReservedKeywords->isVisible());
    fresh.show();
    EXPECT_FALSE(fresh.imgSpin->isEnabled());
    EXPECT_FALSE(fresh.txtAddSyn->isEnabled());
    EXPECT_TRUE(fresh.imgPrepare->isEnabled());
    EXPECT_EQ(fresh.lvwSynonyms->columnCount(), 4);

    // A move event sent straight to the form, at a point over its background, is what brings up
    // the Reserved Keywords button.
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&fresh, &move);
    EXPECT_TRUE(fresh.imgReservedKeywords->isVisible()) << "shown at the first move over the background";
}

// From the keyboard alone: the Reserved Keywords button shows once the focus is in the window,
// and Tab goes from the title to the article below it.
TEST_F(SpinnerWindow, KeyboardReachesReservedKeywordsAndGoesFromTitleToArticle)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.txtArticleTitleView->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(window.imgReservedKeywords->isVisible());

    // Tab types a tab into the title, so its place in the order is looked up in the chain.
    QWidget* next = window.txtArticleTitleView->nextInFocusChain();
    // The walk stops at the first visible, enabled widget that takes Tab focus, or back at the
    // title if none does, so the check fails instead of looping forever.
    while (next != window.txtArticleTitleView
        && !(next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus))
        next = next->nextInFocusChain();
    EXPECT_EQ(next, window.rtbArticleView) << "after the title comes the article";
    window.Image1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window.Image1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window.imgReservedKeywords);
    bool opened = false;
    // Space opens the dialog as a modal window, so keyClick returns only once it closes; this
    // timer fires inside that loop, rejects the dialog once it is the active modal widget and
    // records that it was seen.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, &closer, [&opened] {
        if (auto* dialog = qobject_cast<frmReserved*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    closer.start(10);
    QTest::keyClick(window.imgReservedKeywords, Qt::Key_Space);
    EXPECT_TRUE(opened) << "Space opened the dialog";
}

TEST_F(SpinnerWindow, ControlsHaveNamesForScreenReaders)
{
    EXPECT_EQ(unnamedControls(window), QStringList());
}

TEST_F(SpinnerWindow, TypingColoursAndCountsUntilPrepared)
{
    // The text has 15 characters (3 + 2 blanks + 3 + CR LF + 5), one letter each in looks(); the
    // double blank and the line break add no words, giving 3.
    window.rtbArticle->setText(QStringLiteral("one  two\r\nthree"));
    EXPECT_EQ(window.lblTotalWords->text(), QStringLiteral("Total Words: 3"));
    EXPECT_EQ(looks(*window.rtbArticle), QStringLiteral("kkkkkkkkkkkkkkk")) << "the caret is at the start";
    // Typing "x" at 3 gives the new character its own letter while the characters around it keep
    // theirs.
    window.rtbArticle->setSelStart(3);
    window.rtbArticle->setSelText(QStringLiteral("x"));
    EXPECT_EQ(looks(*window.rtbArticle).left(5), QStringLiteral("kkktk"));
    // With blnArticleChange set, as Prepare sets it, typing no longer updates the count.
    window.blnArticleChange = true;
    window.rtbArticle->setSelText(QStringLiteral(" y"));
    EXPECT_EQ(window.lblTotalWords->text(), QStringLiteral("Total Words: 3"));
}

TEST_F(SpinnerWindow, PrepareColoursLocksAndShowsTheChange)
{
    window.imgPrepare_Click();
    EXPECT_FALSE(window.rtbArticle->locked()) << "an empty article stays unprepared";

    // An entry stored before Prepare is picked up by it: the six characters of "school" (1-based 5
    // to 10) show as p, and the occurrence counts once.
    modSynonyms::AddReplacement(folder.storePath(), QStringLiteral("5_10"), QStringLiteral("school"));
    modSynonyms::AddSynonymToReplacement(folder.storePath(), QStringLiteral("5_10"), QStringLiteral("academy"));
    prepare(QStringLiteral("The school is one two three four five"));
    EXPECT_TRUE(window.rtbArticle->locked());
    EXPECT_TRUE(window.blnArticleChange);
    EXPECT_EQ(looks(*window.rtbArticle).left(10), QStringLiteral("bbbkpppppp"));
    // One of the article's eight words holds options, and 1 / 8 gives 12.5%.
    EXPECT_EQ(window.lblChange->text(), QStringLiteral("12.5%"));
    EXPECT_FALSE(window.imgPrepare->isEnabled());
    EXPECT_EQ(window.imgPrepare->picture(), QStringLiteral("btn_prepare_for_spin_rollover.bmp"));
    EXPECT_TRUE(window.imgSpin->isEnabled());
    EXPECT_TRUE(window.Image1->isEnabled());
    EXPECT_EQ(window.iCountPink, 1);

    // Image1 undoes Prepare: the article unlocks, the buttons go back to their first states, and
    // colWrdsinBlue and try.xml are emptied.
    window.Image1_Click();
    EXPECT_FALSE(window.rtbArticle->locked());
    EXPECT_FALSE(window.Image1->isEnabled());
    EXPECT_TRUE(window.imgPrepare->isEnabled());
    EXPECT_FALSE(window.imgSpin->isEnabled());
    EXPECT_TRUE(window.colWrdsinBlue.isEmpty());
    EXPECT_EQ(folder.read(QStringLiteral("try.xml")), "<Root></Root>\r\n");
    EXPECT_EQ(looks(*window.rtbArticle).left(10), QStringLiteral("bbbkpppppp"))
        << "colours stay until the next Prepare";
}

TEST_F(SpinnerWindow, ClickListsSynonymsAndTicksStoredOptions)
{
    // In this article "school" holds 1-based characters 5 to 10, which click(6) reports as
    // iOccurStart 5 and iOccurEnd 11.
    prepare(QStringLiteral("The school, the pupils."));
    click(6);
    EXPECT_EQ(window.iOccurStart, 5);
    EXPECT_EQ(window.iOccurEnd, 11);
    EXPECT_EQ(window.txtDisplaySyn->toPlainText(), QStringLiteral("school"));
    EXPECT_EQ(rows(), (QStringList { QStringLiteral("academy"), QStringLiteral("college") }));
    // Each row carries the word and a number after "__" in column 0's user data.
    EXPECT_EQ(window.lvwSynonyms->topLevelItem(1)->data(0, Qt::UserRole).toString(), QStringLiteral("school__2"));
    // "school" is one of four words, hence 25%.
    EXPECT_EQ(window.lblWordDensity->text(), QStringLiteral("25%"));
    EXPECT_EQ(window.rtbArticle->selLength(), 0);

    // The stored option has blanks around it, yet its row comes up ticked on the next click, so
    // the two are matched without those blanks.
    modSynonyms::AddReplacement(folder.storePath(), QStringLiteral("5_10"), QStringLiteral("school"));
    modSynonyms::AddSynonymToReplacement(folder.storePath(), QStringLiteral("5_10"), QStringLiteral(" college "));
    // Character 10 is the comma after "school"; the click still lists school's options with the
    // stored ticks.
    click(10);
    EXPECT_EQ(row("academy")->checkState(0), Qt::Unchecked);
    EXPECT_EQ(row("college")->checkState(0), Qt::Checked);
    EXPECT_EQ(stored("5_10"), withEmptySlot({ "school", " college " })) << "ticking from code records nothing";
}

TEST_F(SpinnerWindow, UnpreparedClicksChangeNothing)
{
    window.rtbArticle->setText(QStringLiteral("The school"));
    click(6);
    EXPECT_EQ(window.txtDisplaySyn->toPlainText(), QString());
    EXPECT_EQ(window.lvwSynonyms->topLevelItemCount(), 0);
    EXPECT_EQ(window.iOccurStart, 0);
}

TEST_F(SpinnerWindow, TickingAndUntickingOptions)
{
    prepare(QStringLiteral("The school, the pupils."));
    // blueItem is built from the word and the same start and end that a click in it reports.
    const QString blue = blueItem(QStringLiteral("school"), 5, 11);
    ASSERT_TRUE(window.colWrdsinBlue.contains(blue));
    click(6);
    // The first tick stores the word and then the option under 5_10, recolours the word, takes it
    // out of colWrdsinBlue and counts the occurrence once.
    tick("academy");
    EXPECT_EQ(stored("5_10"), withEmptySlot({ "school", "academy" }));
    EXPECT_EQ(looks(*window.rtbArticle).mid(4, 6), QStringLiteral("pppppp"));
    EXPECT_EQ(window.iCountPink, 1);
    EXPECT_FALSE(window.colWrdsinBlue.contains(blue));
    EXPECT_TRUE(window.rtbArticle->locked());
    // A second option on the same occurrence leaves iCountPink at 1, because it counts
    // occurrences, not options.
    tick("college");
    EXPECT_EQ(stored("5_10"), withEmptySlot({ "school", "academy", "college" }));
    EXPECT_EQ(window.iCountPink, 1);

    tick("college", false);
    EXPECT_EQ(stored("5_10"), withEmptySlot({ "school", "academy" }));
    // Unticking the last option clears the key, gives the six characters back their first colour
    // and returns the word to colWrdsinBlue exactly once.
    tick("academy", false);
    EXPECT_EQ(stored("5_10"), withEmptySlot({}));
    EXPECT_EQ(looks(*window.rtbArticle).mid(4, 6), QStringLiteral("bbbbbb"));
    EXPECT_EQ(window.iCountPink, 0);
    EXPECT_EQ(window.colWrdsinBlue.count(blue), 1);
    EXPECT_EQ(window.lblChange->text(), QStringLiteral("0%"));
}

TEST_F(SpinnerWindow, DraggedPhraseReplacesTheWordsInsideIt)
{
    prepare(QStringLiteral("The school, the pupils."));
    click(6);
    tick("academy");
    // The drag runs back from inside "pupils" to inside "school", and the occurrence widens to
    // whole words: 1-based 5 to 22, "school, the pupils".
    drag(17, 5);
    EXPECT_EQ(key(), QStringLiteral("5_22"));
    EXPECT_EQ(window.txtDisplaySyn->toPlainText(), QStringLiteral("school, the pupils"));
    // The phrase has no dictionary line: give it one option by hand, as adding would.
    window.FillSynonymView(QStringLiteral("school"));
    // Ticking for the phrase moves the options from the word's key to the phrase's: 5_10 ends
    // empty and 5_22 holds the phrase text and "college".
    tick("college");
    EXPECT_EQ(stored("5_10"), withEmptySlot({}));
    EXPECT_EQ(stored("5_22"), withEmptySlot({ "school, the pupils", "college" }));
    EXPECT_EQ(window.iCountPink, 1) << "one occurrence holds options, as before";
}

TEST_F(SpinnerWindow, AWordInsideAChosenPhraseGetsNoOptions)
{
    prepare(QStringLiteral("a quick brown fox"));
    // After Prepare, "quick brown" (0-based 2 to 12) shows in looks() apart from the rest of the
    // 17 characters.
    EXPECT_EQ(looks(*window.rtbArticle), QStringLiteral("kkBBBBBBBBBBBkkkk"));
    // Characters 3 to 10 fall in "quick" and "brown", so the occurrence becomes "quick brown",
    // 1-based 3 to 13.
    drag(3, 10);
    EXPECT_EQ(key(), QStringLiteral("3_13"));
    tick("tawny");
    EXPECT_EQ(looks(*window.rtbArticle), QStringLiteral("kkPPPPPPPPPPPkkkk"));
    window.rtbArticle->setSelStart(0); // a click right after the drag would take the phrase again
    click(4);
    // "quick" (key 3_7) lies inside the chosen phrase, so the tick is refused with a message, the
    // row is unticked again and nothing is stored under 3_7.
    tick("fast");
    EXPECT_EQ(
        messages.shown, QStringList { QStringLiteral("Replacement options already included in selected phrase.") });
    EXPECT_EQ(row("fast")->checkState(0), Qt::Unchecked);
    EXPECT_EQ(stored("3_7"), withEmptySlot({}));
    EXPECT_EQ(window.iCountPink, 1);
}

TEST_F(SpinnerWindow, UseForAllAndClearAll)
{
    // 1-based, the three words "the" sit at 1_3, 13_15 and 24_26; click(13) lands in the second
    // and click(1) in the first.
    prepare(QStringLiteral("The school. the pupils the."));
    click(13);
    tick("that");
    click(1);
    tick("this");
    // The options of the occurrence clicked last (1_3, with its text "The") go to 24_26, while
    // 13_15, which already holds options, keeps "that".
    window.imgUseForAll_Click();
    EXPECT_EQ(stored("13_15"), withEmptySlot({ "the", "that" })) << "a purple occurrence keeps its own entry";
    EXPECT_EQ(stored("24_26"), withEmptySlot({ "The", "this" }));
    EXPECT_EQ(looks(*window.rtbArticle).mid(23, 3), QStringLiteral("ppp"));
    EXPECT_EQ(window.iCountPink, 3);

    // Every key, count, row and colour is cleared, but the article stays prepared.
    window.imgClearAll_Click();
    EXPECT_EQ(modSynonyms::GetIndexList(folder.storePath()), withEmptySlot({}));
    EXPECT_EQ(window.iCountPink, 0);
    EXPECT_EQ(window.lvwSynonyms->topLevelItemCount(), 0);
    EXPECT_EQ(looks(*window.rtbArticle).left(3), QStringLiteral("bbb"));
    EXPECT_TRUE(window.rtbArticle->locked());
}

TEST_F(SpinnerWindow, UseForAllPassesOverNames)
{
    // 1-based, the three "school" words sit at 3_8, 18_23 and 32_37; click(3) takes the first.
    prepare(QStringLiteral("A school at Ford School, and a school."));
    click(3);
    tick("academy");
    window.imgUseForAll_Click();
    EXPECT_EQ(stored("32_37"), withEmptySlot({ "school", "academy" }));
    EXPECT_EQ(stored("18_23"), withEmptySlot({})) << "the name keeps its word";
    EXPECT_EQ(window.iCountPink, 2);
}

TEST_F(SpinnerWindow, OptionButtonsAreCaptionedByWhatTheyDo)
{
    const struct {
        PictureButton* button;
        const char* caption;
    } cases[] = {
        { window.imgUseForAll, "Use for All" },
        { window.imgClearAll, "Clear for All" },
    };
    // The caption is read from the normal picture and again after a mouse-move signal, so the
    // picture shown in either state must carry it.
    for (const auto& c : cases) {
        const QString normal = c.button->picture();
        EXPECT_EQ(pictureCaption(normal), QString::fromLatin1(c.caption)) << normal.toStdString();
        emit c.button->mouseMoved(Qt::NoButton, QPoint());
        EXPECT_EQ(pictureCaption(c.button->picture()), QString::fromLatin1(c.caption))
            << c.button->picture().toStdString();
    }
}

TEST_F(SpinnerWindow, TextsUseThePlatformSansSerifFamily)
{
    QFont sans(QStringLiteral("Sans Serif"));
    sans.setStyleHint(QFont::SansSerif);
    // The family the platform resolves for a sans-serif request; each listed control must end up
    // with that same family.
    const QString platformSans = QFontInfo(sans).family();
    for (QWidget* control : std::initializer_list<QWidget*> { window.Label3, window.txtAddSyn, window.lblTotalWords,
             window.lblWordDensity, window.lblChange, window.opSelected, window.opAll }) {
        // ensurePolished applies style and font before the font is read, as showing the widget
        // would.
        control->ensurePolished();
        EXPECT_EQ(QFontInfo(control->font()).family(), platformSans) << control->objectName().toStdString();
    }
    for (const QRadioButton* option : { window.opSelected, window.opAll })
        EXPECT_LE(option->sizeHint().width(), option->width()) << option->text().toStdString() << " is cut";
}

// Counts the paints of a widget.
class PaintCounter final : public QObject {
public:
    // Qt removes the filter when the counter is destroyed.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        // Returning false lets every event, paints included, still reach the widget.
        return false;
    }
};

TEST_F(SpinnerWindow, AddingPaintsItsWaitTextBeforeItWorks)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    prepare(QStringLiteral("A quick fox."));
    click(3);
    window.txtAddSyn->setText(QStringLiteral("speedy"));
    // Paints still pending from show and setText run here, so the counter made next counts only
    // those during imgAddSyn_Click.
    QApplication::processEvents();
    const PaintCounter counter(window.Label5);
    window.imgAddSyn_Click();
    EXPECT_GE(counter.paints, 1) << "\"Adding...\" was never painted";
    EXPECT_FALSE(window.Label5->isVisible());
}

// The share of dark (text) pixels in a rectangle of a picture.
double inkIn(const QImage& picture, const QRect& area)
{
    // QRect's right() and bottom() are the last column and row, so the inclusive loops visit width
    // × height pixels, the divisor below; a lightness under 160 of 255 counts as ink.
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            dark += picture.pixelColor(x, y).lightness() < 160;
    }
    return double(dark) / (area.width() * area.height());
}

TEST(SpinnerBackground, CarriesTheCaptionsAndFramesOfItsControls)
{
    const TestProgramFolder folder { TestProgramFolder::allShipped() };
    const frmSpinner window;
    // The form's background is a texture brush in its palette; it must match the window's size so
    // that control geometry lines up with its pixels.
    const QImage background = window.palette().window().texture().toImage();
    ASSERT_EQ(background.size(), window.size());

    const QRect box = window.txtAddSyn->geometry();
    // Two pixels outside each side of the box must differ from the plain grey, because a frame is
    // drawn into the background there.
    EXPECT_NE(background.pixelColor(box.left() - 2, box.center().y()), QColor(232, 232, 232)) << "no frame";
    EXPECT_NE(background.pixelColor(box.right() + 2, box.center().y()), QColor(232, 232, 232)) << "no frame";
    // A caption left of each counter that has none of its own, and a heading over each box.
    for (const QLabel* counter : { window.lblWordDensity, window.lblChange }) {
        const QRect g = counter->geometry();
        // The strip starts 180 twips from the left edge and is 200 twips narrower than the space
        // left of the counter, so it stops 20 twips short of it; over 2% ink means a caption.
        EXPECT_GT(
            inkIn(background, QRect(Twips::toPixels(180), g.top(), g.left() - Twips::toPixels(200), g.height())), 0.02)
            << counter->objectName().toStdString();
    }
    for (const QWidget* box :
        { static_cast<QWidget*>(window.txtArticleTitleView), static_cast<QWidget*>(window.txtDisplaySyn) }) {
        const QRect g = box->geometry();
        // The strip starts 280 twips above the box, is 255 twips high and spans the left third of
        // its width.
        EXPECT_GT(
            inkIn(background, QRect(g.left(), g.top() - Twips::toPixels(280), g.width() / 3, Twips::toPixels(255))),
            0.02)
            << box->objectName().toStdString();
    }
}

TEST_F(SpinnerWindow, CheckAllTicksAndUnticksEveryRow)
{
    prepare(QStringLiteral("The school, the pupils."));
    click(6);
    // The handler is called by hand after the box's state is set; ticking all stores the word and
    // all three options while the occurrence still counts once.
    window.chkCheckAll->setChecked(true);
    window.chkCheckAll_Click();
    EXPECT_EQ(stored("5_10"), withEmptySlot({ "school", "academy", "college" }));
    EXPECT_EQ(window.iCountPink, 1);
    window.chkCheckAll->setChecked(false);
    window.chkCheckAll_Click();
    EXPECT_EQ(stored("5_10"), withEmptySlot({}));
    EXPECT_EQ(looks(*window.rtbArticle).mid(4, 6), QStringLiteral("bbbbbb"));
    EXPECT_EQ(window.iCountPink, 0);
}

TEST_F(SpinnerWindow, EnterMovesThePreparedCaretOn)
{
    prepare(QStringLiteral("one\r\ntwo"));
    // Position 3 is just before the CR of "one\r\ntwo"; after Return's key-up the caret sits at 5,
    // past both CR and LF.
    window.rtbArticle->setSelStart(3);
    window.rtbArticle_KeyUp(Qt::Key_Return);
    EXPECT_EQ(window.rtbArticle->selStart(), 5);
}

TEST_F(SpinnerWindow, ReservedKeywords)
{
    // Entries are split at commas, trimmed and compared without regard to case.
    window.strReserved = QStringLiteral("Apple, big deal ,CAR,,");
    for (const char* text : { "apple", "Big Deal", "car" })
        EXPECT_TRUE(window.IsReservedKeyword(QString::fromLatin1(text))) << text;
    // Only whole entries match, and the text asked about is not trimmed: "apple " fails while
    // "apple" passes.
    for (const char* text : { "apples", "big", "deal", "apple " })
        EXPECT_FALSE(window.IsReservedKeyword(QString::fromLatin1(text))) << text;
    // Only commas separate entries, so "car;bus" is a single one.
    window.strReserved = QStringLiteral("car;bus");
    EXPECT_FALSE(window.IsReservedKeyword(QStringLiteral("car")));
    EXPECT_TRUE(window.IsReservedKeyword(QStringLiteral("car;bus")));
    window.strReserved = QStringLiteral("   ");
    EXPECT_FALSE(window.IsReservedKeyword(QStringLiteral("")));

    // The dialog shows the stored text unchanged, blanks included, and reserved() returns what its
    // box holds.
    frmReserved dialog(QStringLiteral(" Apple, car "));
    EXPECT_EQ(dialog.txtReserved->text(), QStringLiteral(" Apple, car ")) << "shown as stored";
    dialog.txtReserved->setText(QString());
    EXPECT_EQ(dialog.reserved(), QString());
}

TEST_F(SpinnerWindow, PointerOnTheShownArticlePicksOccurrences)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    prepare(QStringLiteral("The school, the pupils."));
    QWidget* viewport = window.rtbArticleView->viewport();
    auto pointAt = [this](int c) {
        QTextCursor cursor(window.rtbArticleView->document());
        cursor.setPosition(window.rtbArticleView->toDocumentPosition(c));
        const QRect left = window.rtbArticleView->cursorRect(cursor);
        return QPoint(left.x() + 2, left.center().y());
    };
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pointAt(6));
    EXPECT_EQ(window.txtDisplaySyn->toPlainText(), QStringLiteral("school"));
    EXPECT_EQ(rows(), texts({ "academy", "college" }));

    // Real press, moves and release run backwards from "pupils" to "school" and give the same 5_22
    // occurrence as drag(17, 5).
    QTest::mousePress(viewport, Qt::LeftButton, {}, pointAt(18));
    QTest::mouseMove(viewport, pointAt(10));
    QTest::mouseMove(viewport, pointAt(6));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, pointAt(6));
    EXPECT_EQ(key(), QStringLiteral("5_22"));
    EXPECT_EQ(window.txtDisplaySyn->toPlainText(), QStringLiteral("school, the pupils"));
}
