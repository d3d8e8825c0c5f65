/*
 * Tests the time rules the schedule window relies on: padding a typed time, checking its shape and
 * ranges, turning a 12-hour time with AM or PM into a moment on a given day, and deciding whether
 * a moment is already past.
 */
#include "dialogs/ScheduleTimeRules.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(ScheduleTime, TypedTimesArePaddedThenCheckedForTheirShapeAndRanges)
{
    struct Case {
        const char* typed;
        const char* padded;
        bool valid;
    };
    // Padding trims the spaces and gives a one-digit hour its leading zero, so "  9:30:00 "
    // becomes "09:30:00". An hour of 00 passes, 13 does not, and minutes or seconds of 60 fail.
    const Case cases[] = {
        { "9:30:00", "09:30:00", true }, { "00:30:00", "00:30:00", true }, { "12:59:59", "12:59:59", true },
        { "  9:30:00 ", "09:30:00", true }, { "9:5:00", "09:5:00", false }, // only the hour gets its zero
        { "10:30", "10:30", false }, { "12345678", "12345678", false }, { "13:00:00", "13:00:00", false },
        { "10:60:00", "10:60:00", false }, { "10:30:60", "10:30:60", false }, { "1a:30:00", "1a:30:00", false },
        { "10:30:0:", "10:30:0:", false }, // the third part keeps the further colon
    };
    for (const Case& c : cases) {
        const QString padded = ScheduleTimeRules::padded(QString::fromLatin1(c.typed));
        EXPECT_EQ(padded, QString::fromLatin1(c.padded)) << c.typed;
        EXPECT_EQ(ScheduleTimeRules::isValid(padded), c.valid) << c.typed;
    }
}

TEST(ScheduleTime, TwelveAmIsAfterMidnightTwelvePmAfterNoonAndThePresentSecondPasses)
{
    const QDate day(2026, 12, 14);
    struct Case {
        const char* time;
        const char* amPm;
        QTime expected;
    };
    // 12 AM becomes hour 0 and 12 PM stays hour 12; any other PM hour gains 12, so 11:59:59 PM is
    // 23:59:59.
    const Case cases[] = {
        { "12:00:00", "AM", QTime(0, 0, 0) },
        { "12:30:15", "PM", QTime(12, 30, 15) },
        { "00:10:00", "AM", QTime(0, 10, 0) },
        { "11:59:59", "PM", QTime(23, 59, 59) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScheduleTimeRules::moment(day, QString::fromLatin1(c.time), QString::fromLatin1(c.amPm)),
            QDateTime(day, c.expected))
            << c.time << c.amPm;
    }

    const QDateTime noon(day, QTime(12, 0, 0));
    const QDateTime twelvePm = ScheduleTimeRules::moment(day, QStringLiteral("12:00:00"), QStringLiteral("PM"));
    const QDateTime twelveAm = ScheduleTimeRules::moment(day, QStringLiteral("12:00:00"), QStringLiteral("AM"));
    // A moment equal to the present is not past; one second later it is.
    EXPECT_FALSE(ScheduleTimeRules::isPast(twelvePm, noon));
    EXPECT_TRUE(ScheduleTimeRules::isPast(twelvePm, noon.addSecs(1)));
    // 12 AM is the first moment of the day, so it is past at noon but not in the last second of
    // the day before.
    EXPECT_TRUE(ScheduleTimeRules::isPast(twelveAm, noon));
    EXPECT_FALSE(ScheduleTimeRules::isPast(twelveAm, QDateTime(day.addDays(-1), QTime(23, 59, 59))));
}

} // namespace
