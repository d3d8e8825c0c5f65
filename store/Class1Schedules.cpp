// Class1: the submission history and the schedules, the hand-off record between Velloric
// and Trevalle.

#include "store/Class1.h"

#include "platform/Failure.h"
#include "store/Records.h"
#include "store/ScheduleProgress.h"
#include "store/ScheduleTime.h"
#include "store/StoredQuery.h"

namespace {

// The column as text; a null text for Null.
QString nullableText(const Db::Row& row, const QString& column)
{
    // Keeping Null apart from "" lets callers tell a missing value from an empty text.
    return row.isNull(column) ? QString() : row.text(column);
}

// Builds the rows of both schedule lists. directoriesColumn picks the directory list: strDirId for
// the pending schedules, strDirDone for the run ones. The article id is kept as nullable text,
// like the rest.
QList<Store::Schedule> schedules(const Db::Result& result, const QString& directoriesColumn)
{
    QList<Store::Schedule> list;
    for (const Db::Row& row : result.rows) {
        // Only the schedule id is read as a number. A Null ID column would reach row.integer
        // unchecked.
        list.append({ Store::ScheduleId(row.integer(QStringLiteral("ID"))),
            nullableText(row, QStringLiteral("intArtId")), nullableText(row, QStringLiteral("strArtTitle")),
            nullableText(row, QStringLiteral("nextSchedule")), nullableText(row, directoriesColumn) });
    }
    return list;
}

} // namespace

QList<Store::HistoryLine> Class1::GetHistory()
{
    QList<Store::HistoryLine> lines;
    for (const Db::Row& row : Store::runStoredQuery(QStringLiteral("proc_GetHistory")).rows) {
        lines.append(
            { nullableText(row, QStringLiteral("strArticleName")), nullableText(row, QStringLiteral("strDirectory")),
                nullableText(row, QStringLiteral("strDatetime")), nullableText(row, QStringLiteral("strStatus")) });
    }
    return lines;
}

bool Class1::AddHistory(const Store::HistoryLine& objHistory)
{
    // A long result address (or title) is shortened to what its column holds: the line is kept.
    const auto shortened = [](const QString& text) {
        constexpr int size = 250;
        // Example: a 300-character title keeps its first 249 characters plus one ellipsis, 250 in
        // all. The date and status are passed unshortened.
        return text.size() > size ? text.left(size - 1) + QChar(0x2026) : text;
    };
    Store::runStoredQuery(QStringLiteral("proc_InsertHistory"),
        { Store::textParameter(shortened(objHistory.articleName), 250),
            Store::textParameter(shortened(objHistory.directory), 250), Store::textParameter(objHistory.dateTime, 250),
            Store::textParameter(objHistory.status, 250) });
    // Always true: a write that fails arrives as an exception, not as false.
    return true;
}

QList<Store::IdName> Class1::GetdirNameSchedule()
{
    // Offered for every article alike: the query takes no article.
    QList<Store::IdName> directories;
    // Unlike GetAutoDir, a Null name stays a null QString here instead of "".
    for (const Db::Row& row : Store::runStoredQuery(QStringLiteral("proc_GetAutoDetails"), { QVariant() }).rows)
        directories.append({ Store::DirectoryId(row.integer(QStringLiteral("intDirId"))),
            nullableText(row, QStringLiteral("strArtDir")) });
    return directories;
}

bool Class1::AddSchedule(const Store::ScheduleEntry& objSch)
{
    // Only a time that Trevalle reads is stored, so no confirmed schedule waits for ever.
    if (!Store::ScheduleTime::timeOfDay(objSch.dtTime, objSch.strAmPm))
        throw Failure(Store::ScheduleTime::invalidTimeText());
    // The directory list is bound from its second character on, and the time is stored with its
    // marker after one space, e.g. "9:30" and "PM" become "9:30 PM". The insert takes these five
    // values.
    QVariantList parameters { objSch.intArtId.value(), Store::textParameter(objSch.strDirId.mid(1), 2500),
        Store::dateParameter(objSch.dtStartDate),
        Store::textParameter(objSch.dtTime + QLatin1Char(' ') + objSch.strAmPm, 50), false };
    // A record that carries a schedule id is an edit of that schedule; without one a new schedule
    // is inserted.
    if (!objSch.intSchId.isNull()) {
        // Checked and stored at once, so Trevalle starts no directory in between: what it has
        // run stays, and what the edit adds is run as a new pending part of the schedule.
        Store::LocalBatch batch;
        // If checkScheduleEdit throws, control leaves before proc_EditSchedule runs and before
        // commit.
        Db::Transaction transaction(batch.session());
        Store::checkScheduleEdit(objSch.intSchId, objSch.intArtId, objSch.strDirId.mid(1));
        // The schedule id goes after the five shared values as proc_EditSchedule's last parameter.
        parameters.append(objSch.intSchId.value());
        Store::runStoredQuery(QStringLiteral("proc_EditSchedule"), parameters);
        transaction.commit();
    } else {
        Store::runStoredQuery(QStringLiteral("proc_InsertSchedule"), parameters);
    }
    return true;
}

QList<Store::Schedule> Class1::GetSchDetails()
{
    return schedules(Store::runStoredQuery(QStringLiteral("proc_GetScheduleDetails")), QStringLiteral("strDirId"));
}

QList<Store::Schedule> Class1::GetCompletedDetails()
{
    // The same row builder as the pending list, but the directories come from strDirDone, the
    // column UpdateSchArtStatus fills.
    return schedules(Store::runStoredQuery(QStringLiteral("proc_GetCompleteSchDetails")), QStringLiteral("strDirDone"));
}

std::optional<Store::ScheduleEntry> Class1::GetSchToEdit(Store::ScheduleId scheduleId)
{
    const Db::Result result = Store::runStoredQuery(QStringLiteral("proc_GetSchedule"), { scheduleId.value() });
    if (result.rows.isEmpty())
        return std::nullopt;
    const Db::Row& row = result.rows.last();
    Store::ScheduleEntry schedule;
    schedule.intSchId = scheduleId;
    schedule.intArtId
        = Store::ArticleId(row.isNull(QStringLiteral("intArtId")) ? 0 : row.integer(QStringLiteral("intArtId")));
    schedule.strArticleTitle = row.text(QStringLiteral("strArtTitle"));
    schedule.dtStartDate = row.date(QStringLiteral("dtStartDate"));
    schedule.dtTime = row.text(QStringLiteral("dtTime"));
    schedule.strDirId = row.text(QStringLiteral("strDirId"));
    return schedule;
}

QString Class1::getDirnamesSch(qint64 idirid)
{
    const Db::Result result = Store::runStoredQuery(QStringLiteral("proc_GetDirNameSch"), { idirid });
    // Uses the last returned row; an empty QString when the id has no directory.
    return result.rows.isEmpty() ? QString() : result.rows.last().text(QStringLiteral("strArtDir"));
}

void Class1::UpdateSchArtStatus(Store::ScheduleId scheduleId, const QString& strdirnames)
{
    // Marks the schedule as done and records its directory text, passed with a 60000 limit.
    Store::runLocalStatement(QStringLiteral("update tSchedule set bitArtDone = 1, strDirDone = ? where intId = ?"),
        { Store::textParameter(strdirnames, 60000), scheduleId.value() });
}

void Class1::DeleteSchedule(Store::ScheduleId scheduleId)
{
    Store::runLocalStatement(QStringLiteral("delete from tSchedule where intId = ?"), { scheduleId.value() });
}

bool Class1::GetSchArtId(Store::ArticleId intArtId)
{
    // True when proc_GetSchArtId returns any row for the article, however many.
    return !Store::runStoredQuery(QStringLiteral("proc_GetSchArtId"), { intArtId.value() }).rows.isEmpty();
}
