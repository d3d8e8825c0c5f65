#pragma once

#include "runner/SchedulerPass.h"

#include <QObject>
#include <QTimer>

namespace Runner {

// The companion program's start window: never shown, it only carries the scheduler's timers.
// `Timer1` ticks every minute: the sweep (a pass at most once in the gate time) and a fresh
// look at the schedule table, which arms `DueTimer` for the next schedule to fall due (at once
// for one already due), so a schedule that Velloric stores or changes in its own process runs
// within a minute of its time. Both timers are off while a pass runs and on again after it.
class frmAutoSubmit final : public QObject {
    Q_OBJECT

public:
    explicit frmAutoSubmit(SchedulerPass::RunSchedule runSchedule, QObject* parent = nullptr);

    // The start of the program: switches the minute timer on; its first tick comes one minute
    // later.
    void Form_Load();

    QTimer Timer1;
    QTimer DueTimer;

private:
    void Timer1_Timer();
    void DueTimer_Timer();
    // Runs `pass` with both timers off, so no tick starts a second pass inside its waits.
    template <typename Pass> void withTimersOff(Pass pass);
    void armDueTimer();

    SchedulerPass m_pass;
};

} // namespace Runner
