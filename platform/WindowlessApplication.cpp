#include "platform/WindowlessApplication.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The machine's id as libdbus reads it, from its own file first.
QByteArray machineId()
{
    for (const char* path : { "/var/lib/dbus/machine-id", "/etc/machine-id" }) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray id = file.readAll().trimmed();
            if (!id.isEmpty())
                return id;
        }
    }
    return {};
}

// The user's bus, which libdbus takes before asking the display: a socket of this user's in the
// runtime folder.
bool userBusExists()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat found { };
    return !runtime.isEmpty() && ::lstat((runtime + "/bus").constData(), &found) == 0 && found.st_uid == ::getuid()
        && S_ISSOCK(found.st_mode);
}

// What the program that `arguments` name writes until it ends; nothing unless it ends well.
QByteArray answerOf(char** arguments)
{
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    pid_t child = 0;
    const bool started = ::posix_spawnp(&child, arguments[0], &actions, nullptr, arguments, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    QFile pipe;
    pipe.open(output[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    if (!started)
        return {};
    const QByteArray answer = pipe.readAll();
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return {};
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? answer : QByteArray();
}

// Where the session bus is known only through the display (X11 autolaunch), libdbus asks
// `dbus-launch` for it, which reads the bus the session published on the display, or starts one
// there when none is. Asked the same way once, while the display is still known, the bus then
// serves this program and its children, which never see the display.
void keepTheSessionBusOfTheDisplay()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || userBusExists()
        || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    QByteArray id = machineId();
    if (id.isEmpty())
        return;
    char program[] = "dbus-launch";
    char autolaunch[] = "--autolaunch";
    char binarySyntax[] = "--binary-syntax";
    char closeStderr[] = "--close-stderr";
    char* arguments[] = { program, autolaunch, id.data(), binarySyntax, closeStderr, nullptr };
    // The address ends at the first zero byte; the bus's process and window follow it.
    const QByteArray address = answerOf(arguments).split('\0').value(0);
    if (!address.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
}

// Runs before the base's constructor, which picks the platform. Always the offscreen one,
// whatever the session names: on a platform with a display, the browser's window would show.
// Nor may the program or its children (each directory's run, the web engine's processes)
// reach the session's display: the offscreen platform and the engine would open the X display
// that DISPLAY names, and when it ends at log-off, Xlib ends the process in the middle of a
// run. The children inherit the environment, so they are cut off with it.
int& offscreen(int& argc)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    keepTheSessionBusOfTheDisplay();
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
