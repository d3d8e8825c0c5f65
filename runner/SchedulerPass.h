#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The companion program's look at the schedule table: a pass runs every schedule that is due
// through the hidden submission window and marks it run with the directories that showed
// success. Widget-free, with the clock and the run given, so a test drives it directly.
class SchedulerPass {
public:
    // What running one schedule row gave.
    struct Outcome {
        bool offline = false; // nothing was opened; the row stays pending
        QList<qint64> successIds; // `coldiridsAuto`: the ids of the directories that showed success, in order
    };
    // Opens `directoryNames` one after the other for the article `articleId` and unloads the
    // window afterwards.
    using RunSchedule = std::function<Outcome(const QString& articleId, const QStringList& directoryNames)>;

    // At most one pass in this many seconds, however often the timer ticks.
    static constexpr qint64 gateSeconds = 600;

    SchedulerPass(std::function<QDateTime()> now, RunSchedule runSchedule);

    // One tick of the timer. Returns whether it made a pass. Failures are logged, never thrown.
    bool tick();

private:
    struct Row {
        qint64 scheduleId = 0;
        QString articleId;
        QString due;
        QString directoryIds;
    };

    QList<Row> pendingRows() const;
    // False when the computer was offline: the pass ends and the row stays pending.
    bool runRow(const Row& row);
    QStringList directoryNames(const QString& directoryIds) const;
    QString successNames(const QList<qint64>& successIds) const;

    std::function<QDateTime()> m_now;
    RunSchedule m_runSchedule;
    QDateTime m_lastRun; // the beginning of the last pass
};
