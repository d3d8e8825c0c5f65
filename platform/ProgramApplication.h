#pragma once

#include <QApplication>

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
