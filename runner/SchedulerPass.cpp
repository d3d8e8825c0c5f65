#include "runner/SchedulerPass.h"

#include "platform/Clock.h"
#include "platform/ErrorLog.h"
#include "platform/Failure.h"
#include "store/Class1.h"
#include "store/ScheduleTime.h"

namespace {

const QString passSource = QStringLiteral("Form Load");

void logFailure(const QString& description)
{
    continueAfterFailure([&] { ErrorLog::ExceptionHandle(0, description, passSource); });
}

// Ids as the row keeps them: ",", no leading comma; "-" for none.
QList<qint64> idsOf(const QString& text)
{
    QList<qint64> ids;
    for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = piece.trimmed().toLongLong(&ok);
        if (!ok)
            throw Failure(QStringLiteral("The directory id \"%1\" of a schedule is not a number.").arg(piece));
        ids.append(id);
    }
    return ids;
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
    QList<Row> rows;
    try {
        rows = pendingRows();
    } catch (const std::exception& failure) {
        logFailure(failureText(failure));
        return;
    }
    for (const Row& row : rows) {
        const QDateTime due = Store::ScheduleTime::dueFromCell(row.due);
        if (!due.isValid()) {
            // One unreadable row must not hold back the schedules after it.
            logFailure(QStringLiteral("Schedule %1 has no readable due time (\"%2\"); it is skipped.")
                           .arg(row.scheduleId)
                           .arg(row.due));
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
        for (const Row& row : pendingRows()) {
            const QDateTime due = Store::ScheduleTime::dueFromCell(row.due);
            const bool later = !m_lastPass.isValid() || due.toSecsSinceEpoch() > m_lastPass.toSecsSinceEpoch();
            if (due.isValid() && later && (!next.isValid() || due < next))
                next = due;
        }
    } catch (const std::exception& failure) {
        logFailure(failureText(failure));
    }
    return next;
}

QList<SchedulerPass::Row> SchedulerPass::pendingRows() const
{
    ReportList list;
    Class1().GetSchDetails(list);
    QList<Row> rows;
    for (const ReportRow& item : list.rows()) {
        bool ok = false;
        const qint64 id = item.subItem(1).text.toLongLong(&ok);
        if (!ok)
            continue;
        rows.append({ id, item.subItem(2).text, item.subItem(4).text, item.subItem(5).text });
    }
    return rows;
}

bool SchedulerPass::runRow(const Row& row)
{
    try {
        const QStringList names = directoryNames(row.directoryIds);
        Outcome outcome;
        try {
            outcome = m_runSchedule(row.articleId, names);
        } catch (const std::exception& failure) {
            // A run is attempted once: what failed inside it is logged, the row still marked.
            logFailure(failureText(failure));
        }
        if (outcome.offline) {
            logFailure(
                QStringLiteral("You are not connected to internet. Schedule %1 stays pending.").arg(row.scheduleId));
            return false;
        }
        Class1().UpdateSchArtStatus(row.scheduleId, successNames(outcome.successIds));
    } catch (const std::exception& failure) {
        logFailure(failureText(failure));
    }
    return true;
}

QStringList SchedulerPass::directoryNames(const QString& directoryIds) const
{
    QStringList names;
    if (directoryIds == QLatin1String("-"))
        return names;
    Class1 lookup;
    for (const qint64 id : idsOf(directoryIds)) {
        const QString name = lookup.getDirnamesSch(id);
        // A directory gone from the catalogue has no row to open.
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QString SchedulerPass::successNames(const QList<qint64>& successIds) const
{
    QString strdirnames;
    Class1 lookup;
    for (const qint64 id : successIds)
        strdirnames += QLatin1Char(',') + lookup.getDirnamesSch(id);
    return strdirnames;
}
