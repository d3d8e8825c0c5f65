/*
 * Tests the Mirelda writer window by driving its widgets, menu actions and click handlers and
 * checking what they show afterwards. Each fixture test gets a new window from open(), which runs
 * Form_Load and then shows the window, so every check sees the start state that Form_Load sets.
 * The fixture's members are built in order: first the program folder, then the scripted message
 * boxes, then the window. They are destroyed in reverse, so the window goes while its folder and
 * message script still exist. The last test builds its own window with an images folder and does
 * not use the fixture.
 */
#include "writer/Mirelda.h"

#include "platform/RichTextBox.h"
#include "platform/RichTextView.h"
#include "tests/support/AccessibleNames.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramFolder.h"
#include "writer/SentenceList.h"
#include "writer/frmPublishPopup.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <tuple>

#include <memory>

// Gives gtest a printer for QString, so a failed comparison shows the text in quotes instead of
// raw bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

class MireldaTest : public testing::Test {
protected:
    // Every test starts from a loaded, shown window. Tests that need other settings call open()
    // again after writing the settings file.
    void SetUp() override { open(); }

    void open()
    {
        // The old window is destroyed before the new one is built, so two writer windows never
        // exist at the same time.
        writer.reset();
        writer = std::make_unique<Mirelda>();
        // The settings test shows that the stored options are read in here: rewriting Settings.xml
        // and calling open() changes what the labels and menus show.
        writer->Form_Load();
        writer->show();
    }

    // Each sentence gets a URL built from its own text, which keeps colSentenceUrls index-aligned
    // with the list rows. Colouring runs once after all rows are added, because new rows stay at
    // colour value 0 until ColourSentenceRows runs.
    void addSentences(const QStringList& texts)
    {
        for (const QString& text : texts) {
            writer->lstSentence->addSentence(text);
            writer->colSentenceUrls.append(QStringLiteral("http://127.0.0.1/") + text);
        }
        writer->lstSentence->ColourSentenceRows();
    }

    // Uses the same path as a user, typing and then clicking the add image. Refusals (blank or
    // repeated topics) therefore show their messages, and an accepted topic empties the box.
    void addSubTopics(const QStringList& texts)
    {
        for (const QString& text : texts) {
            writer->txtAddCustomSubTopic->setText(text);
            writer->imgAddCustomSubTopic_Click();
        }
    }

    QStringList subTopics() const
    {
        QStringList texts;
        for (int i = 0; i < writer->lvSubTopicKeyword->topLevelItemCount(); ++i)
            texts.append(writer->lvSubTopicKeyword->topLevelItem(i)->text(0));
        return texts;
    }

    // This only sets the current item. Tests that need the click's effects call
    // lvSubTopicKeyword_Click themselves.
    void selectSubTopic(int index)
    {
        writer->lvSubTopicKeyword->setCurrentItem(writer->lvSubTopicKeyword->topLevelItem(index));
    }

    void pressRow(int row)
    {
        // Clicks the centre of the row's rectangle through the viewport, which is a real mouse
        // press. The row must be in sight, or the click falls outside the viewport.
        const QRect rect = writer->lstSentence->visualItemRect(writer->lstSentence->item(row));
        QTest::mouseClick(writer->lstSentence->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Used to assert that exactly one item of an option group is ticked.
    QList<QAction*> checked(const QList<QAction*>& items) const
    {
        QList<QAction*> result;
        for (QAction* item : items) {
            if (item->isChecked())
                result.append(item);
        }
        return result;
    }

    TestProgramFolder folder;
    // Records every message shown and supplies the answers to yes/no questions that the tests
    // script with answerYesNo.
    ScriptedMessages messages;
    std::unique_ptr<Mirelda> writer;
};

} // namespace

// With no settings file, English and Maximum are each the only ticked item in their groups.
TEST_F(MireldaTest, StartsWithEnglishAndMaximumWithoutSettings)
{
    EXPECT_EQ(writer->windowTitle(), QStringLiteral("Mirelda 3.0"));
    EXPECT_EQ(writer->lblLanguage->text(), QStringLiteral("Language - English"));
    EXPECT_EQ(writer->lblSentences->text(), QStringLiteral("Sentences - Maximum"));
    EXPECT_EQ(checked(writer->languageItems()), QList<QAction*> { writer->mnuOptionsLanguageEnglish });
    EXPECT_EQ(checked(writer->sentenceCountItems()), QList<QAction*> { writer->mnuOptionsNumberOfResultsMaximum });
    EXPECT_TRUE(blnWriterActive);
}

TEST_F(MireldaTest, SettingsFileChoicesLastPastStartUp)
{
    // A stored count of 100 shows as "Sentences - 100" and ticks mnuOptionsNumberOfResults200. The
    // menu test expects the same pairing when that item is triggered.
    folder.write(QStringLiteral("Settings.xml"),
        "<Settings><Language>German</Language><SentencesPerSearch>100</SentencesPerSearch></Settings>");
    open();
    EXPECT_EQ(writer->lblLanguage->text(), QStringLiteral("Language - German"));
    EXPECT_EQ(writer->lblSentences->text(), QStringLiteral("Sentences - 100"));
    EXPECT_EQ(checked(writer->languageItems()), QList<QAction*> { writer->mnuOptionsLanguageGerman });
    EXPECT_EQ(checked(writer->sentenceCountItems()), QList<QAction*> { writer->mnuOptionsNumberOfResults200 });

    // A truncated settings file falls back to English and Maximum without showing any message.
    folder.write(QStringLiteral("Settings.xml"), "<Settings><Language>German</Lang");
    open();
    EXPECT_EQ(checked(writer->languageItems()), QList<QAction*> { writer->mnuOptionsLanguageEnglish });
    EXPECT_EQ(writer->lblSentences->text(), QStringLiteral("Sentences - Maximum"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(MireldaTest, ChoosingAnOptionTicksItAlone)
{
    // Triggering the ticked item a second time leaves it ticked instead of clearing it.
    writer->mnuOptionsLanguageGerman->trigger();
    writer->mnuOptionsLanguageGerman->trigger();
    EXPECT_EQ(checked(writer->languageItems()), QList<QAction*> { writer->mnuOptionsLanguageGerman });
    EXPECT_EQ(writer->lblLanguage->text(), QStringLiteral("Language - German"));

    writer->mnuOptionsNumberOfResults100->trigger();
    writer->mnuOptionsNumberOfResults200->trigger();
    EXPECT_EQ(checked(writer->sentenceCountItems()), QList<QAction*> { writer->mnuOptionsNumberOfResults200 });
    EXPECT_EQ(writer->lblSentences->text(), QStringLiteral("Sentences - 100"));

    // Clicking the language label pops up the language menu. The menu is hidden afterwards so it
    // stays closed.
    QTest::mouseClick(writer->lblLanguage, Qt::LeftButton);
    EXPECT_TRUE(writer->mnuOptionsLanguage->isVisible());
    writer->mnuOptionsLanguage->hide();
}

TEST_F(MireldaTest, NewProjectEmptiesTheWriterButKeepsTheOptions)
{
    writer->mnuOptionsLanguageDutch->trigger();
    addSentences({ QStringLiteral("One sentence.") });
    addSubTopics({ QStringLiteral("Topic") });
    writer->txtSearchKeyword->setText(QStringLiteral("dogs"));
    writer->rtbTextPreview->setText(QStringLiteral("Text"));
    writer->rtbCompleteSentence->setText(QStringLiteral("Text"));
    // newProject clears the sentences, their URLs, the sub-topics, the keyword and both rich text
    // boxes, while the chosen language survives.
    writer->newProject();
    EXPECT_EQ(writer->lstSentence->count(), 0);
    EXPECT_TRUE(writer->colSentenceUrls.isEmpty());
    EXPECT_TRUE(subTopics().isEmpty());
    EXPECT_TRUE(writer->txtSearchKeyword->text().isEmpty());
    EXPECT_TRUE(writer->rtbTextPreview->text().isEmpty());
    EXPECT_TRUE(writer->rtbCompleteSentence->text().isEmpty());
    EXPECT_EQ(writer->lblLanguage->text(), QStringLiteral("Language - Dutch"));
}

TEST_F(MireldaTest, UnlockEnablesEveryLockedControl)
{
    // Disabling the research image before locking shows that unlocking enables it again, even
    // though it was already off beforehand.
    writer->imgResearch->setEnabled(false);
    writer->LockAllControl(writer.get(), true);
    EXPECT_FALSE(writer->isEnabled());
    EXPECT_TRUE(writer->txtSearchKeyword->isReadOnly());
    EXPECT_TRUE(writer->rtbTextPreview->locked());
    writer->LockAllControl(writer.get(), false);
    for (QWidget* control : { static_cast<QWidget*>(writer.get()), static_cast<QWidget*>(writer->imgResearch),
             static_cast<QWidget*>(writer->imgAddCustomSubTopic), static_cast<QWidget*>(writer->imgtransferSelected),
             static_cast<QWidget*>(writer->imgSelectLanguages), static_cast<QWidget*>(writer->imgSentencesPerSearch),
             static_cast<QWidget*>(writer->lstSentence) })
        EXPECT_TRUE(control->isEnabled()) << control->metaObject()->className();
    EXPECT_FALSE(writer->txtAddCustomSubTopic->isReadOnly());
    EXPECT_FALSE(writer->rtbTextPreview->locked());
}

TEST_F(MireldaTest, TextBoxesTurnPaleYellowWhileFocused)
{
    // Focus events are sent straight to each box, so the colour change does not depend on the
    // window having real keyboard focus.
    for (QLineEdit* box : { writer->txtSearchKeyword, writer->txtAddCustomSubTopic }) {
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(box, &in);
        EXPECT_EQ(box->palette().color(QPalette::Base), QColor(255, 255, 215));
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
        EXPECT_EQ(box->palette().color(QPalette::Base), QColor(255, 255, 255));
    }
}

TEST_F(MireldaTest, ResearchRolloverStaysUntilTheBackgroundIsReached)
{
    // A move over another image ends the research rollover, but blnResearchHover stays set until
    // the mouse reaches the window's background.
    emit writer->imgResearch->mouseMoved({}, {});
    EXPECT_EQ(writer->imgResearch->picture(), QStringLiteral("btn_search_rollover.bmp"));
    emit writer->imgNewProject->mouseMoved({}, {});
    EXPECT_EQ(writer->imgResearch->picture(), QStringLiteral("btn_search.bmp"));
    EXPECT_EQ(writer->imgNewProject->picture(), QStringLiteral("btn_new_project_rollover.bmp"));
    EXPECT_TRUE(writer->blnResearchHover);
    QTest::mouseMove(writer.get(), QPoint(5, 300));
    // Besides QTest::mouseMove, an explicit MouseMove event is sent so the window itself receives
    // a move over its background at (5, 300).
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 300), QPointF(5, 300), Qt::NoButton, {}, {});
    QApplication::sendEvent(writer.get(), &move);
    EXPECT_FALSE(writer->blnResearchHover);
    EXPECT_EQ(writer->imgNewProject->picture(), QStringLiteral("btn_new_project.bmp"));
}

TEST_F(MireldaTest, RowsAreBlackUntilColouredThenAlternateAndShowChecks)
{
    writer->lstSentence->addSentence(QStringLiteral("A"));
    writer->lstSentence->addSentence(QStringLiteral("B"));
    // These two rows are added without ColourSentenceRows, so row 0 still has colour value 0 at
    // the first check.
    writer->colSentenceUrls << QStringLiteral("u1") << QStringLiteral("u2");
    EXPECT_EQ(writer->lstSentence->colourValue(0), 0u);
    writer->lstSentence->ColourSentenceRows();
    EXPECT_EQ(writer->lstSentence->colourValue(0), SentenceList::EvenRowColour);
    EXPECT_EQ(writer->lstSentence->colourValue(1), SentenceList::OddRowColour);
    // Colouring also sets the list's horizontal extent, here 3500.
    EXPECT_EQ(writer->lstSentence->horizontalExtent(), 3500);

    // A press toggles the row's tick and colours it CheckedColour. It shows that row's URL and
    // sentence, and pressing it again restores the odd-row colour and empties the sentence box.
    pressRow(1);
    EXPECT_TRUE(writer->lstSentence->isChecked(1));
    EXPECT_EQ(writer->lstSentence->colourValue(1), SentenceList::CheckedColour);
    EXPECT_EQ(writer->txtGetURLSentence->text(), QStringLiteral("u2"));
    EXPECT_EQ(writer->rtbCompleteSentence->text(), QStringLiteral("B"));
    pressRow(1);
    EXPECT_FALSE(writer->lstSentence->isChecked(1));
    EXPECT_EQ(writer->lstSentence->colourValue(1), SentenceList::OddRowColour);
    EXPECT_TRUE(writer->rtbCompleteSentence->text().isEmpty());
}

TEST_F(MireldaTest, FirstPressAfterASubTopicClickKeepsOnlyTheTopRow)
{
    addSentences({ QStringLiteral("dogs bark"), QStringLiteral("dogs run"), QStringLiteral("cats") });
    addSubTopics({ QStringLiteral("dogs") });
    selectSubTopic(0);
    // The sub-topic click ticks every row that contains "dogs". It joins their texts, each one
    // after a space, which gives " dogs bark dogs run".
    writer->lvSubTopicKeyword_Click();
    EXPECT_EQ(writer->lstSentence->checkedRows(), (QList<int> { 0, 1 }));
    EXPECT_EQ(writer->rtbCompleteSentence->text(), QStringLiteral(" dogs bark dogs run"));
    // The first press after that click clears blnLvSubTopicKeyword. Here it unticks the pressed
    // row and leaves only the top row ticked.
    pressRow(1);
    EXPECT_FALSE(writer->lstSentence->isChecked(1));
    EXPECT_FALSE(writer->blnLvSubTopicKeyword);
}

// A click on a sub-topic, chosen before or not, then a Tab into the sentence list: Space ticks
// the highlighted row, wherever the list was scrolled, as a sentence the user adds by key.
TEST_F(MireldaTest, AfterASubTopicClickTheFirstSpaceTicksTheHighlightedRow)
{
    QStringList texts;
    for (int i = 0; i < 40; ++i)
        texts.append(QStringLiteral("Sentence %1 about cats.").arg(i));
    // Only row 5 contains the sub-topic, so the click ticks that row alone among forty.
    texts[5] = QStringLiteral("dogs bark");
    addSentences(texts);
    addSubTopics({ QStringLiteral("dogs") });
    writer->activateWindow();
    // Tab and Space are real key events, which need the window to be active before focus can move
    // between widgets.
    ASSERT_TRUE(QTest::qWaitForWindowActive(writer.get()));
    QTreeWidget* subTopics = writer->lvSubTopicKeyword;
    const QPoint subTopic = subTopics->visualItemRect(subTopics->topLevelItem(0)).center();
    for (const bool scrolledAway : { false, true }) {
        SCOPED_TRACE(scrolledAway ? "the list scrolled away from its first row" : "the first click");
        // On the second pass the list starts at its bottom, which shows that the click brings row
        // 0 back into sight before the Tab.
        if (scrolledAway)
            writer->lstSentence->scrollToBottom();
        QTest::mouseClick(subTopics->viewport(), Qt::LeftButton, {}, subTopic);
        // Row 5 is ticked, but the current row is 0, so the Space press that follows adds row 0 to
        // the ticks.
        ASSERT_EQ(writer->lstSentence->checkedRows(), QList<int> { 5 });
        ASSERT_EQ(writer->lstSentence->currentRow(), 0);
        EXPECT_EQ(writer->lstSentence->indexAt(QPoint(0, 0)).row(), 0) << "the highlighted row is in sight";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), writer->lstSentence);
        QTest::keyClick(writer->lstSentence, Qt::Key_Space);
        EXPECT_EQ(writer->lstSentence->checkedRows(), (QList<int> { 0, 5 }));
    }
}

TEST_F(MireldaTest, RedundancyRemovesEveryRepeatWithItsAddress)
{
    addSentences({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C"),
        QStringLiteral("A"), QStringLiteral("a") });
    // The URLs are replaced after adding, so each repeat can be matched to its own URL by index.
    writer->colSentenceUrls = { QStringLiteral("u1"), QStringLiteral("u2"), QStringLiteral("u3"), QStringLiteral("u4"),
        QStringLiteral("u5"), QStringLiteral("u6") };
    // Later copies of a sentence go together with the URLs at the same index (u3 and u5). Matching
    // is case-sensitive, so "a" stays beside "A".
    writer->Redundancy(writer->lstSentence);
    EXPECT_EQ(writer->lstSentence->sentences(),
        (QStringList { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("a") }));
    EXPECT_EQ(writer->colSentenceUrls,
        (QStringList { QStringLiteral("u1"), QStringLiteral("u2"), QStringLiteral("u4"), QStringLiteral("u6") }));
}

TEST_F(MireldaTest, DeletingCheckedSentences)
{
    writer->mnuPopUpDeleteSentence_Click(); // answered No by default: nothing to ask about
    // Both records are emptied, so only the prompts from the calls below are checked.
    messages.shown.clear();
    messages.unexpected.clear();

    addSentences({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
    messages.answerYesNo(true);
    writer->mnuPopUpDeleteSentence_Click();
    EXPECT_EQ(messages.shown.last(), QStringLiteral("No sentence is checked. Please check the sentences to delete."));

    // A current row without a tick does not count as checked, even when the answer is Yes.
    writer->lstSentence->setCurrentRow(0);
    messages.answerYesNo(true);
    writer->mnuPopUpDeleteSentence_Click();
    EXPECT_EQ(messages.shown.last(), QStringLiteral("No sentence is checked. Please check the sentences to delete."));

    writer->lstSentence->setRowsChecked({ 0, 2 }, true);
    // Answering No to the question keeps all three rows.
    messages.answerYesNo(false);
    writer->mnuPopUpDeleteSentence_Click();
    EXPECT_EQ(writer->lstSentence->count(), 3);

    messages.answerYesNo(true);
    // With Yes, rows 0 and 2 go with their URLs. The rows are recoloured, so "B", now at row 0,
    // gets the even colour.
    writer->mnuPopUpDeleteSentence_Click();
    EXPECT_EQ(writer->lstSentence->sentences(), QStringList { QStringLiteral("B") });
    EXPECT_EQ(writer->colSentenceUrls, QStringList { QStringLiteral("http://127.0.0.1/B") });
    EXPECT_EQ(writer->lstSentence->colourValue(0), SentenceList::EvenRowColour);
    EXPECT_TRUE(messages.unexpected.isEmpty());
}

TEST_F(MireldaTest, SentencesAreCheckedAndTheirMenuOpenedFromTheKeyboard)
{
    addSentences({ QStringLiteral("One."), QStringLiteral("Two."), QStringLiteral("Three.") });
    writer->lstSentence->setFocus();
    writer->lstSentence->setCurrentRow(0);
    // Space and Return both toggle the current row's tick. The third press, a Space on row 2,
    // unticks it again.
    QTest::keyClick(writer->lstSentence, Qt::Key_Down);
    QTest::keyClick(writer->lstSentence, Qt::Key_Space);
    EXPECT_EQ(writer->lstSentence->checkedRows(), QList<int> { 1 });
    QTest::keyClick(writer->lstSentence, Qt::Key_Down);
    QTest::keyClick(writer->lstSentence, Qt::Key_Return);
    EXPECT_EQ(writer->lstSentence->checkedRows(), (QList<int> { 1, 2 }));
    QTest::keyClick(writer->lstSentence, Qt::Key_Space);
    EXPECT_EQ(writer->lstSentence->checkedRows(), QList<int> { 1 });

    QTest::keyClick(writer->lstSentence, Qt::Key_Menu);
    // The pop-up may open after the key event returns, so the test waits up to five seconds for it
    // to show.
    ASSERT_TRUE(QTest::qWaitFor([this] { return writer->mnuPopUp->isVisible(); }, 5000));
    EXPECT_TRUE(writer->mnuPopUpCopyToSubTopic->isEnabled());
    writer->mnuPopUp->close();
}

// The keyboard's menu opens at the current row, inside the list, also for a row scrolled out
// of sight; a row is far wider than the list, so its middle is not the place.
TEST_F(MireldaTest, TheKeyboardMenuOpensAtTheCurrentRowInsideTheList)
{
    QStringList texts;
    for (int i = 0; i < 40; ++i)
        texts.append(QStringLiteral("Sentence number %1 of the list.").arg(i));
    addSentences(texts);
    // rightPressed carries the global point where the menu opens, which the loop reads back for
    // each key.
    QSignalSpy requested(writer->lstSentence, &SentenceList::rightPressed);
    const QRect list(
        writer->lstSentence->viewport()->mapToGlobal(QPoint(0, 0)), writer->lstSentence->viewport()->size());
    // Row 1 uses the Menu key. Row 35 uses Shift+F10 after scrolling to the top, so that row is
    // out of sight when the key is pressed.
    for (const auto& [row, key, modifiers] :
        { std::tuple { 1, Qt::Key_Menu, Qt::NoModifier }, std::tuple { 35, Qt::Key_F10, Qt::ShiftModifier } }) {
        writer->lstSentence->setFocus();
        writer->lstSentence->setCurrentRow(row);
        writer->lstSentence->scrollToTop();
        QTest::keyClick(writer->lstSentence, key, modifiers);
        ASSERT_TRUE(QTest::qWaitFor([this] { return writer->mnuPopUp->isVisible(); }, 5000)) << row;
        // takeLast removes the recorded point, so the next case reads only its own.
        const QPoint at = requested.takeLast().at(0).toPoint();
        EXPECT_TRUE(list.contains(at)) << row << ": " << at.x() << "," << at.y();
        const QRect current = writer->lstSentence->visualItemRect(writer->lstSentence->currentItem());
        // The point is compared with the current row's centre after the key press, so the list
        // must have scrolled the row into sight.
        EXPECT_EQ(writer->lstSentence->viewport()->mapFromGlobal(at).y(), current.center().y()) << row;
        writer->mnuPopUp->close();
    }
}

TEST_F(MireldaTest, ControlsHaveNamesForScreenReaders)
{
    EXPECT_EQ(unnamedControls(*writer), QStringList());
    QWidget mainWindow;
    // The publish popup is built against the preview box, with a separate widget as its parent
    // window.
    frmPublishPopup popup(*writer->rtbTextPreview, writer.get(), &mainWindow);
    EXPECT_EQ(unnamedControls(popup), QStringList());
    EXPECT_EQ(namesUnlikeTheirPictures(popup), QStringList()) << "a publish button read otherwise than it shows";
}

TEST_F(MireldaTest, EnterInTheSubTopicBoxAddsTheSubTopic)
{
    writer->txtAddCustomSubTopic->setFocus();
    writer->txtAddCustomSubTopic->setText(QStringLiteral("feeding"));
    QTest::keyClick(writer->txtAddCustomSubTopic, Qt::Key_Return);
    EXPECT_TRUE(subTopics().contains(QStringLiteral("feeding")));
}

TEST_F(MireldaTest, SentenceMenuFollowsTheFlags)
{
    writer->EnableSentenceMenu();
    // With an empty list, every item of the sentence menu that is not a separator is disabled.
    for (QAction* item : writer->mnuPopUp->actions())
        EXPECT_TRUE(item->isSeparator() || !item->isEnabled()) << item->text().toStdString();

    addSentences({ QStringLiteral("A"), QStringLiteral("B") });
    pressRow(0);
    writer->EnableSentenceMenu(); // as a right press does
    // Select All ticks every row, and after that the menu offers Select All no more but does offer
    // Delete.
    writer->mnuPopUpSelectAll->trigger();
    writer->EnableSentenceMenu();
    EXPECT_FALSE(writer->mnuPopUpSelectAll->isEnabled());
    EXPECT_TRUE(writer->mnuPopUpDeleteSentence->isEnabled());
    EXPECT_EQ(writer->lstSentence->checkedRows(), (QList<int> { 0, 1 }));
}

TEST_F(MireldaTest, AddingCustomSubTopics)
{
    // A topic of only blanks is refused with a message and not added.
    addSubTopics({ QStringLiteral("   ") });
    EXPECT_EQ(messages.shown, QStringList { QStringLiteral("Please enter topic.") });
    // The second topic differs from the first only in case and is not added. Leading blanks are
    // kept, as "  Cats" shows.
    addSubTopics({ QStringLiteral("Dog Food"), QStringLiteral("dog food"), QStringLiteral("  Cats") });
    EXPECT_EQ(subTopics(), (QStringList { QStringLiteral("Dog Food"), QStringLiteral("  Cats") }));
    EXPECT_TRUE(writer->txtAddCustomSubTopic->text().isEmpty());
}

TEST_F(MireldaTest, RenamingASubTopic)
{
    addSubTopics({ QStringLiteral("Dogs") });
    writer->lvSubTopicKeyword->addTopLevelItem(new QTreeWidgetItem({ QStringLiteral("Cats") })); // as the harvest adds
    QTreeWidgetItem* dogs = writer->lvSubTopicKeyword->topLevelItem(0);
    // An item added directly to the tree is editable too, so both paths produce renameable items.
    EXPECT_TRUE(writer->lvSubTopicKeyword->topLevelItem(1)->flags().testFlag(Qt::ItemIsEditable));
    const struct {
        QString text;
        bool accepted;
        QStringList shown;
    } cases[] = {
        { QStringLiteral("Dogs"), false,
            { QStringLiteral("This subtopic already exists. Please enter another one.") } },
        { QStringLiteral("Cats"), false,
            { QStringLiteral("This subtopic already exists. Please enter another one.") } },
        { QString(), false, { QStringLiteral("Please remove all blank spaces to proceed.") } },
        { QStringLiteral("  "), false, { QStringLiteral("Please remove all blank spaces to proceed.") } },
        { QStringLiteral("cats"), true, {} },
        { QStringLiteral("Big dogs"), true, {} },
    };
    for (const auto& c : cases) {
        messages.shown.clear();
        // Renaming checks the new name against every item, including the item's own current name.
        // Blank or empty names give the blank-space message, and "cats" passes because it differs
        // in case from "Cats".
        EXPECT_EQ(writer->lvSubTopicKeyword_AfterLabelEdit(dogs, c.text), c.accepted) << c.text.toStdString();
        EXPECT_EQ(messages.shown, c.shown);
    }

    // Through the editor: a refused name leaves the item as it was, an accepted one replaces it.
    for (const QString& typed : { QStringLiteral("Cats"), QStringLiteral("Big dogs") }) {
        writer->lvSubTopicKeyword->editItem(dogs);
        // The editor is a QLineEdit that the tree places in its viewport while an item is being
        // edited.
        auto* editor = writer->lvSubTopicKeyword->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(typed);
        // The commit and close signals are emitted by hand, the same way the delegate ends an
        // edit. The refused "Cats" leaves the item as "Dogs", and the accepted "Big dogs" replaces
        // it.
        emit writer->lvSubTopicKeyword->itemDelegate()->commitData(editor);
        emit writer->lvSubTopicKeyword->itemDelegate()->closeEditor(editor);
        // Deleting the closed editor now ensures the next findChild finds only the new editor.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor goes
    }
    EXPECT_EQ(subTopics(), (QStringList { QStringLiteral("Big dogs"), QStringLiteral("Cats") }));
}

TEST_F(MireldaTest, SubTopicTextIsMatchedAsPlainText)
{
    addSentences({ QStringLiteral("Buy A+B now"), QStringLiteral("axb here"), QStringLiteral("a.b there"),
        QStringLiteral("f(x") });
    // The match ignores case and treats "+", "." and "(" as plain characters, so "a.b" matches
    // nothing in "axb here".
    EXPECT_EQ(writer->GetSentencesForSubTopic(QStringLiteral("a+b")), QStringLiteral(" Buy A+B now"));
    // Matching ticks the found rows, so the ticks are cleared between calls to check that only row
    // 2 is ticked.
    writer->lstSentence->setAllChecked(false);
    EXPECT_EQ(writer->GetSentencesForSubTopic(QStringLiteral("a.b")), QStringLiteral(" a.b there"));
    EXPECT_EQ(writer->lstSentence->checkedRows(), QList<int> { 2 });
    EXPECT_EQ(writer->GetSentencesForSubTopic(QStringLiteral("(")), QStringLiteral(" f(x"));
}

TEST_F(MireldaTest, SubTopicClickDoesNothingDuringResearch)
{
    addSentences({ QStringLiteral("dogs") });
    addSubTopics({ QStringLiteral("dogs") });
    selectSubTopic(0);
    // A disabled research image stands for a research in progress. The sub-topic click then
    // neither sets the flag nor ticks rows.
    writer->imgResearch->setEnabled(false);
    writer->lvSubTopicKeyword_Click();
    EXPECT_FALSE(writer->blnLvSubTopicKeyword);
    EXPECT_TRUE(writer->lstSentence->checkedRows().isEmpty());
}

TEST_F(MireldaTest, SubTopicMenuNeedsASelectedItem)
{
    writer->EnableSubTopicMenu();
    EXPECT_FALSE(writer->mnuPopUp4DeleteSelectedSubTopic->isEnabled());
    addSubTopics({ QStringLiteral("Dogs"), QStringLiteral("Cats") });
    selectSubTopic(1);
    writer->EnableSubTopicMenu();
    EXPECT_TRUE(writer->mnuPopUp4NewSearchWithSelectedSubTopic->isEnabled());
    // Deleting removes only the selected item, "Cats".
    writer->mnuPopUp4DeleteSelectedSubTopic->trigger();
    EXPECT_EQ(subTopics(), QStringList { QStringLiteral("Dogs") });
}

TEST_F(MireldaTest, TransferRefusalsAndTheMovedSentences)
{
    // Each of the three calls fails at a different check, in this order: an empty list, then no
    // selected sub-topic, then no ticked sentence.
    writer->imgtransferSelected_Click();
    addSentences({ QStringLiteral(" Big dogs "), QStringLiteral("Small dogs"), QStringLiteral("Cats") });
    writer->imgtransferSelected_Click();
    addSubTopics({ QStringLiteral("Dogs") });
    selectSubTopic(0);
    writer->imgtransferSelected_Click();
    EXPECT_EQ(messages.shown,
        (QStringList { QStringLiteral("No Sentence Found. Please research a keyword to fill the sentence list."),
            QStringLiteral("Please select a subtopic to proceed."),
            QStringLiteral("No sentence is checked. Please check the sentences to add under the subtopic.") }));
    EXPECT_TRUE(writer->rtbTextPreview->text().isEmpty());

    writer->lstSentence->setRowsChecked({ 0, 1 }, true);
    writer->imgtransferSelected_Click();
    // The header counts 5 words: "Dogs" plus the 4 in "Big dogs Small dogs". The first sentence is
    // trimmed, and the parts are joined with CRLF pairs.
    EXPECT_EQ(writer->rtbTextPreview->text(), QStringLiteral("(Words  5 )\r\n\r\nDogs\r\n\r\nBig dogs Small dogs"));
    // After a transfer no rows stay ticked, and the sub-topic item gets an icon.
    EXPECT_TRUE(writer->lstSentence->checkedRows().isEmpty());
    EXPECT_FALSE(writer->lvSubTopicKeyword->topLevelItem(0)->icon(0).isNull());
}

TEST_F(MireldaTest, PreviewFocusRewritesTheHeader)
{
    QFocusEvent in(QEvent::FocusIn);
    // Focus events go to the preview's view widget, not to the text box object.
    QApplication::sendEvent(writer->rtbTextPreviewView, &in);
    EXPECT_EQ(writer->rtbTextPreview->text(), QString()) << "an empty preview gets no word count";
    writer->rtbTextPreview->setText(QStringLiteral("typed words here"));
    QFocusEvent out(QEvent::FocusOut);
    // When focus leaves, the box gets a word-count header, here 3 words.
    QApplication::sendEvent(writer->rtbTextPreviewView, &out);
    EXPECT_EQ(writer->rtbTextPreview->text(), QStringLiteral("(Words  3 )\r\n\r\ntyped words here"));

    writer->EnablePreviewMenu();
    // The copied text has no header, only the typed words.
    writer->mnuPopUp3CopyToClipBoard->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("typed words here")) << "without the word count";
}

TEST_F(MireldaTest, ButtonsReachTheirCallPoints)
{
    int research = 0;
    int saves = 0;
    // The research and save requests are counted through their signals, so the test needs no real
    // search or save.
    QObject::connect(writer.get(), &Mirelda::researchRequested, writer.get(), [&] { ++research; });
    QObject::connect(writer.get(), &Mirelda::saveProjectRequested, writer.get(), [&] { ++saves; });
    QTest::mouseClick(writer->imgResearch, Qt::LeftButton);
    QTest::keyClick(writer->txtSearchKeyword, Qt::Key_Return); // an empty box: Enter does nothing
    writer->imgSaveProject_Click();
    EXPECT_EQ(research, 1);
    EXPECT_EQ(saves, 1);
}

// The sentence list's hint, drawn in the window's picture behind the list, shows only while
// the list is empty: under the last rows of a short list it would say that nothing was found.
TEST(MireldaHint, ShowsOnlyWhileTheSentenceListIsEmpty)
{
    // The images folder gives the window the background picture in which the hint is drawn.
    TestProgramFolder folder { { QStringLiteral("images") } };
    Mirelda writer;
    writer.Form_Load();
    writer.show();
    SentenceList* list = writer.lstSentence;
    // The band across the list's middle where the hint stands, below a row or two.
    const QRect band(list->mapTo(&writer, QPoint(0, list->height() / 3)), QSize(list->width(), list->height() / 4));
    // Counts the distinct colours in the band. Drawn hint text gives more than two, and a plain
    // area gives exactly one.
    const auto inks = [&] {
        const QImage picture = writer.grab(band).toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                colours.insert(picture.pixel(x, y));
        }
        return colours.size();
    };
    EXPECT_GT(inks(), 2) << "the empty list shows no hint";
    // A single coloured row does not reach the band, so the band shows only the list's plain area
    // and the hint is hidden.
    list->addSentence(QStringLiteral("Dogs learn quickly."));
    list->ColourSentenceRows();
    EXPECT_EQ(inks(), 1) << "the hint shows under the rows";
    // Emptying the list brings the hint back without any colouring call.
    list->clear();
    EXPECT_GT(inks(), 2) << "the emptied list shows no hint";
}
