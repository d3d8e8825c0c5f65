// The one reading of a schedule's time: what the schedule window checks, what the store keeps
// and lists, and the moment Trevalle runs it, also on the nights the clocks change.

#include "StoreFixture.h"

#include "store/ScheduleTime.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestClock.h"

namespace {

using namespace Store::ScheduleTime;
using ScheduleTimeStoreTest = StoreTest;

// padded only trims blanks and adds a zero before a single-digit hour. timeOfDay then accepts only
// two ASCII digits in each part, with hours 00 to 12 and minutes and seconds 00 to 59. A sign, an
// inner blank, a third digit or a full-width digit is refused, even where a number conversion
// would accept it.
TEST(ScheduleTime, TypedTimesArePaddedThenReadOnlyInTheirExactShape)
{
    struct Case {
        const char* typed;
        const char* padded;
        bool valid;
    };
    const Case cases[] = {
        { "9:30:00", "09:30:00", true },
        { "00:30:00", "00:30:00", true },
        { "12:59:59", "12:59:59", true },
        { "  9:30:00 ", "09:30:00", true },
        { "9:5:00", "09:5:00", false }, // only the hour gets its zero
        { "10:30", "10:30", false },
        { "12345678", "12345678", false },
        { "13:00:00", "13:00:00", false },
        { "10:60:00", "10:60:00", false },
        { "10:30:60", "10:30:60", false },
        { "1a:30:00", "1a:30:00", false },
        { "10:30:0:", "10:30:0:", false },
        // Signs and blanks that a number conversion would let through.
        { "09: 5:00", "09: 5:00", false },
        { "+9:30:00", "+9:30:00", false },
        { "09:5:000", "09:5:000", false },
        { "-0:30:00", "-0:30:00", false },
        { "09:30: 5", "09:30: 5", false },
        { "１0:30:00", "１0:30:00", false },
    };
    for (const Case& c : cases) {
        const QString padded = Store::ScheduleTime::padded(QString::fromUtf8(c.typed));
        EXPECT_EQ(padded, QString::fromUtf8(c.padded)) << c.typed;
        EXPECT_EQ(timeOfDay(padded, QStringLiteral("AM")).has_value(), c.valid) << c.typed;
    }
    // The half of the day must be exactly "AM" or "PM"; lower case or empty is refused.
    EXPECT_FALSE(timeOfDay(QStringLiteral("09:30:00"), QStringLiteral("am")));
    EXPECT_FALSE(timeOfDay(QStringLiteral("09:30:00"), QString()));
}

TEST(ScheduleTime, TwelveAmIsAfterMidnightTwelvePmAfterNoon)
{
    struct Case {
        const char* time;
        const char* amPm;
        QTime expected;
    };
    // The hour is taken modulo 12, and PM adds 12: 12 AM is 00, 00 PM is 12, and 11 PM is 23.
    const Case cases[] = {
        { "12:00:00", "AM", QTime(0, 0, 0) },
        { "12:30:15", "PM", QTime(12, 30, 15) },
        { "00:10:00", "AM", QTime(0, 10, 0) },
        { "00:10:00", "PM", QTime(12, 10, 0) },
        { "11:59:59", "PM", QTime(23, 59, 59) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(timeOfDay(QString::fromLatin1(c.time), QString::fromLatin1(c.amPm)), c.expected) << c.time << c.amPm;
}

// isPast compares whole seconds. At noon plus 999 milliseconds, noon is not yet past; only after
// the clock advances is it past.
TEST(ScheduleTime, ThePresentSecondIsNotPastWhateverItsMilliseconds)
{
    const QDateTime noon(QDate(2026, 12, 14), QTime(12, 0, 0));
    TestClock clock(noon.addMSecs(999));
    EXPECT_FALSE(isPast(noon));
    EXPECT_FALSE(isPast(noon.addSecs(1)));
    clock.advance(1);
    EXPECT_TRUE(isPast(noon));
}

// The clocks of New York spring forward at 02:00 on 8 March 2026 and fall back at 02:00 on
// 1 November; those of Berlin at 02:00 on 29 March and 03:00 on 25 October.
TEST(ScheduleTime, ATimeTheClocksSkipIsDueWhenTheyJumpARepeatedOneAtItsFirstOccurrence)
{
    struct Case {
        const char* zone;
        QDate date;
        QTime time;
        const char* dueUtc;
    };
    // In New York, every time from 02:00 to 03:00 on 8 March falls in the gap and is due at
    // 07:00Z, the moment of the jump. On 1 November, 01:30 is taken at its first, daylight
    // occurrence, 05:30Z. In Berlin, 02:30 falls in the gap on 29 March and is due at 01:00Z; on
    // 25 October it is the first occurrence at 00:30Z. UTC has no gap.
    const Case cases[] = {
        { "America/New_York", QDate(2026, 3, 8), QTime(1, 59, 59), "2026-03-08T06:59:59Z" },
        { "America/New_York", QDate(2026, 3, 8), QTime(2, 0, 0), "2026-03-08T07:00:00Z" },
        { "America/New_York", QDate(2026, 3, 8), QTime(2, 30, 15), "2026-03-08T07:00:00Z" },
        { "America/New_York", QDate(2026, 3, 8), QTime(3, 0, 0), "2026-03-08T07:00:00Z" },
        { "America/New_York", QDate(2026, 3, 8), QTime(3, 30, 0), "2026-03-08T07:30:00Z" },
        { "America/New_York", QDate(2026, 11, 1), QTime(0, 59, 59), "2026-11-01T04:59:59Z" },
        { "America/New_York", QDate(2026, 11, 1), QTime(1, 30, 0), "2026-11-01T05:30:00Z" },
        { "America/New_York", QDate(2026, 11, 1), QTime(2, 0, 0), "2026-11-01T07:00:00Z" },
        { "Europe/Berlin", QDate(2026, 3, 29), QTime(2, 30, 0), "2026-03-29T01:00:00Z" },
        { "Europe/Berlin", QDate(2026, 10, 25), QTime(2, 30, 0), "2026-10-25T00:30:00Z" },
        { "Europe/Berlin", QDate(2026, 10, 25), QTime(3, 30, 0), "2026-10-25T02:30:00Z" },
        { "UTC", QDate(2026, 3, 8), QTime(2, 30, 0), "2026-03-08T02:30:00Z" },
    };
    for (const Case& c : cases) {
        ScopedTimeZone zone(c.zone);
        const QDateTime due = dueMoment(c.date, c.time);
        EXPECT_EQ(due.toUTC().toString(Qt::ISODate), QString::fromLatin1(c.dueUtc))
            << c.zone << ' ' << c.time.toString().toStdString();
        // Qt::UTC only serves to write the date and time as text. dueFromCell must read that text
        // as local wall time and reach the same moment as dueMoment.
        const QString cell = QDateTime(c.date, c.time, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        EXPECT_EQ(dueFromCell(cell), due) << cell.toStdString();
    }
}

TEST(ScheduleTime, AGapTimeOnTheSpringNightIsNotPastBeforeTheJump)
{
    ScopedTimeZone zone("America/New_York");
    TestClock clock(QDateTime(QDate(2026, 3, 8), QTime(1, 0, 0)));
    // At 01:00 local time, neither a time in the gap nor 01:30 is past yet.
    EXPECT_FALSE(isPast(dueMoment(QDate(2026, 3, 8), QTime(2, 30, 0))));
    EXPECT_FALSE(isPast(dueMoment(QDate(2026, 3, 8), QTime(1, 30, 0))));
}

// What the store lists as the due time is what the window's reading names, for every stored
// time; a time the reading refuses has no due time in the list either.
TEST_F(ScheduleTimeStoreTest, TheListedDueTimeAgreesWithTheReading)
{
    // Besides valid times, the list holds signs, inner blanks, hours above 12, lower-case halves,
    // a trailing letter, two blanks, a hyphen and a non-breaking space before the half of the day.
    const char* const stored[] = { "12:30:00 AM", "12:30:00 PM", "00:05:09 PM", "11:59:59 PM", "09: 5:00 AM",
        "+9:30:00 AM", "09:5:000 AM", "-0:30:00 PM", "9:30:00 AM", "13:00:00 AM", "19:30:00 PM", "10:00:00 am",
        "10:00:00 pM", "10:00:00 AMX", "10:00:00  PM", "10:00:00-PM", "10:00:00 \xc2\xa0PM" };
    for (const char* text : stored) {
        sql(QStringLiteral("delete from tSchedule"));
        sql(QStringLiteral("insert into tSchedule (intArtId, dtStartDate, dtTime) values (1, '2026-12-20', ?)"),
            { QString::fromUtf8(text) });
        const QList<Store::Schedule> pending = Class1().GetSchDetails();
        ASSERT_EQ(pending.size(), 1);
        const QString time = QString::fromUtf8(text);
        // The window stores its time, one blank and its half of the day.
        const std::optional<QTime> read
            = time.at(8) == QLatin1Char(' ') ? timeOfDay(time.left(8), time.mid(9)) : std::nullopt;
        const QString cell = pending[0].nextSchedule;
        // The listed cell must equal the reading's date and time, or be a null text when the
        // reading refuses it, so the stored listing and the window's reading never disagree.
        EXPECT_EQ(cell,
            read ? QDateTime(QDate(2026, 12, 20), *read).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString())
            << text;
    }
}

TEST_F(ScheduleTimeStoreTest, AScheduleWithATimeThatCannotBeReadIsNotStored)
{
    Store::ScheduleEntry schedule;
    schedule.intArtId = Store::ArticleId(addArticle(QStringLiteral("Article")));
    schedule.strDirId = QStringLiteral(",1");
    schedule.dtStartDate = QDate(2026, 12, 20);
    for (const char* time : { "09: 5:00", "+9:30:00", "09:5:000", "-0:30:00" }) {
        schedule.dtTime = QString::fromLatin1(time);
        schedule.strAmPm = QStringLiteral("AM");
        // Each of these times makes AddSchedule throw, and the count below shows that none was
        // stored.
        EXPECT_THROW(Class1().AddSchedule(schedule), std::exception) << time;
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) as v from tSchedule")).toInt(), 0);
}

} // namespace
