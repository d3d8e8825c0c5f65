#pragma once

#include "platform/ErrorBoundary.h"

#include <QApplication>

// The application object of both programs. A failure that no handler of the program catches
// ends at the event that caused it (see ErrorBoundary.h).
class ProgramApplication final : public QApplication {
    Q_OBJECT

public:
    ProgramApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
