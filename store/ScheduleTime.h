#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

// A schedule's time of day, "HH:MM:SS" on a 12-hour clock with "AM" or "PM" (stored as
// "HH:MM:SS AM"), and the moment the schedule is due. The one reading of it for the schedule
// window's check, the store and Trevalle, so what the window accepts is what Trevalle runs.
namespace Store::ScheduleTime {

// The typed time with its blanks trimmed, and "0" put in front when it is short and its first
// ":" is its second character ("9:30:00" becomes "09:30:00").
QString padded(const QString& typed);

// The time of day a padded time names with its half: two digits, ":", two digits, ":", two
// digits, with the hour from 0 to 12 and minutes and seconds from 0 to 59; none for anything
// else. 12:MM AM is just after midnight, 12:MM PM just after noon; hour 0 counts as 12.
std::optional<QTime> timeOfDay(const QString& paddedTime, const QString& amPm);

// What the user is told of a time that timeOfDay refuses.
QString invalidTimeText();

// The local moment at which a schedule for `time` on `date` is due. A time the clocks skip
// when they spring forward is due at the first moment after the skip; a time they repeat in
// autumn is due at its first occurrence, so it runs once.
QDateTime dueMoment(const QDate& date, const QTime& time);

// The due time as the schedule lists show it ("yyyy-mm-dd hh:mm:ss", local time) as a due
// moment; invalid for "-" or any other text.
QDateTime dueFromCell(const QString& cell);

// A moment before the present second of the program's clock cannot be scheduled; the present
// second itself, whatever its milliseconds, can.
bool isPast(const QDateTime& moment);

} // namespace Store::ScheduleTime
