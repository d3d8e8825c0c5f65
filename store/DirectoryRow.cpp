/*
 * Fills one report row's text and icon cells from a proc_GetDirDetails row. pageRank, trafficRank
 * and date shape values into fixed-width or fixed-form texts that write places in their columns.
 */
#include "store/DirectoryRow.h"

#include <QLocale>

namespace DirectoryRow {

namespace {

    QString rightAligned(const QString& text, int width)
    {
        // The third argument cuts text longer than `width`.
        return text.rightJustified(width, QLatin1Char(' '), true);
    }

    QLocale groupingLocale()
    {
        QLocale locale;
        // Clearing OmitGroupSeparator makes toString group digits by the system locale.
        locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
        return locale;
    }

    void setIcon(ReportCell& cell, const QString& icon, const QString& tag)
    {
        cell.reportIcon = icon;
        cell.tag = tag;
    }

    QString yesWhenTrue(const Db::Row& row, const QString& column, const QString& otherwise)
    {
        return row.flag(column) ? QStringLiteral("Yes") : otherwise;
    }

} // namespace

QString pageRank(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("-");
    // For example 7 gives "  7"; a longer number is padded by nothing and not cut.
    return QString::number(value.toLongLong()).rightJustified(3, QLatin1Char(' '));
}

QString trafficRank(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("-");
    const QString text = value.toString().trimmed();
    bool number = false;
    const qint64 rank = text.toLongLong(&number);
    // A rank that is not a whole number is shown as its own text, right-aligned and cut to 10.
    if (!number)
        return rightAligned(text, 10);
    // A rank whose separators would not fit shows its digits without them, never a number cut
    // in the middle of its groups; only more digits than the column holds are cut.
    static const QLocale locale = groupingLocale();
    const QString grouped = locale.toString(rank);
    // With ',' separators, 123456789 becomes "123,456,789", 11 characters, so " 123456789" is
    // shown instead.
    return rightAligned(grouped.size() <= 10 ? grouped : QString::number(rank), 10);
}

QString date(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("-");
    // Dates and date-times are formatted; any other value keeps its text's first 10 characters.
    if (value.metaType().id() == QMetaType::QDate || value.metaType().id() == QMetaType::QDateTime)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString().left(10);
}

void write(ReportRow& item, const Db::Row& row, const QStringList& autoChecked)
{
    const QString name
        = row.isNull(QStringLiteral("strArtDir")) ? QStringLiteral("-") : row.text(QStringLiteral("strArtDir"));
    // Column 1 repeats the item's own text.
    item.subItem(1).text = item.text;
    item.subItem(2).text = name;
    item.subItem(4).text = pageRank(row.value(QStringLiteral("intGooglePR")));
    item.subItem(5).text = trafficRank(row.value(QStringLiteral("strAlexaRank")));
    item.subItem(6).text = date(row.value(QStringLiteral("dtLastSubmitted")));
    item.subItem(7).text = date(row.value(QStringLiteral("dtAddedOn")));
    // A null bitHtml shows "-", a set one "Yes" and a clear one nothing.
    item.subItem(8).text
        = row.isNull(QStringLiteral("bitHtml")) ? QStringLiteral("-") : yesWhenTrue(row, QStringLiteral("bitHtml"), {});
    item.subItem(9).text = yesWhenTrue(row, QStringLiteral("bitLogin"), QStringLiteral("-"));

    // The password itself is in the keyring; its entry's name says one is stored.
    const bool loginComplete = row.flag(QStringLiteral("bitLogin")) && !row.text(QStringLiteral("strUName")).isEmpty()
        && !row.text(QStringLiteral("strPwdKey")).isEmpty();
    const bool noLoginColumn = row.isNull(QStringLiteral("bitLogin"));
    // Empty when the login is complete (its icon shows that) or bitLogin is null; "-" otherwise.
    item.subItem(10).text = loginComplete || noLoginColumn ? QString() : QStringLiteral("-");
    item.subItem(11).text = yesWhenTrue(row, QStringLiteral("bitAutoSubmit"), {});
    item.subItem(14).text = row.text(QStringLiteral("strUserNotes"));

    // Column 3 always gets the edit icon.
    setIcon(item.subItem(3), QStringLiteral("EditIcon"), QStringLiteral("Add/Edit Login Info"));
    if (loginComplete)
        setIcon(item.subItem(10), QStringLiteral("HasPassword"), QStringLiteral("Login Info Added"));
    if (row.flag(QStringLiteral("bitFav")))
        setIcon(item.subItem(13), QStringLiteral("AddFav"), QStringLiteral("Delete from Favorites"));
    else
        setIcon(item.subItem(13), QStringLiteral("Fav"), QStringLiteral("Add to Favorites"));
    // The directory's id is matched through item.key.
    if (autoChecked.contains(item.key))
        setIcon(item.subItem(12), QStringLiteral("AutoChecked"), QStringLiteral("Successful Auto Submission"));
}

} // namespace DirectoryRow
