/*
 * Checks and converts the schedule window's 12-hour time text without any widget. `padded` trims
 * the blanks and adds a leading zero. `isValid` splits the text at its colons and range-checks
 * each part. `moment` turns a valid time plus AM or PM into a date and time. `isValid` and
 * `moment` share the `parts` and `number` helpers. `moment` dereferences `number`'s results
 * unchecked, so the text given to it must already have passed `isValid`.
 */
#include "dialogs/ScheduleTimeRules.h"

#include <QStringList>

#include <optional>

namespace {

const QLatin1Char colon(':');

// Only spaces are removed; tabs and other whitespace stay, unlike QString::trimmed.
QString trimmedBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

// The hour, minutes and seconds; a third part keeps any further colons.
QStringList parts(const QString& time)
{
    const qsizetype first = time.indexOf(colon);
    if (first < 0)
        return { time };
    const qsizetype second = time.indexOf(colon, first + 1);
    if (second < 0)
        return { time.left(first), time.mid(first + 1) };
    return { time.left(first), time.mid(first + 1, second - first - 1), time.mid(second + 1) };
}

// Empty for a missing part, a part that is not a whole number, or one outside 0..highest. With
// "1:2:3:45" the third part is "3:45", which fails to read as a number.
std::optional<int> number(const QStringList& parts, int index, int highest)
{
    if (index >= parts.size())
        return std::nullopt;
    bool ok = false;
    const int value = parts.at(index).toInt(&ok);
    if (!ok || value < 0 || value > highest)
        return std::nullopt;
    return value;
}

} // namespace

namespace ScheduleTimeRules {

QString padded(const QString& typed)
{
    const QString time = trimmedBlanks(typed);
    // For example, "9:30:00" (7 characters, first colon at index 1) becomes "09:30:00", while
    // "10:30:00" is returned unchanged.
    if (time.size() < 8 && time.indexOf(colon) == 1)
        return QLatin1Char('0') + time;
    return time;
}

bool isValid(const QString& paddedTime)
{
    if (paddedTime.size() != 8)
        return false;
    const QStringList p = parts(paddedTime);
    return number(p, 0, 12) && number(p, 1, 59) && number(p, 2, 59);
}

QDateTime moment(const QDate& date, const QString& paddedTime, const QString& amPm)
{
    const QStringList p = parts(paddedTime);
    // The % 12 turns 12 into 0, so 12 AM is hour 0 and 12 PM hour 12; 09 PM gives 9 + 12 = 21, and
    // 00 AM gives 0.
    const int hour = *number(p, 0, 12) % 12 + (amPm == QLatin1String("PM") ? 12 : 0);
    return QDateTime(date, QTime(hour, *number(p, 1, 59), *number(p, 2, 59)));
}

bool isPast(const QDateTime& moment, const QDateTime& now)
{
    return now > moment;
}

} // namespace ScheduleTimeRules
