#include "platform/WindowlessApplication.h"

namespace {

// Runs before the base's constructor, which picks the platform. Always the offscreen one,
// whatever the session names: on a platform with a display, the browser's window would show.
int& offscreen(int& argc)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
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
