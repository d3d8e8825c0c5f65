#include "runner/SchedulerPass.h"

#include "platform/Clock.h"
#include "platform/ErrorLog.h"
#include "platform/Failure.h"
#include "platform/Termination.h"
#include "store/Class1.h"
#include "store/ScheduleTime.h"

namespace Runner {

namespace {

    const QString passSource = QStringLiteral("Form Load");

    void logFailure(const QString& description)
    {
        continueAfterFailure([&] { ErrorLog::ExceptionHandle(0, description, passSource); });
    }

    // Directories that a run ended in the middle of after a click: they may have received the
    // article, so they are not opened again, and the user learns which they are.
    void logInterrupted(const QList<Store::ScheduleProgress::Leftover>& interrupted)
    {
        Class1 lookup;
        for (const Store::ScheduleProgress::Leftover& leftover : interrupted) {
            logFailure(QStringLiteral("Trevalle ended while schedule %1 was submitting to the directory \"%2\"; "
                                      "it may have received the article and is not submitted to again.")
                           .arg(leftover.scheduleId)
                           .arg(lookup.getDirnamesSch(leftover.directoryId)));
        }
    }

} // namespace

SchedulerPass::SchedulerPass(RunSchedule runSchedule)
    : m_runSchedule(std::move(runSchedule))
{
}

bool SchedulerPass::tick()
{
    // The monotonic clock: a wall clock set back must not hold the passes up.
    const qint64 start = Clock::monotonicMs();
    if (m_lastSweep && start - *m_lastSweep < gateSeconds * 1000)
        return false;
    m_lastSweep = start;
    pass();
    return true;
}

void SchedulerPass::pass()
{
    m_lastPass = Clock::now();
    QList<Store::Schedule> rows;
    try {
        rows = pendingRows();
    } catch (const std::exception& failure) {
        logFailure(failureText(failure));
        return;
    }
    for (const Store::Schedule& row : rows) {
        const QDateTime due = Store::ScheduleTime::dueFromCell(row.nextSchedule);
        if (!due.isValid()) {
            // One unreadable row must not hold back the schedules after it.
            logFailure(QStringLiteral("Schedule %1 has no readable due time (\"%2\"); it is skipped.")
                           .arg(row.id.value())
                           .arg(row.nextSchedule));
            continue;
        }
        // Compared to the whole second, the clock read anew for each row.
        if (Clock::now().toSecsSinceEpoch() < due.toSecsSinceEpoch())
            continue;
        if (!runRow(row))
            break;
    }
}

QDateTime SchedulerPass::nextDue() const
{
    QDateTime next;
    try {
        for (const Store::Schedule& row : pendingRows()) {
            const QDateTime due = Store::ScheduleTime::dueFromCell(row.nextSchedule);
            const bool later = !m_lastPass.isValid() || due.toSecsSinceEpoch() > m_lastPass.toSecsSinceEpoch();
            if (due.isValid() && later && (!next.isValid() || due < next))
                next = due;
        }
    } catch (const std::exception& failure) {
        logFailure(failureText(failure));
    }
    return next;
}

QList<Store::Schedule> SchedulerPass::pendingRows() const
{
    return Class1().GetSchDetails();
}

bool SchedulerPass::runRow(const Store::Schedule& row)
{
    // While the row runs, a request to end waits for the directory under way.
    const Termination::Work work;
    try {
        // No directory is under way here, so what is left was left by a run that ended.
        logInterrupted(Store::ScheduleProgress::settleLeftovers());
        Store::ScheduleProgress progress(row.id.value());
        while (!Termination::requested()) {
            // Read before each directory, so an edit committed meanwhile is the one used.
            const auto next = progress.startNext([](const QString& nextSchedule) {
                const QDateTime due = Store::ScheduleTime::dueFromCell(nextSchedule);
                return due.isValid() && Clock::now().toSecsSinceEpoch() >= due.toSecsSinceEpoch();
            });
            if (!next)
                break;
            if (!runDirectory(progress, *next))
                return false;
        }
        if (Termination::requested())
            return false;
        progress.markRunWhenComplete();
    } catch (const std::exception& failure) {
        logFailure(failureText(failure));
    }
    return true;
}

bool SchedulerPass::runDirectory(Store::ScheduleProgress& progress, const Store::ScheduleProgress::Next& next)
{
    const QString name = Class1().getDirnamesSch(next.directoryId);
    if (name.isEmpty()) {
        // A directory gone from the catalogue has no row to open.
        progress.finish(
            next.directoryId, Store::ScheduleProgress::State::Failed, QStringLiteral("it is not in the catalogue"));
        return true;
    }
    Outcome outcome;
    try {
        outcome = m_runSchedule(progress.scheduleId(), next.articleId, { { next.directoryId, name } });
    } catch (const RunTimedOut& hung) {
        logFailure(hung.text());
        progress.finish(next.directoryId,
            progress.clicked(next.directoryId) ? Store::ScheduleProgress::State::Interrupted
                                               : Store::ScheduleProgress::State::Failed,
            hung.text());
        return true;
    } catch (const std::exception& failure) {
        // After a click it may have received the article: it is not opened again. Before one,
        // nothing was sent, and the row stays pending for the next sweep.
        const bool clicked = progress.clicked(next.directoryId);
        QString reason = failureText(failure);
        if (reason.endsWith(QLatin1Char('.')))
            reason.chop(1);
        logFailure(QStringLiteral("The run of schedule %1 for the directory \"%2\" ended without an outcome: %3. %4")
                       .arg(progress.scheduleId())
                       .arg(name, reason,
                           clicked ? QStringLiteral("It may have received the article and is not submitted to again.")
                                   : QStringLiteral("Nothing was sent; it stays pending and is tried again.")));
        if (clicked) {
            progress.finish(next.directoryId, Store::ScheduleProgress::State::Interrupted, failureText(failure));
            return true;
        }
        progress.forget(next.directoryId);
        return false;
    }
    if (outcome.loginUnread) {
        // Nothing was sent; the window's log entry says why. Its next sweep tries again.
        progress.forget(next.directoryId);
        return false;
    }
    if (outcome.offline) {
        progress.forget(next.directoryId);
        logFailure(
            QStringLiteral("You are not connected to internet. Schedule %1 stays pending.").arg(progress.scheduleId()));
        return false;
    }
    progress.finish(next.directoryId,
        outcome.successIds.contains(next.directoryId) ? Store::ScheduleProgress::State::Submitted
                                                      : Store::ScheduleProgress::State::Failed);
    return true;
}

} // namespace Runner
