#include "platform/ErrorBoundary.h"

#include "platform/ErrorLog.h"
#include "platform/Failure.h"
#include "platform/Messages.h"

#include <QDebug>

#include <exception>

namespace {

void reportFailure(const QString& description, const QString& source)
{
    const QString text = description.isEmpty() ? QStringLiteral("Unknown failure") : description;
    try {
        // Failures of the program's own have no error number.
        ErrorLog::ExceptionHandle(0, text, source);
    } catch (const std::exception& logFailure) {
        qWarning().noquote() << logFailure.what();
    }
    Messages::showOk(text);
}

} // namespace

void reportUnhandledFailure(const QString& description, const QObject* receiver)
{
    const QString source = receiver && !receiver->objectName().isEmpty()
        ? receiver->objectName()
        : QString::fromLatin1(receiver ? receiver->metaObject()->className() : "event");
    reportFailure(description, source);
}

bool notifyAtErrorBoundary(const QObject* receiver, const std::function<bool()>& notify)
{
    try {
        return notify();
    } catch (const std::exception& failure) {
        reportUnhandledFailure(failureText(failure), receiver);
    } catch (...) {
        reportUnhandledFailure(QStringLiteral("Unknown failure"), receiver);
    }
    return false;
}

bool atErrorBoundary(const QString& source, const std::function<void()>& call)
{
    try {
        call();
        return true;
    } catch (const std::exception& failure) {
        reportFailure(failureText(failure), source);
    } catch (...) {
        reportFailure(QString(), source);
    }
    return false;
}
