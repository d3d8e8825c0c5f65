#include "platform/BusyCursor.h"
#include "platform/Wait.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

namespace {

bool busy()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// Whether the busy pointer shows at each of 15 rounds of a command's wait.
QList<bool> busyThroughAWait()
{
    QList<bool> busyInWait;
    waitWhile(
        [&busyInWait] {
            busyInWait.append(busy());
            return busyInWait.size() < 15;
        },
        10000);
    return busyInWait;
}

// Runs the events as the program's own loop does, outside any wait, until the busy pointer
// goes (or a good many events later); whether it went is for the caller to say.
void waitUntilItGoes()
{
    for (int round = 0; round < 1000 && QApplication::overrideCursor(); ++round)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A command that waits on the way (a keyring's answer, a page) runs the events meanwhile, and
// the user keeps waiting: the pointer stays busy through the wait, and goes once the events run
// outside it.
TEST(BusyCursor, StaysThroughTheCommandsWaitsAndGoesOnceTheEventsRunOutsideThem)
{
    BusyCursor::untilIdle();
    BusyCursor::untilIdle(); // a second call changes nothing
    EXPECT_EQ(busyThroughAWait(), QList<bool>(15, true));
    waitUntilItGoes();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A command that begins while the pointer of one that began in a wait still shows (the events
// did not run since) keeps it through its own wait.
TEST(BusyCursor, ACommandThatBeginsWhileItShowsKeepsItThroughItsOwnWait)
{
    waitWhile(
        [] {
            if (waitDepth() == 0)
                return true; // the wait has yet to begin
            BusyCursor::untilIdle(); // a command in the wait
            return false;
        },
        10000);
    ASSERT_TRUE(busy());
    BusyCursor::untilIdle(); // the next command, outside any wait
    EXPECT_EQ(busyThroughAWait(), QList<bool>(15, true));
    waitUntilItGoes();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A window that waits for the user's answer ends the busy pointer, in a wait or not.
TEST(BusyCursor, GoesWhenAWindowOpensThatAwaitsTheUser)
{
    for (const bool inWait : { false, true }) {
        SCOPED_TRACE(inWait ? "in a wait" : "at once");
        BusyCursor::untilIdle();
        QDialog question;
        question.setModal(true);
        bool goneWhileAsked = false;
        const auto ask = [&] {
            question.show();
            goneWhileAsked = QApplication::overrideCursor() == nullptr;
            return !goneWhileAsked;
        };
        if (inWait)
            waitWhile(ask, 10000);
        else {
            question.show();
            waitUntilItGoes();
            goneWhileAsked = question.isVisible() && QApplication::overrideCursor() == nullptr;
        }
        EXPECT_TRUE(goneWhileAsked);
        question.hide();
        waitUntilItGoes();
    }
}

} // namespace
