#include "platform/Termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace Termination {

namespace {

    volatile std::sig_atomic_t endRequested = 0;
    int wakeUp[2] = { -1, -1 }; // the handler writes, the event loop reads
    int workUnderWay = 0;
    bool workStops = false;

    void onSignal(int)
    {
        endRequested = 1;
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeUp[1], &byte, 1);
    }

    void quitWhenIdle()
    {
        char bytes[16];
        while (::read(wakeUp[0], bytes, sizeof bytes) > 0) { }
        // exit(), unlike quit(), also ends the loops of a program that runs no main loop of its
        // own, the waits' too, and every later one at once.
        if (workStops)
            QCoreApplication::exit(0);
        else if (workUnderWay == 0)
            QCoreApplication::quit();
    }

} // namespace

void install()
{
    if (wakeUp[0] >= 0 || ::pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(wakeUp[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { quitWhenIdle(); });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : { SIGTERM, SIGHUP, SIGINT })
        sigaction(signal, &action, nullptr);
}

bool requested()
{
    return endRequested != 0;
}

void stopWorkOnRequest()
{
    workStops = true;
}

Work::Work()
{
    ++workUnderWay;
}

Work::~Work()
{
    // Queued, so the quit comes from the main loop and ends no wait of a caller still unwinding.
    if (--workUnderWay == 0 && requested() && QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace Termination
