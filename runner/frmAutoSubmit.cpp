#include "runner/frmAutoSubmit.h"

frmAutoSubmit::frmAutoSubmit(
    std::function<QDateTime()> now, SchedulerPass::RunSchedule runSchedule, int intervalMs, QObject* parent)
    : QObject(parent)
    , m_pass(std::move(now), std::move(runSchedule))
{
    Timer1.setInterval(intervalMs);
    connect(&Timer1, &QTimer::timeout, this, &frmAutoSubmit::Timer1_Timer);
}

void frmAutoSubmit::Form_Load()
{
    Timer1.start();
}

void frmAutoSubmit::Timer1_Timer()
{
    // No tick may start a second pass inside the waits of this one.
    Timer1.stop();
    m_pass.tick();
    Timer1.start();
}
