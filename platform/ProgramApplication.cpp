#include "platform/ProgramApplication.h"

#include "platform/Failure.h"

#include <exception>

ProgramApplication::ProgramApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool ProgramApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        reportUnhandledFailure(failureText(failure), receiver);
    } catch (...) {
        reportUnhandledFailure(QStringLiteral("Unknown failure"), receiver);
    }
    return false;
}
