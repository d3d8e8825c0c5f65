#pragma once

#include <QPoint>

// The X server's own pointer, moved and pressed through its test extension: a click goes to
// whichever X window lies at that point of the screen, as the user's does, not to a widget
// the test names. Needs the xcb platform on a display (the tests run under xvfb-run).
class ScreenPointer final {
public:
    ScreenPointer();
    ~ScreenPointer();
    ScreenPointer(const ScreenPointer&) = delete;
    ScreenPointer& operator=(const ScreenPointer&) = delete;

    bool available() const { return m_display != nullptr; }
    // Left-button clicks at a point of the screen; two make a double click.
    void click(QPoint global, int clicks = 1);

private:
    struct _XDisplay* m_display;
};
