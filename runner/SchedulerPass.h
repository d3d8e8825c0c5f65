#pragma once

#include "platform/Failure.h"
#include "store/Ids.h"
#include "store/Records.h"
#include "store/ScheduleProgress.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Runner {

// The companion program's look at the schedule table: a pass runs every schedule that is due
// through the hidden submission window, one directory at a time, each recorded as it starts and
// ends (Store::ScheduleProgress), and marks it run with the directories that showed success.
// Widget-free, with the run given, so a test drives it directly; the time comes from the
// program's clock.
class SchedulerPass {
public:
    // What running one schedule row gave.
    struct Outcome {
        bool offline = false; // nothing was opened; the row stays pending
        bool loginUnread = false; // the directory's stored login could not be read now: it stays pending
        QString loginUnreadWhy; // in a report's words, when known
        bool loginGone = false; // the keyring no longer holds its password: it cannot be sent
        QString loginGoneWhy; // in a report's words, when the keyring is not the cause
        bool clickUnmarked = false; // its click could not be recorded, so none was made: it stays pending
        QList<Store::DirectoryId>
            successIds; // `coldiridsAuto`: the ids of the directories that showed success, in order
    };
    // Opens `directories` of the schedule `scheduleId` one after the other for the article
    // `articleId` and unloads the window afterwards. The pass hands it one directory at a time.
    using RunSchedule = std::function<Outcome(
        Store::ScheduleId scheduleId, Store::ArticleId articleId, const QList<Store::IdName>& directories)>;

    // A run that did not end within its limit and was ended: its directory counts as failed,
    // or as interrupted after a click, and the pass goes on with the next one.
    struct RunTimedOut : Failure {
        using Failure::Failure;
    };

    // The sweep makes at most one pass in this many seconds of the monotonic clock, however
    // often the timer ticks.
    static constexpr qint64 gateSeconds = 600;

    explicit SchedulerPass(RunSchedule runSchedule);

    // One tick of the minute timer: a pass when the gate lets one through. Returns whether it
    // made a pass. Failures are logged, never thrown.
    bool tick();
    // A pass outside the gate, for the moment a schedule falls due.
    void pass();
    // The earliest moment at which a pending schedule falls due, of those due after the second
    // the last pass began (one due before it and still pending was left by that pass, offline
    // or failing, and waits for the sweep); invalid when there is none. Failures are logged,
    // never thrown.
    QDateTime nextDue() const;

private:
    // Runs the row's directories one at a time, each recorded as it starts and ends. False
    // when the pass must end: the computer was offline, or the program is asked to end.
    bool runRow(const Store::Schedule& row);
    // False when the pass must end: the computer was offline, or the database was held too
    // long by another program; nothing was sent and the directory is pending.
    bool runDirectory(Store::ScheduleProgress& progress, const Store::ScheduleProgress::Next& next);
    // The schedule table as the pass reads it. A failure to read it that lasts (a refused or
    // damaged database) is logged once, not at every tick; it is logged again after a read
    // that worked.
    std::optional<QList<Store::Schedule>> readPendingRows() const;

    RunSchedule m_runSchedule;
    std::optional<qint64> m_lastSweep; // the monotonic clock when the last gated pass began
    QDateTime m_lastPass; // the wall clock when the last pass began
    mutable QString m_tableFailure; // the failure to read the table logged last; "" after a good read
    QSet<std::pair<Store::ScheduleId, Store::DirectoryId>> m_loginUnreadLogged; // (schedule, directory) told once each
};

} // namespace Runner
