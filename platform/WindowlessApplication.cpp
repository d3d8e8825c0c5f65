#include "platform/WindowlessApplication.h"

#include "platform/OutsideText.h"
#include "platform/SecretStore.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// The longest the display may take to answer the connection: one that accepts it and never
// answers (a stopped server, a dead forwarding) must not keep the schedules from running.
constexpr int displayAnswerMs = 3000;
// The longest, from the start, that a display that answered may take to tell its session bus:
// as long as a user would wait for a desktop that is busy, at log-on say.
constexpr int busToldMs = 30000;

// What the child that asks the display writes first once the display answered the connection.
constexpr char answeredMark = '+';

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

// The X selection whose owner publishes the session bus of this user on this machine, as D-Bus
// names it; empty when the user or the machine has no name.
QByteArray busSelection()
{
    const passwd* user = ::getpwuid(::getuid());
    const QByteArray machine = machineId();
    if (!user || machine.isEmpty())
        return {};
    return "_DBUS_SESSION_BUS_SELECTION_" + QByteArray(user->pw_name) + '_' + machine;
}

// A reply of the display, which the caller frees.
template <typename Reply> std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply)
{
    return { reply, &std::free };
}

// The display's atom of `name`; none when no client ever named it, so nothing is made there.
xcb_atom_t existingAtom(xcb_connection_t* display, const QByteArray& name)
{
    const xcb_intern_atom_cookie_t asked = xcb_intern_atom(display, 1, uint16_t(name.size()), name.constData());
    const auto reply = owned(xcb_intern_atom_reply(display, asked, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The address on the window that owns `selection`; empty when no window owns it. Only reads.
QByteArray publishedAddress(xcb_connection_t* display, const QByteArray& selection)
{
    const xcb_atom_t selectionAtom = existingAtom(display, selection);
    const xcb_atom_t addressAtom = existingAtom(display, "_DBUS_SESSION_BUS_ADDRESS");
    if (selectionAtom == XCB_ATOM_NONE || addressAtom == XCB_ATOM_NONE)
        return {};
    const auto owner
        = owned(xcb_get_selection_owner_reply(display, xcb_get_selection_owner(display, selectionAtom), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return {};
    const xcb_get_property_cookie_t asked
        = xcb_get_property(display, 0, owner->owner, addressAtom, XCB_ATOM_STRING, 0, 1024);
    const auto address = owned(xcb_get_property_reply(display, asked, nullptr));
    if (!address || address->format != 8)
        return {};
    const auto* text = static_cast<const char*>(xcb_get_property_value(address.get()));
    return QByteArray(text, xcb_get_property_value_length(address.get()));
}

// Writes all of `text` to `output`, or ends the child that asks the display.
void writeOrEnd(int output, const QByteArray& text)
{
    for (qsizetype written = 0; written < text.size();) {
        const ssize_t part = ::write(output, text.constData() + written, size_t(text.size() - written));
        if (part < 0 && errno != EINTR)
            ::_exit(1);
        if (part > 0)
            written += part;
    }
}

// In a child of `parent`, which ends it once the answer is late: asks the display that DISPLAY
// names, and writes to `output` the mark that it answered the connection as soon as it did, then
// the address it publishes. Ends with its parent, however that ends.
[[noreturn]] void tellPublishedAddress(pid_t parent, int output, const QByteArray& selection)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(1);
    xcb_connection_t* display = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(display))
        ::_exit(1);
    writeOrEnd(output, QByteArray(1, answeredMark));
    writeOrEnd(output, publishedAddress(display, selection));
    xcb_disconnect(display);
    ::_exit(0);
}

// What the child that asked the display wrote, as far as it got in time.
struct Told {
    QByteArray text;
    bool whole = false; // the child closed its end
};

// What `input` gives until its writer closes it: the display's answer to the connection is
// waited for at most `displayAnswerMs`, the rest until `busToldMs` after the start.
Told readWithinTheLimits(int input)
{
    using namespace std::chrono;
    const auto start = steady_clock::now();
    Told told;
    for (;;) {
        const auto deadline = start + milliseconds(told.text.isEmpty() ? displayAnswerMs : busToldMs);
        const qint64 left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        pollfd waiting { input, POLLIN, 0 };
        const int ready = ::poll(&waiting, 1, int(std::max<qint64>(left, 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return told;
        char part[512];
        const ssize_t got = ::read(input, part, sizeof part);
        if (got < 0 && errno != EINTR)
            return told;
        if (got == 0) {
            told.whole = true;
            return told;
        }
        if (got > 0)
            told.text.append(part, got);
    }
}

// The session bus that the display publishes, as D-Bus's X11 autolaunch finds it.
struct PublishedBus {
    QByteArray address; // empty when the display publishes none, or did not tell it
    QString unknownWhy; // why it is not known when the display did not tell it; "" when it did
};

// Why the bus is unknown after `told` from the display named `display`.
QString unknownWhy(const QString& display, const Told& told)
{
    const QString named
        = QStringLiteral("the session bus is named only by the display \"%1\", which ").arg(outsideText(display));
    if (told.text.isEmpty())
        return named
            + (told.whole ? QStringLiteral("could not be reached")
                          : QStringLiteral("did not answer within %1 seconds").arg(displayAnswerMs / 1000));
    return named + QStringLiteral("did not tell it within %1 seconds").arg(busToldMs / 1000);
}

// Asked in a child, since a connection to a display that never answers cannot be given up
// otherwise; the child ends here in any case.
PublishedBus busPublishedOnTheDisplay()
{
    const QByteArray selection = busSelection();
    int channel[2];
    if (selection.isEmpty() || ::pipe2(channel, O_CLOEXEC) != 0)
        return {};
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        tellPublishedAddress(parent, channel[1], selection);
    }
    ::close(channel[1]);
    const Told told = child > 0 ? readWithinTheLimits(channel[0]) : Told();
    ::close(channel[0]);
    if (child < 0)
        return {};
    ::kill(child, SIGKILL); // already ended, unless the display kept it waiting
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (told.whole && told.text.startsWith(answeredMark))
        return { WIFEXITED(status) && WEXITSTATUS(status) == 0 ? told.text.mid(1) : QByteArray(), {} };
    return { {}, unknownWhy(qEnvironmentVariable("DISPLAY"), told) };
}

// Where the session bus is known only through the display, libdbus would read it there, or start
// one there when none is published. Read once here, while the display is still known, the bus
// then serves this program and its children, which never see the display. None is started: a
// bus started for the display would hold none of the user's logins. A display that did not tell
// it leaves the keyring out of reach for the whole run, which the reports then say.
void keepTheSessionBusOfTheDisplay()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || userBusExists()
        || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    const PublishedBus bus = busPublishedOnTheDisplay();
    if (!bus.address.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address);
    if (!bus.unknownWhy.isEmpty())
        SecretStore::setSessionBusUnknown(bus.unknownWhy);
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
