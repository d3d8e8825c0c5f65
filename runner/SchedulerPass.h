#pragma once

#include "store/ScheduleProgress.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The companion program's look at the schedule table: a pass runs every schedule that is due
// through the hidden submission window, one directory at a time, each recorded as it starts and
// ends (Store::ScheduleProgress), and marks it run with the directories that showed success.
// Widget-free, with the clock and the run given, so a test drives it directly.
class SchedulerPass {
public:
    // What running one schedule row gave.
    struct Outcome {
        bool offline = false; // nothing was opened; the row stays pending
        QList<qint64> successIds; // `coldiridsAuto`: the ids of the directories that showed success, in order
    };
    // Opens `directoryNames` one after the other for the article `articleId` and unloads the
    // window afterwards. The pass hands it one directory at a time.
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
    };

    QList<Row> pendingRows() const;
    // Runs the row's directories one at a time, each recorded as it starts and ends. False
    // when the pass must end: the computer was offline, or the program is asked to end.
    bool runRow(const Row& row);
    // False when the computer was offline: nothing was opened and the directory is pending.
    bool runDirectory(Store::ScheduleProgress& progress, const Store::ScheduleProgress::Next& next);

    std::function<QDateTime()> m_now;
    RunSchedule m_runSchedule;
    QDateTime m_lastRun; // the beginning of the last pass
};
