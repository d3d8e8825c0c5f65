#include "ScreenPointer.h"

// The X headers come last: their macros (None, Bool, Status) clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

ScreenPointer::ScreenPointer()
    : m_display(XOpenDisplay(nullptr))
{
}

ScreenPointer::~ScreenPointer()
{
    if (m_display)
        XCloseDisplay(m_display);
}

void ScreenPointer::click(QPoint global, int clicks)
{
    XTestFakeMotionEvent(m_display, -1, global.x(), global.y(), CurrentTime);
    for (int i = 0; i < clicks; ++i) {
        XTestFakeButtonEvent(m_display, Button1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, Button1, False, CurrentTime);
    }
    XFlush(m_display);
}
