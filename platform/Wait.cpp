/*
 * Runs a nested event loop that polls busy() every 10 ms until it stops holding, time runs out,
 * the guard goes or the loop is quit from outside, and counts nested waits.
 */
#include "platform/Wait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace {

int depth = 0;

} // namespace

int waitDepth()
{
    return depth;
}

WaitEnd waitWhile(const std::function<bool()>& busy, int timeoutMs, const QObject* guard)
{
    // Kept apart because a QPointer to no guard reads as null, which must not mean destroyed.
    const bool guarded = guard != nullptr;
    const QPointer<const QObject> watched(guard);
    const auto guardGone = [&] { return guarded && watched.isNull(); };
    if (!busy())
        return { true, false };
    if (guardGone())
        return { false, true };

    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(10);
    bool idle = false;
    bool timedOut = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (guardGone()) {
            loop.quit();
        } else if (!busy()) {
            idle = true;
            loop.quit();
        } else if (clock.elapsed() >= timeoutMs) {
            timedOut = true;
            loop.quit();
        }
    });
    if (guarded)
        QObject::connect(guard, &QObject::destroyed, &loop, &QEventLoop::quit);
    poll.start();
    {
        struct Inside {
            Inside() { ++depth; }
            ~Inside() { --depth; }
        } inside;
        loop.exec();
    }
    // A loop that ended for neither reason of its own was ended from outside: the program quits.
    return { idle, guardGone() || (!idle && !timedOut) };
}
