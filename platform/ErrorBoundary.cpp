/*
 * Ends failures that nothing caught: each is written to the error log under a source name and
 * shown in a message box, unless the failure says it was logged already, and the call returns
 * false so the program goes on.
 */
#include "platform/ErrorBoundary.h"

#include "platform/ErrorLog.h"
#include "platform/Failure.h"
#include "platform/Messages.h"

#include <QDebug>

#include <exception>

namespace {

// `told`: the failure is in the error log and was shown where it arose; nothing more is said.
void reportFailure(const QString& description, const QString& source, bool told = false)
{
    // An already logged failure is neither logged again nor shown.
    if (told)
        return;
    const QString text = description.isEmpty() ? QStringLiteral("Unknown failure") : description;
    // A failing log write is only warned about, so the message box still appears.
    try {
        // Failures of the program's own have no error number.
        ErrorLog::ExceptionHandle(0, text, source);
    } catch (const std::exception& logFailure) {
        qWarning().noquote() << logFailure.what();
    }
    Messages::showOk(text);
}

QString sourceOf(const QObject* receiver)
{
    // A named receiver gives its object name, an unnamed one its class name, and a null receiver
    // "event".
    return receiver && !receiver->objectName().isEmpty()
        ? receiver->objectName()
        : QString::fromLatin1(receiver ? receiver->metaObject()->className() : "event");
}

} // namespace

void reportUnhandledFailure(const QString& description, const QObject* receiver)
{
    reportFailure(description, sourceOf(receiver));
}

bool notifyAtErrorBoundary(const QObject* receiver, const std::function<bool()>& notify)
{
    try {
        return notify();
    } catch (const std::exception& failure) {
        reportFailure(failureText(failure), sourceOf(receiver), alreadyLogged(failure));
    } catch (...) {
        reportUnhandledFailure(QStringLiteral("Unknown failure"), receiver);
    }
    // Reached only after a failure: the event counts as not handled.
    return false;
}

bool atErrorBoundary(const QString& source, const std::function<void()>& call)
{
    try {
        call();
        return true;
    } catch (const std::exception& failure) {
        reportFailure(failureText(failure), source, alreadyLogged(failure));
    } catch (...) {
        // The empty description is shown as "Unknown failure".
        reportFailure(QString(), source);
    }
    return false;
}
