#include "shell/MessageBoxes.h"
#include "platform/Messages.h"
#include "platform/Twips.h"
#include "shell/frmMessageBox.h"
#include "shell/frmMsgWait.h"
#include "shell/frmMsgYesNoCancel.h"
#include "tests/support/AccessibleNames.h"
#include "tests/support/TestProgramFolder.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using BoxAction = std::function<void(MessageWindow&)>;

// Runs `action` on the next box that shows modally.
void onNextBox(BoxAction action)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        auto* box = qobject_cast<MessageWindow*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->deleteLater();
        poll->stop();
        action(*box);
    });
    poll->start(1);
}

PictureButton* button(MessageWindow& box, const char* name)
{
    auto* found = box.findChild<PictureButton*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

BoxAction click(const char* name)
{
    return [name](MessageWindow& box) { QTest::mouseClick(button(box, name), Qt::LeftButton); };
}

BoxAction pressEscape()
{
    return [](MessageWindow& box) { QTest::keyClick(&box, Qt::Key_Escape); };
}

void moveMouse(QWidget* widget, QPoint position, Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent move(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

class MessageBoxesTest : public testing::Test {
protected:
    TestProgramFolder folder { { QStringLiteral("images") } };
    MessageBoxes boxes;
};

struct YesNoCase {
    const char* name;
    bool before;
    BoxAction action;
    bool expected;
};

TEST_F(MessageBoxesTest, YesNoAnswersTrueOnlyForYes)
{
    const std::vector<YesNoCase> cases {
        { "yes", false, click("imgYes"), true },
        { "no", true, click("imgNo"), false },
        { "close button", true, click("imgClose"), false },
        { "escape counts as close", true, pressEscape(), false },
    };
    for (const YesNoCase& c : cases) {
        frmMessageBox::blnResponse = c.before;
        onNextBox(c.action);
        EXPECT_EQ(boxes.askYesNo(QStringLiteral("Delete?")), c.expected) << c.name;
        EXPECT_EQ(frmMessageBox::blnResponse, c.expected) << c.name;
    }
}

TEST_F(MessageBoxesTest, YesNoCancelCountsCloseAsCancel)
{
    const std::vector<std::pair<BoxAction, int>> cases { { click("imgYes"), 0 }, { click("imgNo"), 1 },
        { click("imgCancel"), 2 }, { click("imgClose"), 2 }, { pressEscape(), 2 } };
    for (const auto& [action, expected] : cases) {
        frmMsgYesNoCancel::intResponse = 1 - expected % 2; // anything else than the answer
        onNextBox(action);
        EXPECT_EQ(boxes.askYesNoCancel(QStringLiteral("Save?")), expected);
        EXPECT_EQ(frmMsgYesNoCancel::intResponse, expected);
    }
}

// A message that comes while the main window loads (a database the programs refuse, say) is
// not hidden under the "Please Wait..." box, which stays on top of the other windows: the box
// steps aside while the message shows, and comes back after.
TEST_F(MessageBoxesTest, AMessageIsNeverUnderThePleaseWaitBox)
{
    QWidget mainWindow;
    frmMsgWait waitBox(&mainWindow);
    mainWindow.show();
    waitBox.show();
    const std::vector<std::function<void()>> boxesShown { [this] { boxes.showOk(QStringLiteral("Refused.")); },
        [this] { boxes.askYesNo(QStringLiteral("Delete?")); },
        [this] { boxes.askYesNoCancel(QStringLiteral("Save?")); } };
    for (std::size_t i = 0; i < boxesShown.size(); ++i) {
        bool waitBoxShown = true;
        onNextBox([&](MessageWindow& box) {
            waitBoxShown = waitBox.isVisible();
            pressEscape()(box);
        });
        boxesShown.at(i)();
        EXPECT_FALSE(waitBoxShown) << "box " << i;
        EXPECT_TRUE(waitBox.isVisible()) << "box " << i;
    }
}

TEST_F(MessageBoxesTest, TheFocusGoesBackWhereItWasAfterEachBox)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([edit] { return QApplication::focusWidget() == edit; }, 5000));
    const std::vector<std::function<void()>> boxesShown { [this] { boxes.showOk(QStringLiteral("Done.")); },
        [this] { boxes.askYesNo(QStringLiteral("Delete?")); },
        [this] { boxes.askYesNoCancel(QStringLiteral("Save?")); } };
    for (std::size_t i = 0; i < boxesShown.size(); ++i) {
        onNextBox(pressEscape());
        boxesShown.at(i)();
        EXPECT_TRUE(QTest::qWaitFor([edit] { return QApplication::focusWidget() == edit; }, 5000)) << "box " << i;
    }
}

TEST_F(MessageBoxesTest, OkLeavesTheLastYesNoAnswer)
{
    for (bool last : { true, false }) {
        onNextBox(click(last ? "imgYes" : "imgNo"));
        boxes.askYesNo(QStringLiteral("Question"));
        onNextBox(click("imgOk"));
        boxes.showOk(QStringLiteral("Project saved successfully."));
        EXPECT_EQ(frmMessageBox::blnResponse, last);
    }
}

TEST_F(MessageBoxesTest, EachShowingStartsWithItsOwnButtons)
{
    QStringList shownForQuestion;
    QStringList shownForNotice;
    const auto record = [](QStringList& into, const char* answer) {
        return [&into, answer](MessageWindow& box) {
            for (const char* name : { "imgYes", "imgOk", "imgNo" }) {
                if (button(box, name)->isVisible())
                    into.append(QString::fromLatin1(name));
            }
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Velloric  "));
            click(answer)(box);
        };
    };
    onNextBox(record(shownForQuestion, "imgNo"));
    boxes.askYesNo(QStringLiteral("Question"));
    onNextBox(record(shownForNotice, "imgOk"));
    boxes.showOk(QStringLiteral("Notice"));
    EXPECT_EQ(shownForQuestion, (QStringList { QStringLiteral("imgYes"), QStringLiteral("imgNo") }));
    EXPECT_EQ(shownForNotice, (QStringList { QStringLiteral("imgOk") }));
}

// A screen reader names every button of a box by the word its picture shows.
TEST_F(MessageBoxesTest, ScreenReadersNameEachButtonByTheWordItShows)
{
    const std::vector<std::function<void()>> boxesShown { [this] { boxes.showOk(QStringLiteral("Done.")); },
        [this] { boxes.askYesNoCancel(QStringLiteral("Save?")); } };
    for (std::size_t i = 0; i < boxesShown.size(); ++i) {
        QStringList unnamed { QStringLiteral("no box showed") };
        QStringList unlike;
        onNextBox([&](MessageWindow& box) {
            unnamed = unnamedControls(box);
            unlike = namesUnlikeTheirPictures(box);
            pressEscape()(box);
        });
        boxesShown.at(i)();
        EXPECT_EQ(unnamed, QStringList()) << "box " << i;
        EXPECT_EQ(unlike, QStringList()) << "box " << i;
    }
}

TEST_F(MessageBoxesTest, TwoLineMessageKeepsItsLineBreak)
{
    frmMsgYesNoCancel box;
    const QString text = QStringLiteral("There are unsaved changes in your Project.\r\nDo you want to save them?");
    box.lblMessage->setText(text);
    EXPECT_EQ(box.lblMessage->text(), text);
    EXPECT_TRUE(box.lblMessage->wordWrap());
    EXPECT_EQ(box.lblMessage->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
}

// A message names directories and page texts: markup in them is shown as it stands.
TEST_F(MessageBoxesTest, AMessageIsShownAsPlainText)
{
    const QString text = QStringLiteral("Not submitted to \"<br><br><br><br><br><br>\".");
    int lines = 0;
    onNextBox([&](MessageWindow& box) {
        QLabel* label = box.lblMessage;
        lines = label->heightForWidth(label->width()) / label->fontMetrics().lineSpacing();
        QTest::mouseClick(button(box, "imgOk"), Qt::LeftButton);
    });
    boxes.showOk(text);
    EXPECT_LE(lines, 2) << "drawn as markup, its breaks would make seven lines";
}

// What a box showed of its message, read while it was up.
struct Shown {
    bool whole = false; // the label is as tall as its wrapped text
    bool scrolls = false;
    bool buttonsBelowTheText = false;
    bool onScreen = false;
    int height = 0;
    double darkShare = 1; // of the message's area as drawn: its text, on the box's light ground
};

double darkShareOf(const QImage& picture)
{
    qsizetype dark = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            dark += qGray(picture.pixel(x, y)) < 64;
    }
    return picture.isNull() ? 1 : double(dark) / (qsizetype(picture.width()) * picture.height());
}

BoxAction measure(Shown& shown, const char* answer)
{
    return [&shown, answer](MessageWindow& box) {
        QLabel* label = box.lblMessage;
        shown.whole = label->height() >= label->heightForWidth(label->width());
        const auto* scroll = box.findChild<QScrollArea*>(QStringLiteral("messageScroll"));
        shown.scrolls = scroll != nullptr;
        const QWidget* shownPart = scroll ? scroll->viewport() : label;
        const QRect area(shownPart->mapTo(&box, QPoint(0, 0)), shownPart->size());
        const int textBottom = area.top() + area.height();
        shown.darkShare = darkShareOf(box.grab(area.intersected(box.rect())).toImage());
        PictureButton* button = box.findChild<PictureButton*>(QString::fromLatin1(answer));
        shown.buttonsBelowTheText = button->y() >= textBottom && button->geometry().bottom() < box.height();
        shown.onScreen = box.screen()->availableGeometry().contains(box.geometry());
        shown.height = box.height();
        QTest::mouseClick(button, Qt::LeftButton);
    };
}

TEST_F(MessageBoxesTest, EveryMessageShowsWhole)
{
    const QString sentence = QStringLiteral("The password could not be kept: no desktop keyring (Secret Service) "
                                            "answered. Start the keyring of your desktop and try again. ");
    struct Case {
        const char* name;
        QString text;
        bool question;
        bool scrolls;
    } cases[] = {
        { "short notice", QStringLiteral("Project saved successfully."), false, false },
        { "keyring notice", sentence + QStringLiteral("(the keyring did not answer within 60 seconds)"), false, false },
        { "long question", sentence.repeated(3) + QStringLiteral("Do you want to go on?"), true, false },
        { "taller than the screen", sentence.repeated(200), false, true },
    };
    Shown shortNotice;
    onNextBox(measure(shortNotice, "imgOk"));
    boxes.showOk(cases[0].text);
    for (const Case& c : cases) {
        Shown shown;
        onNextBox(measure(shown, c.question ? "imgYes" : "imgOk"));
        if (c.question)
            EXPECT_TRUE(boxes.askYesNo(c.text));
        else
            boxes.showOk(c.text);
        EXPECT_TRUE(shown.whole || shown.scrolls) << c.name;
        EXPECT_EQ(shown.scrolls, c.scrolls) << c.name;
        EXPECT_TRUE(shown.buttonsBelowTheText) << c.name;
        EXPECT_TRUE(shown.onScreen) << c.name;
        EXPECT_LT(shown.darkShare, 0.3) << c.name << ": the message is not drawn on the box's ground";
        if (c.text != cases[0].text) {
            EXPECT_GT(shown.height, shortNotice.height) << c.name;
        }
    }
    EXPECT_EQ(shortNotice.height, Twips::toPixels(1935)) << "a message that fits keeps the box's size";
}

// The rows of ink in `picture`, in blocks apart by at least `gap` rows without ink: for each, its
// top and the left of its leftmost ink.
QList<QPoint> inkBlocks(const QImage& picture, int gap)
{
    QList<QPoint> blocks;
    int lastInk = -gap - 1;
    for (int y = 0; y < picture.height(); ++y) {
        int left = -1;
        for (int x = 0; x < picture.width() && left < 0; ++x) {
            if (qGray(picture.pixel(x, y)) < 128)
                left = x;
        }
        if (left < 0)
            continue;
        if (y - lastInk > gap)
            blocks.append(QPoint(left, y));
        else
            blocks.last().setX(std::min(blocks.last().x(), left));
        lastInk = y;
    }
    return blocks;
}

// A run's summary lists the directories the article missed: each entry starts at the left and
// stands apart from the next. A one-line notice stays centred as before.
TEST_F(MessageBoxesTest, ASummarysEntriesStandApartAtTheLeft)
{
    const QString summary = QStringLiteral("The article was submitted to 1 of 4 directories.\n\n"
                                           "Not submitted to \"A\": no form.\nNot submitted to \"Bee\": refused.\n"
                                           "Not submitted to \"Cedar\": not reached.");
    const QString notice = QStringLiteral("Project saved successfully.");
    for (const bool entries : { true, false }) {
        QList<QPoint> blocks;
        int centredLeft = 0; // of the notice
        onNextBox([&](MessageWindow& box) {
            QLabel* label = box.lblMessage;
            const QRect area(label->mapTo(&box, QPoint(0, 0)), label->size());
            blocks = inkBlocks(box.grab(area).toImage(), label->fontMetrics().lineSpacing() / 2);
            centredLeft = (label->width() - label->fontMetrics().horizontalAdvance(notice)) / 2;
            click("imgOk")(box);
        });
        if (entries)
            boxes.showEntries(summary);
        else
            boxes.showOk(notice);
        if (!entries) {
            ASSERT_EQ(blocks.size(), 1);
            EXPECT_NEAR(blocks[0].x(), centredLeft, 4) << "centred";
            continue;
        }
        ASSERT_EQ(blocks.size(), 4) << "the count and three entries, each apart from the next";
        for (const QPoint& block : blocks)
            EXPECT_LE(block.x(), 3) << "at the left, not centred";
    }
}

// A summary too long for the screen scrolls by the keys while the box has them, and the handle
// of its scroll bar shows on the box's light ground. Escape still answers the box.
TEST_F(MessageBoxesTest, TheKeysScrollALongSummaryWhoseHandleShows)
{
    QStringList lines { QStringLiteral("The article was submitted to 0 of 150 directories.") };
    for (int k = 0; k < 150; ++k)
        lines.append(QStringLiteral("Not submitted to \"Directory %1\": its page could not be reached.").arg(k));
    struct Step {
        Qt::Key key;
        const char* name;
    };
    const Step steps[] = { { Qt::Key_End, "End" }, { Qt::Key_Home, "Home" }, { Qt::Key_PageDown, "Page Down" },
        { Qt::Key_Down, "Down" }, { Qt::Key_Up, "Up" }, { Qt::Key_PageUp, "Page Up" } };
    QStringList positions;
    int handleRows = 0;
    bool answered = false;
    onNextBox([&](MessageWindow& box) {
        auto* scroll = box.findChild<QScrollArea*>(QStringLiteral("messageScroll"));
        if (!scroll) {
            ADD_FAILURE() << "the summary does not scroll";
            click("imgOk")(box);
            return;
        }
        QScrollBar* bar = scroll->verticalScrollBar();
        const QImage picture = bar->grab().toImage();
        const int ground = qGray(box.grab(QRect(3, box.height() / 2, 1, 1)).toImage().pixel(0, 0));
        for (int y = 0; y < picture.height(); ++y)
            handleRows += qGray(picture.pixel(picture.width() / 2, y)) < ground - 60;
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : &box;
        for (const Step& step : steps) {
            QTest::keyClick(keys, step.key);
            positions.append(QStringLiteral("%1 %2").arg(QLatin1String(step.name)).arg(bar->value()));
        }
        EXPECT_EQ(positions.first(), QStringLiteral("End %1").arg(bar->maximum()));
        EXPECT_EQ(positions.at(2), QStringLiteral("Page Down %1").arg(bar->pageStep()));
        EXPECT_EQ(positions.at(3), QStringLiteral("Down %1").arg(bar->pageStep() + bar->singleStep()));
        QTest::keyClick(keys, Qt::Key_Escape);
        answered = !box.isVisible();
    });
    boxes.showEntries(lines.join(QLatin1Char('\n')));
    ASSERT_EQ(positions.size(), 6);
    EXPECT_EQ(positions.at(1), QStringLiteral("Home 0"));
    EXPECT_EQ(positions.at(4), QString(positions.at(2)).replace(QStringLiteral("Page Down"), QStringLiteral("Up")));
    EXPECT_EQ(positions.at(5), QStringLiteral("Page Up 0"));
    EXPECT_GE(handleRows, 20) << "the handle is drawn in the colour of the ground";
    EXPECT_TRUE(answered) << "Escape closes the box";
}

// What a summary's box showed and gave, read while it was up.
struct Copied {
    bool scrolls = false;
    int overflow = 0; // how much wider than the box its text is
    QString named; // the text's name for a screen reader
    QString spoken; // all a screen reader gets of the text: name, value and text
    QString whole; // Ctrl+C without a selection
    QString selected; // Ctrl+C with its first entries selected
    QString dragged; // Ctrl+C after a drag of the mouse over more of them
    QString rightClicked; // Copy of the context menu, with that selection
    bool answered = false; // by Enter, after all that
};

// Drags the mouse over `label` from its first character down to `lines` lines below.
void dragOver(QLabel* label, double lines)
{
    const QPoint from(1, label->fontMetrics().lineSpacing() / 2);
    const QPoint to(label->width() - 2, int(label->fontMetrics().lineSpacing() * lines));
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, from);
    moveMouse(label, to, Qt::LeftButton);
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, to);
}

// All that a screen reader gets of `widget`: its name, its value and its text.
QString spoken(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QString spoken = accessible->text(QAccessible::Name) + accessible->text(QAccessible::Value);
    if (QAccessibleTextInterface* text = accessible->textInterface())
        spoken += text->text(0, text->characterCount());
    return spoken;
}

// Right-clicks `widget` at `at`, and chooses `item` in the context menu that opens.
void chooseInContextMenu(QWidget* widget, QPoint at, const QString& item)
{
    QTimer choose;
    QObject::connect(&choose, &QTimer::timeout, [&choose, &item] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        choose.stop();
        const QList<QAction*> actions = menu->actions();
        const auto found
            = std::find_if(actions.begin(), actions.end(), [&item](QAction* action) { return action->text() == item; });
        if (found == actions.end()) {
            ADD_FAILURE() << "no " << item.toStdString() << " in the context menu";
            menu->close();
            return;
        }
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(*found).center());
    });
    choose.start(1);
    // The menu opens on the press, as on X11.
    QTest::mousePress(widget, Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &request);
    QTest::mouseRelease(widget, Qt::RightButton, Qt::NoModifier, at);
}

// A summary names directories, whose name may be an address, one word too wide for a line: the
// word wraps inside the box, which scrolls or not, so no entry is cut at its right edge. The
// text is selected with the mouse and copied as it stands, none of the wrap's work in it: Ctrl+C
// and the context menu's Copy copy the selection, else the whole message. A screen reader gets
// the text as it stands too. Enter still answers the box.
TEST_F(MessageBoxesTest, ASummarysLongAddressWrapsInsideTheBoxAndItsTextIsCopied)
{
    const QString entry = QStringLiteral("Not submitted to \"www.thegardeningarticlesdirectoryforeveryhomegrower"
                                         "intheworld.example.com\": its page could not be reached.");
    struct Case {
        const char* name;
        int others; // directories besides the address
        bool scrolls;
    } cases[] = { { "a short summary", 2, false }, { "a summary that scrolls", 150, true } };
    Messages::Presenter* before = Messages::setPresenter(&boxes);
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines { QStringLiteral("The article was submitted to 0 of %1 directories.").arg(c.others + 1),
            entry };
        for (int k = 0; k < c.others; ++k)
            lines.append(QStringLiteral("Not submitted to \"Directory %1\": refused.").arg(k));
        Copied copied;
        onNextBox([&copied, clipboard](MessageWindow& box) {
            QLabel* label = box.lblMessage;
            const auto* scroll = box.findChild<QScrollArea*>(QStringLiteral("messageScroll"));
            copied.scrolls = scroll != nullptr;
            copied.overflow = std::max(label->width(), label->minimumSizeHint().width())
                - (scroll ? scroll->viewport()->width() : label->width());
            copied.named = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
            copied.spoken = spoken(label);
            // The keys go where the user's would: to the button the box gave the focus.
            const bool focused = QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 5000);
            QWidget* keys = focused ? QApplication::focusWidget() : &box;
            QTest::keyClick(keys, Qt::Key_C, Qt::ControlModifier);
            copied.whole = clipboard->text();
            // The count and the address's entry.
            const qsizetype start = label->text().indexOf(QStringLiteral("Not submitted to"));
            label->setSelection(0, int(label->text().indexOf(QLatin1Char('\n'), start)));
            QTest::keyClick(keys, Qt::Key_C, Qt::ControlModifier);
            copied.selected = clipboard->text();
            // A new selection from inside that one, down past the address's entry.
            dragOver(label, 7.5);
            QTest::keyClick(keys, Qt::Key_C, Qt::ControlModifier);
            copied.dragged = clipboard->text();
            // Where the desktop has a selection of its own (X11), the middle button pastes the same.
            const auto pasted = [clipboard] { return clipboard->text(QClipboard::Selection); };
            if (clipboard->supportsSelection() && !QTest::qWaitFor([&] { return pasted() == copied.dragged; }, 5000))
                ADD_FAILURE() << "the desktop's selection: " << pasted().toStdString();
            clipboard->clear();
            chooseInContextMenu(
                label, QPoint(label->width() / 2, label->fontMetrics().lineSpacing() / 2), QStringLiteral("Copy"));
            copied.rightClicked = clipboard->text();
            QTest::keyClick(keys, Qt::Key_Return);
            copied.answered = !box.isVisible();
            if (!copied.answered)
                pressEscape()(box);
        });
        Messages::showEntries(lines.join(QLatin1Char('\n')));
        const QString shown = lines.join(QStringLiteral("\n\n"));
        EXPECT_EQ(copied.scrolls, c.scrolls);
        EXPECT_LE(copied.overflow, 0) << "the text is wider than the box";
        EXPECT_EQ(copied.whole.toStdString(), shown.toStdString());
        EXPECT_EQ(copied.selected.toStdString(), (lines.first() + QStringLiteral("\n\n") + entry).toStdString());
        EXPECT_TRUE(copied.named == shown)
            << "a screen reader gets another text: " << copied.named.left(300).toStdString();
        EXPECT_FALSE(copied.spoken.contains(QChar(0x200B))) << "a screen reader gets the wrap's break points";
        EXPECT_GT(copied.dragged.size(), copied.selected.size()) << "the drag selected nothing new";
        EXPECT_TRUE(shown.startsWith(copied.dragged)) << copied.dragged.toStdString();
        EXPECT_EQ(copied.rightClicked.toStdString(), copied.dragged.toStdString());
        EXPECT_TRUE(copied.answered) << "Enter does not answer the box";
    }
    Messages::setPresenter(before);
}

TEST_F(MessageBoxesTest, RolloverLightsOneButtonAndTheBackgroundRestoresAll)
{
    frmMessageBox box;
    box.imgOk->hide();
    box.show();
    moveMouse(box.imgYes, QPoint(3, 3));
    EXPECT_EQ(box.imgYes->picture(), QStringLiteral("btn_yes_r.bmp"));
    EXPECT_EQ(box.imgNo->picture(), QStringLiteral("btn_no.bmp"));
    EXPECT_EQ(box.imgOk->picture(), QStringLiteral("btn_ok.bmp"));
    EXPECT_EQ(box.imgClose->picture(), QStringLiteral("close_normal_popup.bmp"));
    moveMouse(box.imgClose, QPoint(3, 3));
    EXPECT_EQ(box.imgClose->picture(), QStringLiteral("close_rollover_popup.bmp"));
    EXPECT_EQ(box.imgYes->picture(), QStringLiteral("btn_yes.bmp"));
    moveMouse(&box, QPoint(5, 60));
    for (PictureButton* b : { box.imgYes, box.imgOk, box.imgNo, box.imgClose })
        EXPECT_FALSE(b->picture().contains(QStringLiteral("_r"))) << b->objectName().toStdString();
}

TEST_F(MessageBoxesTest, DraggedByItsBackgroundWithTheLeftButtonOnly)
{
    frmMsgYesNoCancel box;
    box.show();
    const QPoint start = box.pos();
    QTest::mousePress(&box, Qt::RightButton, Qt::NoModifier, QPoint(20, 60));
    moveMouse(&box, QPoint(40, 70), Qt::RightButton);
    EXPECT_EQ(box.pos(), start);
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, QPoint(20, 60));
    moveMouse(&box, QPoint(40, 70), Qt::LeftButton);
    EXPECT_EQ(box.pos(), start + QPoint(20, 10));
}

} // namespace
