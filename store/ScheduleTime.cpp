#include "store/ScheduleTime.h"

#include "platform/Clock.h"

#include <QTimeZone>

namespace {

const QLatin1Char colon(':');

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

// The two ASCII digits at `at`, when they are two digits and no higher than `highest`.
std::optional<int> twoDigits(const QString& text, qsizetype at, int highest)
{
    const QChar tens = text.at(at);
    const QChar ones = text.at(at + 1);
    if (tens < QLatin1Char('0') || tens > QLatin1Char('9') || ones < QLatin1Char('0') || ones > QLatin1Char('9'))
        return std::nullopt;
    const int value = (tens.unicode() - '0') * 10 + (ones.unicode() - '0');
    return value <= highest ? std::optional(value) : std::nullopt;
}

} // namespace

namespace Store::ScheduleTime {

QString padded(const QString& typed)
{
    const QString time = trimmedBlanks(typed);
    if (time.size() < 8 && time.indexOf(colon) == 1)
        return QLatin1Char('0') + time;
    return time;
}

QString invalidTimeText()
{
    return QStringLiteral("Please enter a valid time of day as HH:MM:SS on the 12-hour clock, with two digits "
                          "each (for example 09:30:00), and choose AM or PM.");
}

std::optional<QTime> timeOfDay(const QString& paddedTime, const QString& amPm)
{
    const bool am = amPm == QLatin1String("AM");
    if (paddedTime.size() != 8 || paddedTime.at(2) != colon || paddedTime.at(5) != colon
        || !(am || amPm == QLatin1String("PM")))
        return std::nullopt;
    const std::optional<int> hour = twoDigits(paddedTime, 0, 12);
    const std::optional<int> minutes = twoDigits(paddedTime, 3, 59);
    const std::optional<int> seconds = twoDigits(paddedTime, 6, 59);
    if (!hour || !minutes || !seconds)
        return std::nullopt;
    return QTime(*hour % 12 + (am ? 0 : 12), *minutes, *seconds);
}

QDateTime dueMoment(const QDate& date, const QTime& time)
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // The wall reading taken as UTC: the moment it names lies one offset away from it.
    const QDateTime reading(date, time, Qt::UTC);
    const int before = zone.offsetFromUtc(reading.addDays(-1));
    const int after = zone.offsetFromUtc(reading.addDays(1));
    // The larger offset gives the earlier moment: the first of a repeated hour.
    for (const int offset : { qMax(before, after), qMin(before, after) }) {
        const QDateTime moment = reading.addSecs(-offset);
        if (zone.offsetFromUtc(moment) == offset)
            return moment.toLocalTime();
    }
    // Skipped by the clocks: due when they jump, the first moment after the reading.
    return zone.nextTransition(reading.addSecs(-after)).atUtc.toLocalTime();
}

QDateTime dueFromCell(const QString& cell)
{
    const QDate date = QDate::fromString(cell.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(cell.mid(10), QStringLiteral(" HH:mm:ss"));
    if (cell.size() != 19 || !date.isValid() || !time.isValid())
        return {};
    return dueMoment(date, time);
}

bool isPast(const QDateTime& moment)
{
    return Clock::now().toSecsSinceEpoch() > moment.toSecsSinceEpoch();
}

} // namespace Store::ScheduleTime
