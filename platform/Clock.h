#pragma once

#include <QDateTime>

// The program's one clock. The wall clock says when something is due (a schedule, the time a
// form starts with); the monotonic clock measures intervals and never steps back when the wall
// clock is set. Only tests replace it.
namespace Clock {

QDateTime now(); // the wall clock, local time
qint64 monotonicMs(); // milliseconds on a clock that only runs forward
int minuteMs(); // how long the one-minute tick of a poller lasts: 60000 but in tests

// What a test puts in place of the system's clock.
class Source {
public:
    virtual ~Source() = default;
    virtual QDateTime now() const = 0;
    virtual qint64 monotonicMs() const = 0;
    virtual int minuteMs() const { return 60000; }
};

// Installs `source` (nullptr: the system's clock again) and returns the one it replaces.
Source* setSource(Source* source);

// For a test that starts a whole program as its own process: when the environment variable
// `nowVariable` holds an ISO date and time, the wall clock starts there and runs on, and
// `minuteVariable` may shorten the minute to that many milliseconds. Unset, nothing changes.
void followTestEnvironment(const char* nowVariable, const char* minuteVariable);

} // namespace Clock
