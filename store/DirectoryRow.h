#pragma once

#include "platform/Db.h"
#include "store/ReportList.h"

#include <QString>
#include <QStringList>

// The fifteen columns of a directory-list row, written so that sorting by text sorts
// numbers and dates: ranks right-aligned to fixed widths, dates as "yyyy-mm-dd", "-" for
// a Null value.
namespace DirectoryRow {

QString pageRank(const QVariant& value); // "  7"; "  0"; "-"
QString trafficRank(const QVariant& value); // " 1,234,567"; the digits alone when that is too long; "-"
QString date(const QVariant& value); // "yyyy-mm-dd"; "-"

// Writes columns 1 to 14 of `item` (whose key is its directory's id) from one row of
// proc_GetDirDetails; `autoChecked` holds the ids of the directories marked "AutoChecked".
void write(ReportRow& item, const Db::Row& row, const QStringList& autoChecked);

} // namespace DirectoryRow
