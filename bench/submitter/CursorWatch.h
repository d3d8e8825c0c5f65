#pragma once

#include <QSet>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// The X server's cursor where its pointer is, watched on a connection and a thread of their own
// (the program's thread is the one that keeps the user waiting, so it cannot look): which
// cursor showed when during a wait. Needs an X display (the xcb platform under xvfb-run).
class CursorWatch final {
public:
    CursorWatch();
    ~CursorWatch();
    CursorWatch(const CursorWatch&) = delete;
    CursorWatch& operator=(const CursorWatch&) = delete;

    bool available() const { return m_display != nullptr; }

    // Moves the pointer to a point of the screen, where the cursor is watched.
    void moveTo(int x, int y);

    // The cursor the pointer shows now (a number for its picture), once the server has handled what it
    // was sent so far.
    unsigned long shown();

    // Samples the cursor every millisecond or two until `stop()`.
    void start();
    // Stops sampling: the longest stretch of the first `waitMs` milliseconds after `start()`
    // during which no picture of the busy cursor (`busy`: it may be animated) showed (the whole
    // wait when it never showed).
    qint64 stop(const QSet<unsigned long>& busy, qint64 waitMs);

private:
    struct Sample {
        qint64 ms;
        unsigned long cursor;
    };

    struct _XDisplay* m_display;
    std::thread m_sampler;
    std::atomic<bool> m_sampling { false };
    std::mutex m_mutex;
    std::vector<Sample> m_samples;
};
