#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// What the schedule window checks of a schedule's time of day ("HH:MM:SS" on a 12-hour
// clock with AM or PM), without the window.
namespace ScheduleTimeRules {

// The typed time with its blanks trimmed, and "0" put in front when it is short and its first
// ":" is its second character ("9:30:00" becomes "09:30:00").
QString padded(const QString& typed);

// A padded time is valid when it is 8 characters long, its hour lies from 0 to 12 and its
// minutes and seconds from 0 to 59.
bool isValid(const QString& paddedTime);

// The moment a valid time names on `date`: 12:MM AM is just after midnight, 12:MM PM just
// after noon, and hour 0 counts as 12.
QDateTime moment(const QDate& date, const QString& paddedTime, const QString& amPm);

// A moment before `now` cannot be scheduled; the present second itself can.
bool isPast(const QDateTime& moment, const QDateTime& now);

} // namespace ScheduleTimeRules
