#include "runner/SchedulerPass.h"

#include "autofill/DirectoryOutcomes.h"
#include "platform/Clock.h"
#include "platform/ErrorLog.h"
#include "platform/Failure.h"
#include "platform/Termination.h"
#include "store/Class1.h"
#include "store/ScheduleTime.h"

#include <optional>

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
        for (const Store::ScheduleProgress::Leftover& leftover : interrupted) {
            const QString name = Store::directoryName(leftover.directoryId).value_or(QString());
            logFailure(QStringLiteral("Trevalle ended while schedule %1 was submitting to %2; it may have received "
                                      "the article and is not submitted to again.")
                           .arg(leftover.scheduleId.value())
                           .arg(Store::directoryInWords(leftover.directoryId, name)));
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
    const std::optional<QList<Store::Schedule>> rows = readPendingRows();
    if (!rows)
        return;
    for (const Store::Schedule& row : *rows) {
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
    for (const Store::Schedule& row : readPendingRows().value_or(QList<Store::Schedule>())) {
        const QDateTime due = Store::ScheduleTime::dueFromCell(row.nextSchedule);
        const bool later = !m_lastPass.isValid() || due.toSecsSinceEpoch() > m_lastPass.toSecsSinceEpoch();
        if (due.isValid() && later && (!next.isValid() || due < next))
            next = due;
    }
    return next;
}

std::optional<QList<Store::Schedule>> SchedulerPass::readPendingRows() const
{
    try {
        QList<Store::Schedule> rows = Class1().GetSchDetails();
        m_tableFailure.clear();
        return rows;
    } catch (const std::exception& failure) {
        // A database the store refuses is in the log already.
        const QString text = failureText(failure);
        if (text != m_tableFailure && !alreadyLogged(failure))
            logFailure(text);
        m_tableFailure = text;
        return std::nullopt;
    }
}

bool SchedulerPass::runRow(const Store::Schedule& row)
{
    // While the row runs, a request to end waits for the directory under way.
    const Termination::Work work;
    try {
        // No directory is under way here, so what is left was left by a run that ended.
        logInterrupted(Store::ScheduleProgress::settleLeftovers());
        Store::ScheduleProgress progress(row.id);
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
    const std::optional<QString> catalogueName = Store::directoryName(next.directoryId);
    if (!catalogueName) {
        // A directory gone from the catalogue has no row to open.
        progress.finish(
            next.directoryId, Store::ScheduleProgress::State::Failed, QStringLiteral("it is not in the catalogue"));
        return true;
    }
    // A directory whose name the catalogue leaves empty is still run; the log names its id.
    const QString directory = Store::directoryInWords(next.directoryId, *catalogueName);
    Outcome outcome;
    try {
        outcome = m_runSchedule(progress.scheduleId(), next.articleId, { { next.directoryId, *catalogueName } });
    } catch (const RunTimedOut& hung) {
        const bool clicked = progress.clicked(next.directoryId);
        logFailure(hung.text() + QLatin1Char(' ')
            + (clicked ? QStringLiteral("Its form was sent, so it may have received the article; it is not submitted "
                                        "to again.")
                       : QStringLiteral("Nothing was sent to it; it counts as failed.")));
        progress.finish(next.directoryId,
            clicked ? Store::ScheduleProgress::State::Interrupted : Store::ScheduleProgress::State::Failed,
            hung.text());
        return true;
    } catch (const std::exception& failure) {
        // After a click it may have received the article: it is not opened again. Before one,
        // nothing was sent, and the row stays pending for the next sweep.
        const bool clicked = progress.clicked(next.directoryId);
        const QString reason = withoutFullStop(failureText(failure));
        logFailure(QStringLiteral("The run of schedule %1 for %2 ended without an outcome: %3. %4")
                       .arg(progress.scheduleId().value())
                       .arg(directory, reason,
                           clicked ? QStringLiteral("It may have received the article and is not submitted to again.")
                                   : QStringLiteral("Nothing was sent; it stays pending and is tried again.")));
        if (clicked) {
            progress.finish(next.directoryId, Store::ScheduleProgress::State::Interrupted, failureText(failure));
            return true;
        }
        progress.forget(next.directoryId);
        return false;
    }
    if (outcome.clickUnmarked) {
        // Nothing was sent; the window's log entry says why. The next sweep tries again, when
        // the other program may have let go of the database.
        continueAfterFailure([&] { progress.forget(next.directoryId); });
        return false;
    }
    if (outcome.loginGone) {
        // Waiting will not bring it back: the schedule window tells the user, and the others go on.
        progress.finish(next.directoryId, Store::ScheduleProgress::State::LoginGone);
        const QString why = outcome.loginGoneWhy.isEmpty()
            ? QStringLiteral("its stored password is no longer in the desktop's keyring")
            : outcome.loginGoneWhy;
        logFailure(QStringLiteral("Schedule %1 was not submitted to %2: %3. Enter its password again in the "
                                  "directory's login, and schedule the article anew for it.")
                       .arg(progress.scheduleId().value())
                       .arg(directory, why));
        return true;
    }
    if (outcome.loginUnread) {
        // Nothing was sent. It waits until its login can be read, the directories after it do
        // not: it is passed over until the next sweep, and the user is told once, with the cause.
        progress.passOver(next.directoryId);
        if (!m_loginUnreadLogged.contains({ progress.scheduleId(), next.directoryId })) {
            m_loginUnreadLogged.insert({ progress.scheduleId(), next.directoryId });
            const QString why = outcome.loginUnreadWhy.isEmpty() ? Autofill::DirectoryOutcomes::loginUnreadByKeyring()
                                                                 : outcome.loginUnreadWhy;
            logFailure(QStringLiteral("Schedule %1 was not submitted to %2 yet: %3. It stays pending and is tried "
                                      "again at each sweep; the other directories go on.")
                           .arg(progress.scheduleId().value())
                           .arg(directory, why));
        }
        return true;
    }
    if (outcome.offline) {
        progress.forget(next.directoryId);
        logFailure(QStringLiteral("You are not connected to internet. Schedule %1 stays pending.")
                       .arg(progress.scheduleId().value()));
        return false;
    }
    progress.finish(next.directoryId,
        outcome.successIds.contains(next.directoryId) ? Store::ScheduleProgress::State::Submitted
                                                      : Store::ScheduleProgress::State::Failed);
    return true;
}

} // namespace Runner
