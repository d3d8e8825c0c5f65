/*
 * Drives a SchedulerPass from two Qt timers. The repeating minute timer calls tick, and the
 * single-shot precise timer calls pass. Each call runs with both timers stopped, then arms the due
 * timer from nextDue, then restarts the minute timer.
 */
#include "runner/frmAutoSubmit.h"

#include "platform/Clock.h"

#include <algorithm>
#include <limits>

namespace Runner {

frmAutoSubmit::frmAutoSubmit(SchedulerPass::RunSchedule runSchedule, QObject* parent)
    : QObject(parent)
    , m_pass(std::move(runSchedule))
{
    Timer1.setInterval(Clock::minuteMs());
    connect(&Timer1, &QTimer::timeout, this, &frmAutoSubmit::Timer1_Timer);
    DueTimer.setSingleShot(true);
    DueTimer.setTimerType(Qt::PreciseTimer);
    connect(&DueTimer, &QTimer::timeout, this, &frmAutoSubmit::DueTimer_Timer);
}

void frmAutoSubmit::Form_Load()
{
    Timer1.start();
}

void frmAutoSubmit::Timer1_Timer()
{
    withTimersOff([this] { m_pass.tick(); });
}

void frmAutoSubmit::DueTimer_Timer()
{
    withTimersOff([this] { m_pass.pass(); });
}

template <typename Pass> void frmAutoSubmit::withTimersOff(Pass pass)
{
    Timer1.stop();
    DueTimer.stop();
    pass();
    armDueTimer();
    Timer1.start();
}

void frmAutoSubmit::armDueTimer()
{
    const QDateTime next = m_pass.nextDue();
    if (!next.isValid())
        return;
    // Read again at every tick, so a wall clock that was set meanwhile moves the timer too.
    const qint64 wait = std::clamp<qint64>(Clock::now().msecsTo(next), 0, std::numeric_limits<int>::max());
    DueTimer.start(static_cast<int>(wait));
}

} // namespace Runner
