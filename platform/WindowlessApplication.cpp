#include "platform/WindowlessApplication.h"

namespace {

// Runs before the base's constructor, which picks the platform.
int& offscreenUnlessChosen(int& argc)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    // Wanted by the web engine; it must be set before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return argc;
}

} // namespace

WindowlessApplication::WindowlessApplication(int& argc, char** argv)
    : QApplication(offscreenUnlessChosen(argc), argv)
{
}

bool WindowlessApplication::notify(QObject* receiver, QEvent* event)
{
    return notifyAtErrorBoundary(receiver, [&] { return QApplication::notify(receiver, event); });
}
