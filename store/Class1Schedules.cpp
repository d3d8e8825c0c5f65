// Class1: the submission history and the schedules, the hand-off record between Velloric
// and Trevalle.

#include "store/Class1.h"

#include "platform/Failure.h"
#include "store/Records.h"
#include "store/ScheduleProgress.h"
#include "store/ScheduleTime.h"
#include "store/StoredQuery.h"
#include "store/SubmissionWindow.h"

namespace {

// A list cell: the value as text, `nullText` for Null.
QString cellText(const Db::Row& row, const QString& column, const QString& nullText)
{
    return row.isNull(column) ? nullText : row.text(column);
}

// Adds one row per result row, numbered from 1; its sub-items are the columns in order.
void fillRows(ReportList& list, const Db::Result& result, const QStringList& columns, const QString& nullText)
{
    QList<ReportRow> rows;
    rows.reserve(result.rows.size());
    for (const Db::Row& row : result.rows) {
        ReportRow& item = rows.emplace_back();
        item.text = QString::number(rows.size());
        for (int i = 0; i < columns.size(); ++i)
            item.subItem(i + 1).text = cellText(row, columns.at(i), nullText);
    }
    list.add(rows);
}

const QString dash = QStringLiteral("-");

} // namespace

void Class1::GetHistory(ReportList& ListView1)
{
    fillRows(ListView1, Store::runStoredQuery(QStringLiteral("proc_GetHistory")),
        { QStringLiteral("strArticleName"), QStringLiteral("strDirectory"), QStringLiteral("strDatetime"),
            QStringLiteral("strStatus") },
        QString());
}

bool Class1::AddHistory(const Class1& objHistory)
{
    // A long result address (or title) is shortened to what its column holds: the line is kept.
    const auto shortened = [](const QString& text) {
        constexpr int size = 250;
        return text.size() > size ? text.left(size - 1) + QChar(0x2026) : text;
    };
    Store::runStoredQuery(QStringLiteral("proc_InsertHistory"),
        { Store::textParameter(shortened(objHistory.strNameofArt), 250),
            Store::textParameter(shortened(objHistory.strdirectory), 250),
            Store::textParameter(objHistory.strdtTime, 250), Store::textParameter(objHistory.strStatus, 250) });
    return true;
}

QStringList Class1::GetdirNameSchedule()
{
    const QVariant articleId = Store::idParameter(submissionWindow().currentArticleId());
    const Db::Result result = Store::runStoredQuery(QStringLiteral("proc_GetAutoDetails"), { articleId });
    QList<ReportRow> rows;
    QStringList items;
    for (const Db::Row& row : result.rows) {
        ReportRow& item = rows.emplace_back();
        item.text = QString::number(rows.size());
        item.key = QString::number(row.integer(QStringLiteral("intDirId")));
        item.subItem(1).text = item.text;
        item.subItem(2).text = cellText(row, QStringLiteral("strArtDir"), dash);
        items.append(Store::IdNameText::build(
            { row.integer(QStringLiteral("intDirId")), row.text(QStringLiteral("strArtDir")) }));
    }
    scheduleWindow().directoryList().add(rows);
    return items;
}

bool Class1::AddSchedule(const Class1& objSch)
{
    // Only a time that Trevalle reads is stored, so no confirmed schedule waits for ever.
    if (!Store::ScheduleTime::timeOfDay(objSch.dtTime, objSch.strAmPm))
        throw Failure(QStringLiteral("Please enter valid time format (HH:MM:SS)."));
    ScheduleWindow& window = scheduleWindow();
    QVariantList parameters { Store::idParameter(window.scheduleArticleId()),
        Store::textParameter(objSch.strDirId.mid(1), 2500), Store::dateParameter(objSch.dtStartDate),
        Store::textParameter(objSch.dtTime + QLatin1Char(' ') + objSch.strAmPm, 50), false };
    if (objSch.intSchId != 0) {
        // Checked and stored at once, so Trevalle starts no directory in between: what it has
        // run stays, and what the edit adds is run as a new pending part of the schedule.
        Store::LocalBatch batch;
        Db::Transaction transaction(batch.session());
        Store::checkScheduleEdit(objSch.intSchId, parameters.at(0).toLongLong(), objSch.strDirId.mid(1));
        parameters.append(objSch.intSchId);
        Store::runStoredQuery(QStringLiteral("proc_EditSchedule"), parameters);
        transaction.commit();
    } else {
        Store::runStoredQuery(QStringLiteral("proc_InsertSchedule"), parameters);
    }
    window.pendingSchedules().clear();
    GetSchDetails(window.pendingSchedules());
    return true;
}

void Class1::GetSchDetails(ReportList& ListView1, bool)
{
    fillRows(ListView1, Store::runStoredQuery(QStringLiteral("proc_GetScheduleDetails")),
        { QStringLiteral("ID"), QStringLiteral("intArtId"), QStringLiteral("strArtTitle"),
            QStringLiteral("nextSchedule"), QStringLiteral("strDirId") },
        dash);
}

void Class1::GetCompletedDetails(ReportList& ListView1, bool)
{
    fillRows(ListView1, Store::runStoredQuery(QStringLiteral("proc_GetCompleteSchDetails")),
        { QStringLiteral("ID"), QStringLiteral("intArtId"), QStringLiteral("strArtTitle"),
            QStringLiteral("nextSchedule"), QStringLiteral("strDirDone") },
        dash);
}

void Class1::GetSchToEdit(const Class1& objSch)
{
    for (const Db::Row& row : Store::runStoredQuery(QStringLiteral("proc_GetSchedule"), { objSch.intSchId }).rows) {
        intArtId = row.isNull(QStringLiteral("intArtId")) ? 0 : row.integer(QStringLiteral("intArtId"));
        strArticleTitle = row.text(QStringLiteral("strArtTitle"));
        dtStartDate = row.date(QStringLiteral("dtStartDate"));
        dtTime = row.text(QStringLiteral("dtTime"));
        strDirId = row.text(QStringLiteral("strDirId"));
    }
}

QString Class1::getDirnamesSch(qint64 idirid)
{
    const Db::Result result = Store::runStoredQuery(QStringLiteral("proc_GetDirNameSch"), { idirid });
    return result.rows.isEmpty() ? QString() : result.rows.last().text(QStringLiteral("strArtDir"));
}

void Class1::UpdateSchArtStatus(qint64 scheduleId, const QString& strdirnames)
{
    Store::runLocalStatement(QStringLiteral("update tSchedule set bitArtDone = 1, strDirDone = ? where intId = ?"),
        { Store::textParameter(strdirnames, 60000), scheduleId });
}

void Class1::DeleteSchedule(const Class1& objSch)
{
    Store::runLocalStatement(QStringLiteral("delete from tSchedule where intId = ?"), { objSch.intSchId });
}

bool Class1::GetSchArtId(qint64 intArtId)
{
    return !Store::runStoredQuery(QStringLiteral("proc_GetSchArtId"), { intArtId }).rows.isEmpty();
}
