#pragma once

#include "runner/SchedulerPass.h"

#include <QObject>
#include <QTimer>

// The companion program's start window: never shown, it only carries the scheduler's timer.
// Each tick runs a pass; the timer is off while a pass runs and always on again after it.
class frmAutoSubmit final : public QObject {
    Q_OBJECT

public:
    static constexpr int defaultIntervalMs = 60000;

    frmAutoSubmit(std::function<QDateTime()> now, SchedulerPass::RunSchedule runSchedule, int intervalMs,
        QObject* parent = nullptr);

    // The start of the program: switches the timer on; its first tick comes one interval later.
    void Form_Load();

    QTimer Timer1;

private:
    void Timer1_Timer();

    SchedulerPass m_pass;
};
