#include "platform/BusyCursor.h"

#include "platform/Wait.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace BusyCursor {

namespace {

    // The pointer shown, for the commands that asked for it since: the outermost wait among
    // theirs, and the window that awaited the user when the last of them began.
    struct Shown {
        int commandDepth = 0;
        QPointer<QWidget> modalAtStart;
    };
    std::optional<Shown> shown;

    // Ends the busy pointer once the events run outside the waits of the commands that showed
    // it, or once a window that the user must answer opens in one of them.
    void endWhenIdle()
    {
        QWidget* modal = QApplication::activeModalWidget();
        const bool answerAwaited = modal && modal != shown->modalAtStart;
        if (waitDepth() > shown->commandDepth && !answerAwaited) {
            // Looked at again a little later, not at once: a timer due at once would keep the
            // wait's loop from ever sleeping.
            QTimer::singleShot(50, qApp, &endWhenIdle);
            return;
        }
        shown.reset();
        QApplication::restoreOverrideCursor();
    }

} // namespace

void untilIdle()
{
    if (!qApp)
        return;
    if (shown) {
        // Another command while the pointer shows: it stays until this one is done too.
        shown->commandDepth = std::min(shown->commandDepth, waitDepth());
        shown->modalAtStart = QApplication::activeModalWidget();
        return;
    }
    shown = Shown { waitDepth(), QApplication::activeModalWidget() };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTimer::singleShot(0, qApp, &endWhenIdle);
}

} // namespace BusyCursor
