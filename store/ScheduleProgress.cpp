/*
 * Records, per schedule and directory, how far a run got in the local table tScheduleDir, and
 * answers the checks built on that record. States are stored as texts through one table that
 * stateText and stateOf search in both directions. A run calls startNext to claim a directory as
 * started, noteClick before a click, then finish, forget or passOver, and markRunWhenComplete once
 * nothing is left; settleLeftovers clears what an ended run left before a run starts. startNext,
 * settleLeftovers and markRunWhenComplete each do their reads and writes in one transaction on a
 * batch connection, while the other calls issue single statements.
 */
#include "store/ScheduleProgress.h"

#include "platform/OutsideText.h"
#include "store/Class1.h"
#include "store/StoredQuery.h"

#include <QMap>
#include <QStringList>

namespace Store {

namespace {

    using State = ScheduleProgress::State;

    // The one mapping between the states and their stored texts.
    struct StateName {
        State state;
        const char* text;
    };
    // Both stateText and stateOf search this table, so each state and its stored text are paired
    // only here.
    constexpr StateName stateNames[] = {
        { State::Started, "started" },
        { State::Clicked, "clicked" },
        { State::Submitted, "submitted" },
        { State::Failed, "failed" },
        { State::Interrupted, "interrupted" },
        { State::LoginGone, "login gone" },
    };

    // Throws a DbError for any text outside the table, so a row with a state no code knows stops
    // the read instead of being taken for some state.
    State stateOf(const QString& text)
    {
        for (const StateName& name : stateNames) {
            if (text == QLatin1String(name.text))
                return name.state;
        }
        throw DbError(QStringLiteral("A schedule's run has the unknown state \"%1\".").arg(text));
    }

    // The directories of the schedule that have progress, by id, with their state.
    QMap<DirectoryId, State> progressOf(ScheduleId scheduleId)
    {
        // If a directory had several rows, the last one read would win, since insert replaces; a
        // directory absent from the map has no progress.
        QMap<DirectoryId, State> states;
        const Db::Result result = runLocalStatement(
            QStringLiteral("select intDirId, strState from tScheduleDir where intSchId = ?"), { scheduleId.value() });
        for (const Db::Row& row : result.rows)
            states.insert(
                DirectoryId(row.integer(QStringLiteral("intDirId"))), stateOf(row.text(QStringLiteral("strState"))));
        return states;
    }

    // One step that reads and writes: the write lock is taken at its start.
    template <typename Step> auto inTransaction(Step step)
    {
        // While the batch lives, every runLocalStatement made inside step goes through its one
        // connection, so the transaction covers them all.
        LocalBatch batch;
        Db::Transaction transaction(batch.session());
        auto result = step();
        // Reached only when step returns; if step throws, the commit is skipped and the exception
        // passes out through here.
        transaction.commit();
        return result;
    }

    // The names of `ids` as the catalogue has them, joined by ", ".
    // The schedule's directories in `state`, in the order they were started: their ids and, where
    // the catalogue still knows them, their names (Null otherwise).
    Db::Result directoriesIn(ScheduleId scheduleId, State state)
    {
        // The left join keeps a directory with progress that the catalogue no longer has, with
        // strArtDir Null.
        return runLocalStatement(
            QStringLiteral("select p.intDirId, d.strArtDir from tScheduleDir p left join tDirectory d on "
                           "d.intDirId = p.intDirId where p.intSchId = ? and p.strState = ? order by p.rowid"),
            { scheduleId.value(), ScheduleProgress::stateText(state) });
    }

    // Each id is quoted with its catalogue name, or its number when the catalogue lacks it: ids 3
    // (named A) and 5 (missing) give "A", "5".
    QString namesOf(const QList<DirectoryId>& ids)
    {
        QStringList names;
        for (const DirectoryId id : ids)
            names.append(QLatin1Char('"') + directoryName(id).value_or(id.toString()) + QLatin1Char('"'));
        return names.join(QStringLiteral(", "));
    }

} // namespace

// Returns an empty text for a state that the table lacks.
QString ScheduleProgress::stateText(State state)
{
    for (const StateName& name : stateNames) {
        if (name.state == state)
            return QLatin1String(name.text);
    }
    return {};
}

QList<DirectoryId> scheduleDirectoryIds(const QString& strDirId)
{
    QList<DirectoryId> ids;
    // "-" means no directories, and "" gives none as well, since every empty piece is skipped; "
    // 3,,7" gives 3 and 7, while "3,x" throws.
    if (strDirId.trimmed() == QLatin1String("-"))
        return ids;
    for (const QString& piece : strDirId.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = piece.trimmed().toLongLong(&ok);
        if (!ok)
            throw DbError(QStringLiteral("The directory id \"%1\" of a schedule is not a number.").arg(piece));
        ids.append(DirectoryId(id));
    }
    return ids;
}

ScheduleProgress::ScheduleProgress(ScheduleId scheduleId)
    : m_scheduleId(scheduleId)
{
}

QList<ScheduleProgress::Leftover> ScheduleProgress::settleLeftovers()
{
    return inTransaction([] {
        QList<Leftover> interrupted;
        // The clicked rows are read before the update below turns them into Interrupted, after
        // which they could no longer be told apart from older interrupted ones.
        const Db::Result clicked = runLocalStatement(
            QStringLiteral("select intSchId, intDirId from tScheduleDir where strState = ? order by rowid"),
            { stateText(State::Clicked) });
        for (const Db::Row& row : clicked.rows)
            interrupted.append({ ScheduleId(row.integer(QStringLiteral("intSchId"))),
                DirectoryId(row.integer(QStringLiteral("intDirId"))) });
        runLocalStatement(QStringLiteral("update tScheduleDir set strState = ?, strReason = ? where strState = ?"),
            { stateText(State::Interrupted), QStringLiteral("the run ended before its outcome was known"),
                stateText(State::Clicked) });
        // Deleting a started row leaves its directory without progress, which is what makes
        // startNext offer it again.
        runLocalStatement(QStringLiteral("delete from tScheduleDir where strState = ?"), { stateText(State::Started) });
        return interrupted;
    });
}

QStringList ScheduleProgress::namesIn(ScheduleId scheduleId, State state)
{
    QStringList names;
    // A directory the catalogue lacks is named by its id, read as text.
    for (const Db::Row& row : directoriesIn(scheduleId, state).rows)
        names.append(row.isNull(QStringLiteral("strArtDir")) ? row.text(QStringLiteral("intDirId"))
                                                             : row.text(QStringLiteral("strArtDir")));
    return names;
}

void ScheduleProgress::noteClick(ScheduleId scheduleId, DirectoryId directoryId)
{
    // Only a Started row moves to Clicked; a row in any other state, or no row at all, is left as
    // it is.
    runLocalStatement(
        QStringLiteral("update tScheduleDir set strState = ? where intSchId = ? and intDirId = ? and strState = ?"),
        { stateText(State::Clicked), scheduleId.value(), directoryId.value(), stateText(State::Started) });
}

std::optional<ScheduleProgress::Next> ScheduleProgress::startNext(
    const std::function<bool(const QString& nextSchedule)>& due)
{
    return inTransaction([&]() -> std::optional<Next> {
        const Db::Result row = runLocalStatement(
            QStringLiteral("select intArtId, strDirId, bitArtDone, nextSchedule from vSchedule where intId = ?"),
            { m_scheduleId.value() });
        // Nothing starts when the row is gone, is marked run, or fails the caller's test of its
        // current nextSchedule.
        if (row.rows.isEmpty() || row.rows.first().flag(QStringLiteral("bitArtDone"))
            || !due(row.rows.first().text(QStringLiteral("nextSchedule"))))
            return std::nullopt;
        const QMap<DirectoryId, State> states = progressOf(m_scheduleId);
        // The first listed id with no progress row and not passed over is taken: for strDirId
        // "4,7,9" with 4 submitted and 7 passed over, 9 is inserted as started and returned.
        for (const DirectoryId id : scheduleDirectoryIds(row.rows.first().text(QStringLiteral("strDirId")))) {
            if (states.contains(id) || m_passedOver.contains(id))
                continue;
            runLocalStatement(
                QStringLiteral("insert into tScheduleDir (intSchId, intDirId, strState) values (?, ?, ?)"),
                { m_scheduleId.value(), id.value(), stateText(State::Started) });
            // The article comes from the same row read in this transaction, so it matches the
            // directory list just used.
            return Next { id, ArticleId(row.rows.first().value(QStringLiteral("intArtId")).toLongLong()) };
        }
        return std::nullopt;
    });
}

void ScheduleProgress::finish(DirectoryId directoryId, State outcome, const QString& reason)
{
    // An empty reason is stored as Null; the update applies whatever state the row is in now.
    runLocalStatement(
        QStringLiteral("update tScheduleDir set strState = ?, strReason = ? where intSchId = ? and intDirId = ?"),
        { stateText(outcome), reason.isEmpty() ? QVariant() : QVariant(reason), m_scheduleId.value(),
            directoryId.value() });
}

bool ScheduleProgress::clicked(DirectoryId directoryId) const
{
    // True only while the row is Clicked; once finish sets an outcome, it is false again.
    return !runLocalStatement(QStringLiteral("select intDirId from tScheduleDir "
                                             "where intSchId = ? and intDirId = ? and strState = ?"),
        { m_scheduleId.value(), directoryId.value(), stateText(State::Clicked) })
                .rows.isEmpty();
}

void ScheduleProgress::forget(DirectoryId directoryId)
{
    // Removing the row, whatever its state, makes the directory pending again for startNext.
    runLocalStatement(QStringLiteral("delete from tScheduleDir where intSchId = ? and intDirId = ?"),
        { m_scheduleId.value(), directoryId.value() });
}

void ScheduleProgress::passOver(DirectoryId directoryId)
{
    // The set belongs to this object alone, so a new ScheduleProgress for the same schedule
    // considers the directory again.
    m_passedOver.insert(directoryId);
    forget(directoryId);
}

bool ScheduleProgress::markRunWhenComplete()
{
    return inTransaction([this] {
        const Db::Result row = runLocalStatement(
            QStringLiteral("select strDirId from tSchedule where intId = ?"), { m_scheduleId.value() });
        // A schedule row that is gone is never marked.
        if (row.rows.isEmpty())
            return false;
        const QMap<DirectoryId, State> states = progressOf(m_scheduleId);
        // Any listed directory without a row, or still Started or Clicked, keeps the row pending;
        // Submitted, Failed, Interrupted and LoginGone all count as done.
        for (const DirectoryId id : scheduleDirectoryIds(row.rows.first().text(QStringLiteral("strDirId")))) {
            if (!states.contains(id) || states.value(id) == State::Started || states.value(id) == State::Clicked)
                return false;
        }
        // An id the catalogue no longer knows stands as "," alone, as the run has always written it.
        QString strdirnames;
        // Each submitted directory adds a comma and its name, so A then B gives ",A,B".
        for (const Db::Row& name : directoriesIn(m_scheduleId, State::Submitted).rows)
            strdirnames += QLatin1Char(',') + name.text(QStringLiteral("strArtDir"));
        Class1().UpdateSchArtStatus(m_scheduleId, strdirnames);
        return true;
    });
}

std::optional<QString> directoryName(DirectoryId directoryId)
{
    const Db::Result found = runLocalStatement(
        QStringLiteral("select strArtDir from tDirectory where intDirId = ?"), { directoryId.value() });
    // A directory that is present but has no name gives an empty text, not none.
    if (found.rows.isEmpty())
        return std::nullopt;
    return found.rows.first().text(QStringLiteral("strArtDir"));
}

QString directoryInWords(DirectoryId directoryId, const QString& name)
{
    // An empty name, whether the directory has one or not, falls back to naming it by its id.
    return name.isEmpty() ? QStringLiteral("the directory with the id %1 (it has no name)").arg(directoryId.value())
                          : QStringLiteral("the directory \"%1\"").arg(outsideText(name));
}

void checkScheduleEdit(ScheduleId scheduleId, ArticleId articleId, const QString& directoryIds)
{
    // A schedule with no progress rows can be edited freely.
    const QMap<DirectoryId, State> states = progressOf(scheduleId);
    if (states.isEmpty())
        return;
    const Db::Result row
        = runLocalStatement(QStringLiteral("select intArtId from tSchedule where intId = ?"), { scheduleId.value() });
    // The article is checked only while the schedule row exists; the message names every directory
    // with progress.
    if (!row.rows.isEmpty() && ArticleId(row.rows.first().value(QStringLiteral("intArtId")).toLongLong()) != articleId)
        throw Failure(QStringLiteral("Trevalle has already run this schedule for %1, so its "
                                     "article cannot be changed. Please schedule the other article anew.")
                          .arg(namesOf(states.keys())));
    const QList<DirectoryId> kept = scheduleDirectoryIds(directoryIds);
    QList<DirectoryId> dropped;
    // A directory with progress that the new list leaves out counts as dropped: with progress on 3
    // and 5 and the new list "3,8", 5 is dropped and 8 is allowed.
    for (auto state = states.begin(); state != states.end(); ++state) {
        if (!kept.contains(state.key()))
            dropped.append(state.key());
    }
    if (!dropped.isEmpty())
        throw Failure(QStringLiteral("Trevalle has already run this schedule for %1; a directory it has "
                                     "run cannot be taken out of the schedule.")
                          .arg(namesOf(dropped)));
}

} // namespace Store
