/*
 * Drives the look-and-feel widgets with synthetic mouse and key events and checks what they do, or
 * compares their drawn pixels with what stock Qt widgets draw. Every mouse event goes through
 * send, and each drag or key scenario is a table row run in a loop. Each drag row gets a fresh
 * window, so no position carries over between rows. The keyboard test must get the window active
 * before Tab can move focus. The colour and scroll-bar tests render widgets with grab and compare
 * pixels, either within a tolerance or exactly.
 */
#include "platform/CachedScrollBar.h"
#include "platform/PictureButton.h"
#include "platform/PopupDialog.h"
#include "platform/ProgressBarColors.h"
#include "platform/Twips.h"
#include "platform/WindowBackground.h"

#include <QApplication>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fills in the global position by mapping the local one through the widget, so a handler that
// reads either sees the same point. sendEvent delivers the event at once, so results can be
// checked as soon as the call returns.
void send(QWidget* widget, QEvent::Type type, QPoint position, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, position, widget->mapToGlobal(position), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// pressed is the button that starts the press and held is the set of buttons down during the move;
// moves says whether the window is expected to follow.
struct DragCase {
    const char* name;
    Qt::MouseButton pressed;
    Qt::MouseButtons held;
    int pressY; // pixels from the surface's top
    int moveY;
    bool moves;
};

TEST(WindowBackground, DragsWithTheLeftButtonAloneWithinTheLimit)
{
    const int limit = 480; // twips, the main window's top strip
    // The limit is converted to pixels so the last two rows sit exactly on the boundary and one
    // pixel past it.
    const int limitPixels = Twips::toPixels(limit);
    const std::vector<DragCase> cases {
        { "left button", Qt::LeftButton, Qt::LeftButton, 5, 10, true },
        { "right button", Qt::RightButton, Qt::RightButton, 5, 10, false },
        { "both buttons", Qt::LeftButton, Qt::LeftButton | Qt::RightButton, 5, 10, false },
        { "at the limit", Qt::LeftButton, Qt::LeftButton, 5, limitPixels, true },
        { "below the limit", Qt::LeftButton, Qt::LeftButton, 5, limitPixels + 1, false },
    };
    for (const DragCase& c : cases) {
        // A new window placed at (100, 100) for every row keeps the expected start position fixed.
        QWidget window;
        window.resize(300, 200);
        window.move(100, 100);
        window.show();
        WindowBackground background(&window);
        background.dragWindow(&window, limit);
        // The spy is made after dragWindow and before any event, so it counts only the one move
        // sent below.
        QSignalSpy moved(&background, &WindowBackground::mouseMoved);
        send(&window, QEvent::MouseButtonPress, QPoint(10, c.pressY), c.pressed, c.pressed);
        send(&window, QEvent::MouseMove, QPoint(30, c.moveY), Qt::NoButton, c.held);
        // The window follows the pointer's offset from the press. For the left-button row the
        // offset is (30 - 10, 10 - 5), which lands the window at (120, 105); rows that must not
        // drag stay at (100, 100).
        const QPoint expected = c.moves ? QPoint(120, 100 + c.moveY - c.pressY) : QPoint(100, 100);
        EXPECT_EQ(window.pos(), expected) << c.name;
        // mouseMoved fires once per move even when the press does not qualify for dragging.
        EXPECT_EQ(moved.count(), 1) << c.name << ": every move over the background is reported";
    }
}

// Without dragWindow, a left-button drag leaves the widget where it was but is still reported
// once.
TEST(WindowBackground, WithoutAWindowOnlyReportsMoves)
{
    QWidget strip;
    strip.show();
    const QPoint start = strip.pos();
    WindowBackground background(&strip);
    QSignalSpy moved(&background, &WindowBackground::mouseMoved);
    send(&strip, QEvent::MouseButtonPress, QPoint(1, 1), Qt::LeftButton, Qt::LeftButton);
    send(&strip, QEvent::MouseMove, QPoint(20, 5), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(strip.pos(), start);
    EXPECT_EQ(moved.count(), 1);
}

TEST(PictureButton, TabReachesItSpaceAndEnterClickItAndItsTooltipNamesIt)
{
    QWidget window;
    auto* before = new QWidget(&window);
    before->setFocusPolicy(Qt::StrongFocus);
    // Created after before, so by default it comes next in the tab order and a single Tab reaches
    // it.
    auto* button = new PictureButton(&window);
    button->setToolTip(QStringLiteral("Update Database"));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Update Database"));
    button->setToolTip(QStringLiteral("Home"));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Home")) << "the name follows the tooltip";
    // TabFocus, not StrongFocus: the button can take focus from the keyboard but not from a click.
    EXPECT_EQ(button->focusPolicy(), Qt::TabFocus) << "a mouse click leaves the focus where it is";

    window.show();
    window.activateWindow();
    // Tab only moves focus inside an active window, so the rest of the test would mean nothing if
    // activation failed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(button->hasFocus());

    // Each row gives a key, the enabled state and the expected number of clicked signals; a letter
    // key and a disabled button give none.
    const struct {
        Qt::Key key;
        bool enabled;
        int clicks;
    } cases[] = {
        { Qt::Key_Space, true, 1 },
        { Qt::Key_Return, true, 1 },
        { Qt::Key_Enter, true, 1 },
        { Qt::Key_A, true, 0 },
        { Qt::Key_Space, false, 0 },
    };
    for (const auto& c : cases) {
        button->setEnabled(c.enabled);
        // A fresh spy for each row keeps counts from earlier rows out of the check.
        QSignalSpy clicked(button, &PictureButton::clicked);
        QTest::keyClick(button, c.key);
        EXPECT_EQ(clicked.count(), c.clicks) << c.key << " enabled " << c.enabled;
    }
}

TEST(PopupDialog, IsBorderlessOutOfTheTaskBarAndTitledForThePopUps)
{
    PopupDialog popup;
    EXPECT_EQ(popup.windowTitle(), QStringLiteral("Velloric  "));
    EXPECT_TRUE(popup.windowFlags() & Qt::FramelessWindowHint);
    // The mask strips hint flags such as FramelessWindowHint, leaving only the window type to
    // compare with Qt::Tool.
    EXPECT_EQ(popup.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
}

// Sum of the absolute channel differences, ignoring alpha; for example (246, 173, 94) against
// (240, 170, 100) gives 6 + 3 + 6 = 15.
int distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

TEST(ProgressBarColors, BarAndBackgroundAreDrawnInTheirColours)
{
    const QColor bar(246, 173, 94);
    const QColor back(255, 255, 255);
    QProgressBar progress;
    progress.setTextVisible(false);
    progress.resize(200, 20);
    progress.setValue(50);
    SetProgressBarColor(&progress, bar);
    SetProgressBackColor(&progress, back);
    // Setting the background after the bar colour must not overwrite the Highlight role.
    EXPECT_EQ(progress.palette().color(QPalette::Highlight), bar) << "the second call keeps the first colour";

    const QImage image = progress.grab().toImage();
    // With the default range of 0 to 100 and a value of 50, x = 40 lies in the filled half of the
    // 200-pixel bar and x = 160 in the empty half. The tolerances allow for the style's shading.
    const QColor filled = image.pixelColor(40, 10);
    const QColor empty = image.pixelColor(160, 10);
    EXPECT_LT(distance(filled, bar), 60) << filled.name().toStdString();
    EXPECT_LT(distance(empty, back), 30) << empty.name().toStdString();
}

struct ScrollBarCase {
    const char* name;
    Qt::Orientation orientation;
    QSize size;
    int maximum;
    int value;
    bool enabled;
    // An invalid colour leaves the palette as it is.
    QColor groove; // invalid: the style's
};

// Drawn afresh or copied from its kept picture, the bar shows what a QScrollBar of the same
// state shows, pixel for pixel.
TEST(CachedScrollBar, LooksAsAQScrollBarDoes)
{
    const std::vector<ScrollBarCase> cases {
        { "tall, white groove (the auto-submit list)", Qt::Vertical, QSize(17, 329), 17, 0, true, Qt::white },
        { "tall, at its end", Qt::Vertical, QSize(17, 329), 17, 17, true, {} },
        { "tall, further up", Qt::Vertical, QSize(17, 329), 17, 8, true, {} },
        { "short", Qt::Vertical, QSize(17, 50), 5, 2, true, {} },
        { "disabled", Qt::Vertical, QSize(17, 329), 17, 4, false, {} },
        { "horizontal", Qt::Horizontal, QSize(400, 17), 30, 12, true, {} },
    };
    for (const ScrollBarCase& c : cases) {
        QScrollBar plain(c.orientation);
        CachedScrollBar cached(c.orientation);
        // Both bars get the same setup through a QScrollBar pointer, so only the drawing class
        // differs between them.
        for (QScrollBar* bar : { &plain, static_cast<QScrollBar*>(&cached) }) {
            bar->resize(c.size);
            bar->setRange(0, c.maximum);
            bar->setValue(c.value);
            bar->setEnabled(c.enabled);
            if (c.groove.isValid()) {
                QPalette palette = bar->palette();
                palette.setColor(QPalette::Window, c.groove);
                bar->setPalette(palette);
            }
        }
        EXPECT_EQ(cached.grab().toImage(), plain.grab().toImage()) << c.name;
        // The second grab repaints from whatever the cached bar kept the first time, so it checks
        // the copied picture rather than a fresh drawing.
        EXPECT_EQ(cached.grab().toImage(), plain.grab().toImage()) << c.name << ", drawn again";
    }
}

} // namespace
