#pragma once

#include "platform/Clock.h"
#include "tests/support/ScopedSeams.h"

#include <ctime>
#include <optional>

// The program's clock while it lives: the wall clock stands at `wall` and the monotonic clock at
// `monotonic` until the test moves them; `advance` moves both, as time does.
class TestClock final : public Clock::Source {
public:
    explicit TestClock(const QDateTime& start)
        : wall(start)
    {
    }

    QDateTime now() const override { return wall; }
    qint64 monotonicMs() const override { return monotonic; }

    void advance(qint64 ms)
    {
        wall = wall.addMSecs(ms);
        monotonic += ms;
    }

    QDateTime wall;
    qint64 monotonic = 1000000;

private:
    Installed<Clock::Source> m_installed { &Clock::setSource, this };
};

// Local time follows the zone `tz` (e.g. "America/New_York") while the guard lives.
class ScopedTimeZone final {
public:
    explicit ScopedTimeZone(const char* tz)
    {
        m_tz.emplace("TZ", tz);
        tzset();
    }
    ~ScopedTimeZone()
    {
        m_tz.reset();
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<ScopedEnvironment> m_tz;
};
