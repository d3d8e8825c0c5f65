#include "platform/BusyCursor.h"

#include "platform/Wait.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace BusyCursor {

namespace {

    bool shown = false;

    // Ends the busy pointer once the events run outside the waits of the command that showed it,
    // or once a window that the user must answer opens in one of them.
    void endWhenIdle(int commandDepth, const QPointer<QWidget>& modalAtStart)
    {
        QWidget* modal = QApplication::activeModalWidget();
        const bool answerAwaited = modal && modal != modalAtStart;
        if (waitDepth() > commandDepth && !answerAwaited) {
            // Looked at again a little later, not at once: a timer due at once would keep the
            // wait's loop from ever sleeping.
            QTimer::singleShot(50, qApp, [commandDepth, modalAtStart] { endWhenIdle(commandDepth, modalAtStart); });
            return;
        }
        shown = false;
        QApplication::restoreOverrideCursor();
    }

} // namespace

void untilIdle()
{
    if (shown || !qApp)
        return;
    shown = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int commandDepth = waitDepth();
    const QPointer<QWidget> modalAtStart = QApplication::activeModalWidget();
    QTimer::singleShot(0, qApp, [commandDepth, modalAtStart] { endWhenIdle(commandDepth, modalAtStart); });
}

} // namespace BusyCursor
