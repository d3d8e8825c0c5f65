#include "platform/WindowlessApplication.h"

namespace {

// Runs before the base's constructor, which picks the platform. Always the offscreen one,
// whatever the session names: on a platform with a display, the browser's window would show.
// Nor may the program or its children (each directory's run, the web engine's processes)
// reach the session's display: the offscreen platform and the engine would open the X display
// that DISPLAY names, and when it ends at log-off, Xlib ends the process in the middle of a
// run. The children inherit the environment, so they are cut off with it.
int& offscreen(int& argc)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    for (const char* display : { "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET" })
        qunsetenv(display);
    // Wanted by the web engine; it must be set before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return argc;
}

} // namespace

WindowlessApplication::WindowlessApplication(int& argc, char** argv)
    : QApplication(offscreen(argc), argv)
{
}

bool WindowlessApplication::notify(QObject* receiver, QEvent* event)
{
    return notifyAtErrorBoundary(receiver, [&] { return QApplication::notify(receiver, event); });
}
