#include "platform/Wait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

bool waitWhile(const std::function<bool()>& busy, int timeoutMs, const QObject* guard)
{
    const bool guarded = guard != nullptr;
    const QPointer<const QObject> watched(guard);
    const auto guardGone = [&] { return guarded && watched.isNull(); };
    if (!busy())
        return true;
    if (guardGone())
        return false;

    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(10);
    bool done = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (guardGone() || clock.elapsed() >= timeoutMs) {
            loop.quit();
        } else if (!busy()) {
            done = true;
            loop.quit();
        }
    });
    if (guarded)
        QObject::connect(guard, &QObject::destroyed, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return done;
}
