/*
 * Turns directory listings into ReportList rows and edits single cells of rows already shown.
 * `rows` builds one row per listing, padding the ranks and writing dates as "yyyy-MM-dd" so that
 * sorting by text orders them, and `fill` adds those rows to a list and then renumbers every row
 * by where it now stands. `positionOf` and `idAt` map between a directory and a row through the
 * row's key, which holds the id as text. The `set…` functions change one cell with the icons and
 * tooltips a fill would give, though `setMark` never gives a tooltip.
 */
#include "submitter/DirectoryRow.h"

#include <QLocale>

namespace DirectoryRow {

namespace {

    // A longer text is cut to `width` unless it is `whole`.
    QString rightAligned(const QString& text, int width, bool whole = false)
    {
        // With `whole` false a longer text keeps only its first `width` characters, so
        // "abcdefghijkl" at width 10 becomes "abcdefghij"; with `whole` true it is returned as it
        // is.
        return text.rightJustified(width, QLatin1Char(' '), !whole);
    }

    // The default locale with group separators forced on, so `toString(1234567)` inserts
    // separators even when the default locale's options would leave them out.
    QLocale groupingLocale()
    {
        QLocale locale;
        locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
        return locale;
    }

    void setIcon(ReportCell& cell, const QString& icon, const QString& tag)
    {
        cell.reportIcon = icon;
        cell.tag = tag;
    }

    QString yesOr(bool flag, const QString& otherwise)
    {
        return flag ? QStringLiteral("Yes") : otherwise;
    }

    // Column 0 and column 1 both carry the running number, and the key is the directory id as
    // text, which `positionOf` and `idAt` read back.
    ReportRow row(const Store::DirectoryListing& listing, int number, const QList<Store::DirectoryId>& autoChecked)
    {
        ReportRow item;
        item.text = QString::number(number);
        item.key = listing.id.toString();
        item.subItem(1).text = item.text;
        item.subItem(2).text = listing.name.isNull() ? QStringLiteral("-") : listing.name;
        item.subItem(4).text = pageRank(listing.pageRank);
        item.subItem(5).text = trafficRank(listing.trafficRank);
        item.subItem(6).text = date(listing.lastSubmitted);
        item.subItem(7).text = date(listing.addedOn);
        // An unknown HTML flag shows "-", true shows "Yes", and false leaves the cell empty.
        item.subItem(8).text = listing.html ? yesOr(*listing.html, {}) : QStringLiteral("-");
        // A login that is unknown or false both show "-".
        item.subItem(9).text = yesOr(listing.login.value_or(false), QStringLiteral("-"));
        // The cell shows "-" only when the login flag holds a value and the login is not complete;
        // it stays empty when the login is complete or the flag is unknown.
        item.subItem(10).text = listing.loginComplete || !listing.login ? QString() : QStringLiteral("-");
        item.subItem(11).text = yesOr(listing.autoSubmit, {});
        item.subItem(14).text = listing.notes;

        // Every row gets the edit icon; the stored-login and auto-check icons are set only when
        // their condition holds, and the favourite cell always gets one of two icons.
        setIcon(item.subItem(3), QStringLiteral("EditIcon"), QStringLiteral("Add/Edit Login Info"));
        if (listing.loginComplete)
            setIcon(item.subItem(10), QStringLiteral("HasPassword"), QStringLiteral("Login Info Added"));
        if (listing.favourite)
            setIcon(item.subItem(13), QStringLiteral("AddFav"), QStringLiteral("Delete from Favorites"));
        else
            setIcon(item.subItem(13), QStringLiteral("Fav"), QStringLiteral("Add to Favorites"));
        // `contains` scans `autoChecked` once per row, so the cost grows with rows times checked
        // ids.
        if (autoChecked.contains(listing.id))
            setIcon(item.subItem(12), QStringLiteral("AutoChecked"), QStringLiteral("Successful Auto Submission"));
        return item;
    }

} // namespace

QString pageRank(std::optional<qint64> rank)
{
    if (!rank)
        return QStringLiteral("-");
    // Padding never cuts the text: 7 becomes "  7", 100 stays "100", and 1234 stays "1234".
    return QString::number(*rank).rightJustified(3, QLatin1Char(' '));
}

// A Null rank gives "-", but an empty or blank one is not a number and comes out as ten spaces.
QString trafficRank(const QString& rank)
{
    if (rank.isNull())
        return QStringLiteral("-");
    const QString text = rank.trimmed();
    bool number = false;
    const qint64 value = text.toLongLong(&number);
    // Text that is not a number is padded and cut to ten characters.
    if (!number)
        return rightAligned(text, 10);
    // A rank whose separators would not fit shows its digits without them; a number is never
    // cut, since fewer digits would read as a better rank.
    static const QLocale locale = groupingLocale();
    // The locale is built once, on the first call. For example, 1234567 groups as "1,234,567" (9
    // characters) and is shown as " 1,234,567"; 12345678901 groups to 14 characters, so
    // "12345678901" is shown whole at 11 characters.
    const QString grouped = locale.toString(value);
    return rightAligned(grouped.size() <= 10 ? grouped : QString::number(value), 10, true);
}

QString date(const QDate& day)
{
    // An invalid or null date shows "-", the same mark a Null value gets in the other columns.
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("-");
}

QList<ReportRow> rows(const QList<Store::DirectoryListing>& listings, const QList<Store::DirectoryId>& autoChecked)
{
    QList<ReportRow> made;
    made.reserve(listings.size());
    for (const Store::DirectoryListing& listing : listings)
        made.append(row(listing, int(made.size()) + 1, autoChecked));
    return made;
}

void fill(
    ReportList& list, const QList<Store::DirectoryListing>& listings, const QList<Store::DirectoryId>& autoChecked)
{
    // An empty `listings` leaves the list alone, so its rows keep their numbers and ticks.
    if (listings.isEmpty())
        return;
    list.add(rows(listings, autoChecked));
    // A sorted list puts the rows where the sort says; the numbers follow what is shown.
    list.editRows([](int position, ReportRow& item) {
        item.text = QString::number(position + 1);
        item.subItem(1).text = item.text;
        item.checked = false;
    });
}

int positionOf(const ReportList& list, Store::DirectoryId directory)
{
    const QString key = directory.toString();
    // A linear scan that returns the first row whose key matches.
    for (int position = 0; position < list.count(); ++position) {
        if (list.row(position).key == key)
            return position;
    }
    return -1;
}

Store::DirectoryId idAt(const ReportList& list, int position)
{
    // A position outside the list yields a default-constructed id.
    return position >= 0 && position < list.count() ? Store::DirectoryId(list.row(position).key.toLongLong())
                                                    : Store::DirectoryId();
}

namespace {

    void setIcon(ReportList& list, int position, Column column, const QString& icon, const QString& tag)
    {
        list.setReportIcon(position, column, icon);
        list.setTag(position, column, tag);
    }

} // namespace

void setMark(ReportList& list, int position, Mark mark)
{
    switch (mark) {
    case Mark::None:
        // `Mark::None` clears both the icon and the tag of the cell.
        setIcon(list, position, Column::SubmissionMark, QString(), QString());
        break;
    case Mark::UnderWay:
        setIcon(list, position, Column::SubmissionMark, QStringLiteral("AutoCheckedRed"), QString());
        break;
    case Mark::Submitted:
        // The tooltip comes with a mark that a fill restores, not with a fresh one.
        setIcon(list, position, Column::SubmissionMark, QStringLiteral("AutoChecked"), QString());
        break;
    }
}

void setLastSubmitted(ReportList& list, int position, const QDate& day)
{
    // Uses the same `date` format as a fill, so an invalid day shows "-".
    list.setText(position, Column::LastSubmitted, date(day));
}

void setFavourite(ReportList& list, int position, bool favourite)
{
    if (favourite)
        setIcon(list, position, Column::Favourite, QStringLiteral("AddFav"), QStringLiteral("Delete from Favorites"));
    else
        setIcon(list, position, Column::Favourite, QStringLiteral("Fav"), QStringLiteral("Add to Favorites"));
}

void setLoginStored(ReportList& list, int position)
{
    setIcon(list, position, Column::LoginStored, QStringLiteral("HasPassword"), QStringLiteral("Login Info Added"));
}

} // namespace DirectoryRow
