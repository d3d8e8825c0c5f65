#pragma once

#include "store/Ids.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Store {

// How far the run of one schedule row got, kept per directory in the local file as it
// happens (table tScheduleDir: "started" when it is opened, "clicked" once a click may have
// sent its form, then its outcome), so that a run that ends half way (killed, logged off) is
// taken up where it ended: no directory gets the article twice and no success is forgotten. Each step that reads the
// row and writes its progress is one transaction, so an edit that Velloric commits comes either wholly before it or
// wholly after it.
class ScheduleProgress {
public:
    // Where a directory of the run stands, stored as the text of strState: Started
    // ("started") when it is opened, Clicked ("clicked") once a click may have sent its form,
    // then its outcome: Submitted, Failed, Interrupted or LoginGone ("submitted", "failed",
    // "interrupted", "login gone").
    // LoginGone ("login gone"): not opened, since the keyring no longer holds its password.
    enum class State { Started, Clicked, Submitted, Failed, Interrupted, LoginGone };
    static QString stateText(State state);

    // The directory to open next and the article to send it, as the row holds them now.
    struct Next {
        DirectoryId directoryId;
        ArticleId articleId;
    };

    explicit ScheduleProgress(ScheduleId scheduleId);
    ScheduleId scheduleId() const { return m_scheduleId; }

    // What runs that ended half way left, in every schedule; only while no directory is under
    // way (one Trevalle per program folder). A directory opened but never clicked in is
    // pending again; one in which a click was made may have received the article, so it is
    // recorded as interrupted and never opened again. Returns those, to be logged.
    struct Leftover {
        ScheduleId scheduleId;
        DirectoryId directoryId;
    };
    static QList<Leftover> settleLeftovers();
    // A click is about to be made on a page of the directory under way in the schedule.
    static void noteClick(ScheduleId scheduleId, DirectoryId directoryId);
    // The names of the schedule's directories in `state`, in the order they were started (an id
    // where the catalogue has no name): those in which a run broke off after a click
    // (Interrupted) may have received the article; those of LoginGone were not sent it.
    static QStringList namesIn(ScheduleId scheduleId, State state);

    // Reads the row afresh and records its first directory without progress, and not passed
    // over, as started. None when the row is gone or marked run, when `due` says its (possibly
    // edited) moment has not come, or when every directory has progress.
    std::optional<Next> startNext(const std::function<bool(const QString& nextSchedule)>& due);

    // `outcome`: Submitted, Failed or Interrupted.
    void finish(DirectoryId directoryId, State outcome, const QString& reason = {});
    // True once a click was noted on a page of the directory under way: its form may have
    // been sent.
    bool clicked(DirectoryId directoryId) const;
    // A directory started but not opened after all (the computer was offline): pending again.
    void forget(DirectoryId directoryId);
    // The same, and startNext leaves it out from here on: it waits (for the keyring), the
    // directories after it do not.
    void passOver(DirectoryId directoryId);

    // Marks the row run, with the names of the directories that received the article in the
    // order they were started, once each of its directories has an outcome. False when
    // directories are left (one was added meanwhile): the row stays pending.
    bool markRunWhenComplete();

private:
    ScheduleId m_scheduleId;
    QSet<DirectoryId> m_passedOver;
};

// For an edit of the stored schedule `scheduleId` to the article `articleId` and the
// directory ids `directoryIds` (joined by ","): throws a Failure with a message for the user
// when it would change what was already done, that is, drop a directory that was already
// started or give another article to a schedule that was already started.
void checkScheduleEdit(ScheduleId scheduleId, ArticleId articleId, const QString& directoryIds);

// The directory ids of a schedule row's strDirId ("1,2,3"; "" or "-" for none).
QList<DirectoryId> scheduleDirectoryIds(const QString& strDirId);

// The catalogue's name of the directory `directoryId` ("" when it has none); none when the
// catalogue has no such directory.
std::optional<QString> directoryName(DirectoryId directoryId);

// The directory as a log line names it: `the directory "Name"`, or by its id when it has no name.
QString directoryInWords(DirectoryId directoryId, const QString& name);

} // namespace Store
