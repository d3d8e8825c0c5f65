#include "platform/BusyCursor.h"

#include <QApplication>
#include <QTimer>

namespace BusyCursor {

void untilIdle()
{
    static bool shown = false;
    if (shown || !qApp)
        return;
    shown = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTimer::singleShot(0, qApp, [] {
        shown = false;
        QApplication::restoreOverrideCursor();
    });
}

} // namespace BusyCursor
