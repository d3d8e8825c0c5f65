#pragma once

#include "platform/ReportList.h"
#include "store/Records.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The fifteen columns of a directory-list row, drawn from a directory's listing so that
// sorting by text sorts numbers and dates: ranks right-aligned to fixed widths, dates as
// "yyyy-mm-dd", "-" for a Null value. The submitter window and Trevalle's hidden window both
// fill their lists with these rows.
namespace DirectoryRow {

// The columns, numbered from 0 as the list shows them.
enum Column : int {
    Number, // hidden: the row's position, from 1
    Serial, // S.No
    Name,
    Edit, // icon
    PageRank,
    TrafficRank,
    LastSubmitted, // of the article the list is filled for
    AddedOn,
    Html,
    Login, // the directory has a login form
    LoginStored, // icon
    AutoSubmit,
    SubmissionMark, // icon: the automatic-submission mark
    Favourite, // icon
    Notes,
    ColumnCount
};

QString pageRank(std::optional<qint64> rank); // "  7"; "  0"; "-"
QString trafficRank(const QString& rank); // " 1,234,567"; the digits alone, whole, when that is too long; "-"
QString date(const QDate& day); // "yyyy-mm-dd"; "-"

// One row per listing, in their order, numbered 1, 2, 3 ... in columns 0 and 1 and keyed by
// its directory's id; `autoChecked` holds the ids of the directories marked "AutoChecked".
QList<ReportRow> rows(const QList<Store::DirectoryListing>& listings, const QList<Store::DirectoryId>& autoChecked);

// Adds the rows of `listings` to `list`, where its sort puts them, then numbers every row of
// the list as shown and unticks it.
void fill(
    ReportList& list, const QList<Store::DirectoryListing>& listings, const QList<Store::DirectoryId>& autoChecked);

// The position of the directory's row in `list`; -1 when none shows it.
int positionOf(const ReportList& list, Store::DirectoryId directory);
// The directory of the row at `position`.
Store::DirectoryId idAt(const ReportList& list, int position);

// Changes of a shown row, drawn as a fill draws them.
enum class Mark { None, UnderWay, Submitted };
void setMark(ReportList& list, int position, Mark mark);
void setLastSubmitted(ReportList& list, int position, const QDate& day);
void setFavourite(ReportList& list, int position, bool favourite);
void setLoginStored(ReportList& list, int position);

} // namespace DirectoryRow
