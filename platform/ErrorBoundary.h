#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Where a failure that nothing in the program catches ends: it is written to the error log
// and shown in the program's message box, and the program goes on. Widget-free, so the logic
// that both programs share can put its own entry points behind it.

// What the application does with such a failure; `receiver` names the source in the log.
void reportUnhandledFailure(const QString& description, const QObject* receiver);

// Runs `call` where no event handler is above it (a page script's call into the program, a
// script's result callback, a window's handler that a signal runs): a failure is reported as
// above under `source`, and the program goes on. Returns whether `call` succeeded.
bool atErrorBoundary(const QString& source, const std::function<void()>& call);

// The application object's dispatch of one event to `receiver`: a failure it throws is
// reported as above, and the event counts as not handled.
bool notifyAtErrorBoundary(const QObject* receiver, const std::function<bool()>& notify);
