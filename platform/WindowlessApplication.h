#pragma once

#include "platform/ErrorBoundary.h"

#include <QApplication>

// The application object of a program that shows no window: its only widget is its browser's
// window that no screen shows (UnshownWindow). A failure that no handler of the program catches
// ends at the event that caused it (see ErrorBoundary.h).
class WindowlessApplication final : public QApplication {
    Q_OBJECT

public:
    // The offscreen platform, whatever the session names, so the program needs no display and
    // shows nothing; the session's display is removed from its environment and its children's,
    // once the session bus that only the display names is found.
    WindowlessApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
