/*
 * Routes each event delivery through notifyAtErrorBoundary, passing QApplication's own notify as
 * the callback.
 */
#include "platform/ProgramApplication.h"

ProgramApplication::ProgramApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool ProgramApplication::notify(QObject* receiver, QEvent* event)
{
    return notifyAtErrorBoundary(receiver, [&] { return QApplication::notify(receiver, event); });
}
