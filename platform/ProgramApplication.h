#pragma once

#include <QApplication>

#include <functional>

// The application object of both programs. A failure that no handler of the program catches
// ends at the event that caused it: it is written to the error log and shown in the program's
// message box, and the program goes on.
class ProgramApplication final : public QApplication {
    Q_OBJECT

public:
    ProgramApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// What the application does with such a failure; `receiver` names the source in the log.
void reportUnhandledFailure(const QString& description, const QObject* receiver);

// Runs `call` where no event handler is above it (a page script's call into the program, a
// script's result callback): a failure is reported as above, and the program goes on.
void atErrorBoundary(const QString& source, const std::function<void()>& call);
