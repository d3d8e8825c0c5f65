/*
 * Serves the program's time as a wall clock, a monotonic millisecond count and a minute length.
 * Each comes from an installed Source when one is set, and from the system otherwise.
 * followTestEnvironment can install a source whose wall clock starts at a moment taken from the
 * environment.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>

#include <atomic>

namespace {

qint64 systemMonotonicMs()
{
    // Started on the first call, so the count is in milliseconds since time was first asked. The
    // local static is initialized once even across threads.
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

// Atomic so each reader sees either null or a whole pointer. The Source is not owned here.
std::atomic<Clock::Source*> installed { nullptr };

// The system's monotonic clock under a wall clock that starts at a given moment, and a
// minute of the given length.
class StartedAt final : public Clock::Source {
public:
    StartedAt(const QDateTime& start, int minuteMs)
        : m_start(start)
        , m_startMs(systemMonotonicMs())
        , m_minuteMs(minuteMs)
    {
    }
    // For example, a clock started at 10:00:00 with a count of 5000 reads 10:00:03 when the count
    // reaches 8000.
    QDateTime now() const override { return m_start.addMSecs(systemMonotonicMs() - m_startMs); }
    qint64 monotonicMs() const override { return systemMonotonicMs(); }
    int minuteMs() const override { return m_minuteMs; }

private:
    QDateTime m_start;
    qint64 m_startMs;
    int m_minuteMs;
};

} // namespace

namespace Clock {

QDateTime now()
{
    const Source* source = installed.load();
    return source ? source->now() : QDateTime::currentDateTime();
}

qint64 monotonicMs()
{
    const Source* source = installed.load();
    return source ? source->monotonicMs() : systemMonotonicMs();
}

int minuteMs()
{
    const Source* source = installed.load();
    return source ? source->minuteMs() : 60000;
}

Source* setSource(Source* source)
{
    // Returns the previous source so a caller can put it back.
    return installed.exchange(source);
}

void followTestEnvironment(const char* nowVariable, const char* minuteVariable)
{
    QDateTime start = QDateTime::fromString(qEnvironmentVariable(nowVariable), Qt::ISODate);
    bool minuteSet = false;
    const int minute = qEnvironmentVariableIntValue(minuteVariable, &minuteSet);
    // A zero or negative minute counts as unset.
    minuteSet = minuteSet && minute > 0;
    if (!start.isValid() && !minuteSet)
        return;
    // When only the minute is given, the wall clock starts at the real current time.
    if (!start.isValid())
        start = QDateTime::currentDateTime();
    // Kept for the rest of the program's life.
    static StartedAt source(start, minuteSet ? minute : 60000);
    // The static is built only on the first call, so a later call installs the same source with
    // its first values.
    setSource(&source);
}

} // namespace Clock
