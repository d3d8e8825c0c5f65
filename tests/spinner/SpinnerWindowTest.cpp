#include "spinner/frmSpinner.h"

#include "dictionary/frmReserved.h"
#include "dictionary/modSynonyms.h"
#include "tests/dictionary/DictionaryFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TextLists.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <QTreeWidget>

#include <gtest/gtest.h>

using SpinnerColors::blueItem;

namespace {

class SpinnerWindow : public testing::Test {
protected:
    DictionaryFixture folder;
    ScriptedMessages messages;
    frmSpinner window;

    SpinnerWindow() { window.Form_Load(); }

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
        click(from);
        window.rtbArticle->select(std::min(from, to), std::abs(to - from) + 1);
        window.rtbArticle_MouseUp(Qt::LeftButton, to);
    }
    QStringList rows() const
    {
        QStringList texts;
        for (int i = 0; i < window.lvwSynonyms->topLevelItemCount(); ++i)
            texts.append(window.lvwSynonyms->topLevelItem(i)->text(1));
        return texts;
    }
    QTreeWidgetItem* row(const char* synonym) const
    {
        return window.lvwSynonyms->findItems(QString::fromUtf8(synonym), Qt::MatchExactly, 1).value(0);
    }
    // Ticks or unticks a row as the user does.
    void tick(const char* synonym, bool ticked = true)
    {
        ASSERT_TRUE(row(synonym)) << synonym;
        row(synonym)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    }
    QStringList stored(const char* key) const
    {
        return modSynonyms::GetSynonymList(folder.storePath(), QString::fromLatin1(key));
    }
    QString key() const { return QStringLiteral("%1_%2").arg(window.iOccurStart).arg(window.iOccurEnd - 1); }
};

} // namespace

TEST_F(SpinnerWindow, StartsUnpreparedWithTheStoreEmptied)
{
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

    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&fresh, &move);
    EXPECT_TRUE(fresh.imgReservedKeywords->isVisible()) << "shown at the first move over the background";
}

TEST_F(SpinnerWindow, TypingColoursAndCountsUntilPrepared)
{
    window.rtbArticle->setText(QStringLiteral("one  two\r\nthree"));
    EXPECT_EQ(window.lblTotalWords->text(), QStringLiteral("Total Words: 3"));
    EXPECT_EQ(looks(*window.rtbArticle), QStringLiteral("kkkkkkkkkkkkkkk")) << "the caret is at the start";
    window.rtbArticle->setSelStart(3);
    window.rtbArticle->setSelText(QStringLiteral("x"));
    EXPECT_EQ(looks(*window.rtbArticle).left(5), QStringLiteral("kkktk"));
    window.blnArticleChange = true;
    window.rtbArticle->setSelText(QStringLiteral(" y"));
    EXPECT_EQ(window.lblTotalWords->text(), QStringLiteral("Total Words: 3"));
}

TEST_F(SpinnerWindow, PrepareColoursLocksAndShowsTheChange)
{
    window.imgPrepare_Click();
    EXPECT_FALSE(window.rtbArticle->locked()) << "an empty article stays unprepared";

    modSynonyms::AddReplacement(folder.storePath(), QStringLiteral("5_10"), QStringLiteral("school"));
    modSynonyms::AddSynonymToReplacement(folder.storePath(), QStringLiteral("5_10"), QStringLiteral("academy"));
    prepare(QStringLiteral("The school is one two three four five"));
    EXPECT_TRUE(window.rtbArticle->locked());
    EXPECT_TRUE(window.blnArticleChange);
    EXPECT_EQ(looks(*window.rtbArticle).left(10), QStringLiteral("bbbkpppppp"));
    EXPECT_EQ(window.lblChange->text(), QStringLiteral("12.5%"));
    EXPECT_FALSE(window.imgPrepare->isEnabled());
    EXPECT_EQ(window.imgPrepare->picture(), QStringLiteral("btn_prepare_for_spin_rollover.bmp"));
    EXPECT_TRUE(window.imgSpin->isEnabled());
    EXPECT_TRUE(window.Image1->isEnabled());
    EXPECT_EQ(window.iCountPink, 1);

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
    prepare(QStringLiteral("The school, the pupils."));
    click(6);
    EXPECT_EQ(window.iOccurStart, 5);
    EXPECT_EQ(window.iOccurEnd, 11);
    EXPECT_EQ(window.txtDisplaySyn->toPlainText(), QStringLiteral("school"));
    EXPECT_EQ(rows(), (QStringList { QStringLiteral("academy"), QStringLiteral("college") }));
    EXPECT_EQ(window.lvwSynonyms->topLevelItem(1)->data(0, Qt::UserRole).toString(), QStringLiteral("school__2"));
    EXPECT_EQ(window.lblWordDensity->text(), QStringLiteral("25%"));
    EXPECT_EQ(window.rtbArticle->selLength(), 0);

    modSynonyms::AddReplacement(folder.storePath(), QStringLiteral("5_10"), QStringLiteral("school"));
    modSynonyms::AddSynonymToReplacement(folder.storePath(), QStringLiteral("5_10"), QStringLiteral(" college "));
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
    const QString blue = blueItem(QStringLiteral("school"), 5, 11);
    ASSERT_TRUE(window.colWrdsinBlue.contains(blue));
    click(6);
    tick("academy");
    EXPECT_EQ(stored("5_10"), withEmptySlot({ "school", "academy" }));
    EXPECT_EQ(looks(*window.rtbArticle).mid(4, 6), QStringLiteral("pppppp"));
    EXPECT_EQ(window.iCountPink, 1);
    EXPECT_FALSE(window.colWrdsinBlue.contains(blue));
    EXPECT_TRUE(window.rtbArticle->locked());
    tick("college");
    EXPECT_EQ(stored("5_10"), withEmptySlot({ "school", "academy", "college" }));
    EXPECT_EQ(window.iCountPink, 1);

    tick("college", false);
    EXPECT_EQ(stored("5_10"), withEmptySlot({ "school", "academy" }));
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
    drag(17, 5);
    EXPECT_EQ(key(), QStringLiteral("5_22"));
    EXPECT_EQ(window.txtDisplaySyn->toPlainText(), QStringLiteral("school, the pupils"));
    // The phrase has no dictionary line: give it one option by hand, as adding would.
    window.FillSynonymView(QStringLiteral("school"));
    tick("college");
    EXPECT_EQ(stored("5_10"), withEmptySlot({}));
    EXPECT_EQ(stored("5_22"), withEmptySlot({ "school, the pupils", "college" }));
    EXPECT_EQ(window.iCountPink, 1) << "one occurrence holds options, as before";
}

TEST_F(SpinnerWindow, AWordInsideAChosenPhraseGetsNoOptions)
{
    prepare(QStringLiteral("a quick brown fox"));
    EXPECT_EQ(looks(*window.rtbArticle), QStringLiteral("kkBBBBBBBBBBBkkkk"));
    drag(3, 10);
    EXPECT_EQ(key(), QStringLiteral("3_13"));
    tick("tawny");
    EXPECT_EQ(looks(*window.rtbArticle), QStringLiteral("kkPPPPPPPPPPPkkkk"));
    window.rtbArticle->setSelStart(0); // a click right after the drag would take the phrase again
    click(4);
    tick("fast");
    EXPECT_EQ(
        messages.shown, QStringList { QStringLiteral("Replacement options already included in selected phrase.") });
    EXPECT_EQ(row("fast")->checkState(0), Qt::Unchecked);
    EXPECT_EQ(stored("3_7"), withEmptySlot({}));
    EXPECT_EQ(window.iCountPink, 1);
}

TEST_F(SpinnerWindow, UseForAllAndClearAll)
{
    prepare(QStringLiteral("The school. the pupils the."));
    click(13);
    tick("that");
    click(1);
    tick("this");
    window.imgUseForAll_Click();
    EXPECT_EQ(stored("13_15"), withEmptySlot({ "the", "that" })) << "a purple occurrence keeps its own entry";
    EXPECT_EQ(stored("24_26"), withEmptySlot({ "The", "this" }));
    EXPECT_EQ(looks(*window.rtbArticle).mid(23, 3), QStringLiteral("ppp"));
    EXPECT_EQ(window.iCountPink, 3);

    window.imgClearAll_Click();
    EXPECT_EQ(modSynonyms::GetIndexList(folder.storePath()), withEmptySlot({}));
    EXPECT_EQ(window.iCountPink, 0);
    EXPECT_EQ(window.lvwSynonyms->topLevelItemCount(), 0);
    EXPECT_EQ(looks(*window.rtbArticle).left(3), QStringLiteral("bbb"));
    EXPECT_TRUE(window.rtbArticle->locked());
}

TEST_F(SpinnerWindow, CheckAllTicksAndUnticksEveryRow)
{
    prepare(QStringLiteral("The school, the pupils."));
    click(6);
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
    window.rtbArticle->setSelStart(3);
    window.rtbArticle_KeyUp(Qt::Key_Return);
    EXPECT_EQ(window.rtbArticle->selStart(), 5);
}

TEST_F(SpinnerWindow, ReservedKeywords)
{
    window.strReserved = QStringLiteral("Apple, big deal ,CAR,,");
    for (const char* text : { "apple", "Big Deal", "car" })
        EXPECT_TRUE(window.IsReservedKeyword(QString::fromLatin1(text))) << text;
    for (const char* text : { "apples", "big", "deal", "apple " })
        EXPECT_FALSE(window.IsReservedKeyword(QString::fromLatin1(text))) << text;
    window.strReserved = QStringLiteral("car;bus");
    EXPECT_FALSE(window.IsReservedKeyword(QStringLiteral("car")));
    EXPECT_TRUE(window.IsReservedKeyword(QStringLiteral("car;bus")));
    window.strReserved = QStringLiteral("   ");
    EXPECT_FALSE(window.IsReservedKeyword(QStringLiteral("")));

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

    QTest::mousePress(viewport, Qt::LeftButton, {}, pointAt(18));
    QTest::mouseMove(viewport, pointAt(10));
    QTest::mouseMove(viewport, pointAt(6));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, pointAt(6));
    EXPECT_EQ(key(), QStringLiteral("5_22"));
    EXPECT_EQ(window.txtDisplaySyn->toPlainText(), QStringLiteral("school, the pupils"));
}
