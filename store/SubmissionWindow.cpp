/*
 * Keeps a stack of registered windows for each window kind: a registration pushes its window, its
 * destruction removes that window's newest entry, and the last entry is the current window.
 * submissionWindow and scheduleWindow return the current window, or throw std::logic_error when
 * none is registered. The two kinds are instantiated here explicitly, so other files can use these
 * template members.
 */
#include "store/SubmissionWindow.h"

#include <QList>

#include <stdexcept>

namespace {

// One stack of registered windows per kind, newest last.
template <class Window> QList<Window*>& registered()
{
    // One list per Window type, created on first use.
    static QList<Window*> windows;
    return windows;
}

template <class Window> Window& currentOrFail(const char* missing)
{
    Window* window = WindowRegistration<Window>::current();
    if (!window)
        throw std::logic_error(missing);
    return *window;
}

} // namespace

template <class Window>
WindowRegistration<Window>::WindowRegistration(Window& window)
    : m_window(&window)
{
    registered<Window>().append(m_window);
}

template <class Window> WindowRegistration<Window>::~WindowRegistration()
{
    QList<Window*>& windows = registered<Window>();
    // The newest entry of this window is this registration's (a window may register twice).
    const qsizetype at = windows.lastIndexOf(m_window);
    if (at >= 0)
        windows.removeAt(at);
}

template <class Window> Window* WindowRegistration<Window>::current()
{
    const QList<Window*>& windows = registered<Window>();
    return windows.isEmpty() ? nullptr : windows.last();
}

template class WindowRegistration<SubmissionWindow>;
template class WindowRegistration<ScheduleWindow>;

SubmissionWindow& submissionWindow()
{
    return currentOrFail<SubmissionWindow>("no submission window is loaded");
}

ScheduleWindow& scheduleWindow()
{
    return currentOrFail<ScheduleWindow>("no schedule window is loaded");
}
