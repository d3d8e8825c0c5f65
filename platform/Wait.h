#pragma once

#include "platform/Failure.h"

#include <functional>

class QObject;

// How a wait ended. `idle`: `busy()` stopped holding. `stopped`: the guard was destroyed or
// the program is ending (quit() ends every event loop, and every later one at once): the
// caller must not go on with what it waited for, and must not touch what the guard owned.
// A wait that merely ran out of time is neither.
struct WaitEnd {
    bool idle = false;
    bool stopped = false;
    explicit operator bool() const { return idle; }
};

// Handles events while `busy()` holds, for at most `timeoutMs`. Ends early when `guard` (if
// given) is destroyed meanwhile, so a caller whose window closed stops waiting.
WaitEnd waitWhile(const std::function<bool()>& busy, int timeoutMs, const QObject* guard = nullptr);

// How many waits (`waitWhile`) are running now, one inside the other: a command that waits
// keeps the user waiting although the events run meanwhile.
int waitDepth();

// Thrown by a call whose wait was stopped (WaitEnd::stopped) where the call has no result to
// return: whoever catches it stops too.
class WaitStopped final : public Failure {
public:
    WaitStopped()
        : Failure(QStringLiteral("The wait was given up: its window went or the program is ending."))
    {
    }
};
