/*
 * Checks calendar arithmetic: building dates from components and back, adding days, months and
 * hours, and counting days between dates. Expected moments come from the utc() helper, which works
 * through std::chrono and not through the calendar under test. Most cases run in Toronto, whose
 * clocks change on 9 March and 2 November 2014, or in UTC, where every day has 24 hours. Toronto
 * is 5 hours behind UTC in winter (EST) and 4 in summer (EDT), which explains the hours in the
 * expected values.
 */
#include "base/Calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <limits>

using base::Calendar;
using base::Date;
using base::DateComponents;
using base::Locale;
using base::TimeZone;

namespace {

// The moment of a UTC wall-clock time.
Date utc(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, double ss = 0) {
    using namespace std::chrono;
    // Days are counted from 1 January 1970 and are negative before it. The fractional seconds used
    // in these tests are exact in binary, so dates can be compared with ==.
    auto days = sys_days{year{y} / month{m} / day{d}}.time_since_epoch().count();
    return Date(static_cast<double>(days) * 86400.0 + hh * 3600.0 + mm * 60.0 + ss);
}

// Dereferences the lookup's result, so the time zone data must know the identifier.
Calendar toronto() { return Calendar(*TimeZone::withIdentifier("America/Toronto"), Locale("en_US_POSIX")); }
Calendar utcCalendar() { return Calendar(TimeZone::utc(), Locale("en_US_POSIX")); }

// Takes wide signed numbers so that tests can pass values out of range, such as month 0 or second
// -1. It sets the time fields even when they are zero; the tests that leave fields unset build
// DateComponents themselves.
DateComponents ymdhms(std::int64_t y, std::int64_t mo, std::int64_t d, std::int64_t h = 0, std::int64_t mi = 0,
                      std::int64_t s = 0) {
    DateComponents c;
    c.year = y;
    c.month = mo;
    c.day = d;
    c.hour = h;
    c.minute = mi;
    c.second = s;
    return c;
}

}  // namespace

// Values outside a field's range carry into the next larger field. 31 February 2014 is 3 days past
// the 28th and gives 3 March; in 2016 February has 29 days, so it gives 2 March. Fields left unset
// count as the first day and midnight.
TEST(CalendarTest, ComponentsRollOver) {
    struct Case {
        const char* what;
        DateComponents in;
        Date expected;
    } cases[] = {
        {"month 0 is December before", ymdhms(2014, 0, 15), utc(2013, 12, 15)},
        {"month 13 is January after", ymdhms(2014, 13, 1), utc(2015, 1, 1)},
        {"31 February runs into March", ymdhms(2014, 2, 31), utc(2014, 3, 3)},
        {"31 February of a leap year", ymdhms(2016, 2, 31), utc(2016, 3, 2)},
        {"day 0 is the last of the month before", ymdhms(2014, 3, 0), utc(2014, 2, 28)},
        {"hour 25 is the next day", ymdhms(2014, 5, 6, 25, 0, 0), utc(2014, 5, 7, 1)},
        {"minute 60", ymdhms(2014, 12, 31, 23, 60, 0), utc(2015, 1, 1)},
        {"second -1", ymdhms(2014, 1, 1, 0, 0, -1), utc(2013, 12, 31, 23, 59, 59)},
        {"year and month alone", DateComponents{.year = 2014, .month = 5}, utc(2014, 5, 1)},
        {"nanoseconds", DateComponents{.year = 2014, .month = 5, .day = 6, .nanosecond = 500'000'000},
         utc(2014, 5, 6, 0, 0, 0.5)},
    };
    auto calendar = utcCalendar();
    for (const auto& c : cases) {
        auto date = calendar.dateFromComponents(c.in);
        ASSERT_TRUE(date) << c.what;
        EXPECT_DOUBLE_EQ(date->timeIntervalSince1970(), c.expected.timeIntervalSince1970()) << c.what;
    }
    // Carrying has limits: a date too far away gives no value instead of a wrapped one. INT32_MIN
    // months is about 179 million years back.
    EXPECT_FALSE(calendar.dateFromComponents(DateComponents{.year = 1LL << 40}));
    for (std::int64_t month : {std::numeric_limits<std::int64_t>::min(), std::int64_t{INT32_MIN}})
        EXPECT_FALSE(calendar.dateFromComponents(DateComponents{.year = 2014, .month = month})) << month;
}

TEST(CalendarTest, HugeStepsEndNearTheEdgeOfTheRange) {
    // About 5.8 million years either side, promptly, and in the right direction.
    constexpr double kNearEdge = 1.8e14;
    auto calendar = utcCalendar();
    using Add = Date (Calendar::*)(Date, std::int64_t) const;
    // Runs the same checks through the three methods by member pointer, as they share one
    // signature.
    for (Add add : {&Calendar::dateByAddingDays, &Calendar::dateByAddingMonths, &Calendar::dateByAddingHours}) {
        for (Date from : {Date(0), Date(1.8e14), Date(-1.8e14)}) {
            // Steps this large would overflow if turned into seconds in 64 bits, so the result has
            // to stop at the edge. Starting at either edge also shows that a step can cross the
            // whole range.
            EXPECT_GT((calendar.*add)(from, std::numeric_limits<std::int64_t>::max()).timeIntervalSince1970(), kNearEdge);
            EXPECT_LT((calendar.*add)(from, std::numeric_limits<std::int64_t>::min()).timeIntervalSince1970(), -kNearEdge);
            // Even as hours, 2^40 is about 4e15 seconds, well past the edge.
            EXPECT_GT((calendar.*add)(from, 1LL << 40).timeIntervalSince1970(), kNearEdge);
            EXPECT_LT((calendar.*add)(from, -(1LL << 40)).timeIntervalSince1970(), -kNearEdge);
        }
    }
}

TEST(CalendarTest, ComponentsInTheCalendarsZone) {
    auto calendar = toronto();
    // Toronto wall time 2014-03-09 01:30 EST, and 02:30, which the spring change skips (read as 03:30 EDT).
    EXPECT_EQ(*calendar.dateFromComponents(ymdhms(2014, 3, 9, 1, 30)), utc(2014, 3, 9, 6, 30));
    EXPECT_EQ(*calendar.dateFromComponents(ymdhms(2014, 3, 9, 2, 30)), utc(2014, 3, 9, 7, 30));
    EXPECT_EQ(*calendar.dateFromComponents(ymdhms(2014, 7, 1, 12)), utc(2014, 7, 1, 16));

    // The last field is the weekday, counted from Sunday as 1: 6 May 2014 is a Tuesday, 3. The
    // first row is the very moment the clocks jump from 02:00 to 03:00. The last row lies half a
    // second before 1970; its seconds are rounded down, so the nanoseconds stay positive.
    struct Case {
        Date at;
        DateComponents expected;
    } cases[] = {
        {utc(2014, 3, 9, 7, 0, 0.5), {2014, 3, 9, 3, 0, 0, 500'000'000, 1}},
        {utc(2014, 11, 3, 3, 30), {2014, 11, 2, 22, 30, 0, 0, 1}},
        {utc(2014, 5, 6, 17, 0, 59.25), {2014, 5, 6, 13, 0, 59, 250'000'000, 3}},
        {utc(1969, 12, 31, 23, 59, 59.5), {1969, 12, 31, 18, 59, 59, 500'000'000, 4}},
    };
    for (const auto& c : cases) EXPECT_EQ(calendar.components(c.at), c.expected) << c.at.timeIntervalSince1970();

    // Components that carry a weekday and nanoseconds must lead back to the same moment.
    auto roundTrip = calendar.components(utc(2014, 11, 3, 3, 30, 0.25));
    EXPECT_EQ(*calendar.dateFromComponents(roundTrip), utc(2014, 11, 3, 3, 30, 0.25));
}

TEST(CalendarTest, AddingAcrossDaylightSaving) {
    auto calendar = toronto();
    Date noonBeforeSpring = utc(2014, 3, 8, 17);  // 12:00 EST
    // A day keeps the wall time (23 hours elapse); 24 hours do not.
    EXPECT_EQ(calendar.dateByAddingDays(noonBeforeSpring, 1), utc(2014, 3, 9, 16));
    // 24 hours after noon EST is 13:00 EDT.
    EXPECT_EQ(calendar.dateByAddingHours(noonBeforeSpring, 24), utc(2014, 3, 9, 17));
    // Going back over the autumn change, noon EST to noon EDT is 25 hours.
    EXPECT_EQ(calendar.dateByAddingDays(utc(2014, 11, 2, 17), -1), utc(2014, 11, 1, 16));
    EXPECT_EQ(calendar.dateByAddingDays(noonBeforeSpring, 0), noonBeforeSpring);
    // Fractions of a second survive.
    EXPECT_EQ(calendar.dateByAddingDays(utc(2014, 3, 8, 17, 0, 0.125), 1), utc(2014, 3, 9, 16, 0, 0.125));

    // Months end on the last day of a shorter month.
    auto plain = utcCalendar();
    // Adding months stops at the month's end, unlike dateFromComponents, which would carry 31
    // February into March.
    EXPECT_EQ(plain.dateByAddingMonths(utc(2014, 1, 31, 10), 1), utc(2014, 2, 28, 10));
    EXPECT_EQ(plain.dateByAddingMonths(utc(2014, 3, 31, 10), -1), utc(2014, 2, 28, 10));
    EXPECT_EQ(plain.dateByAddingMonths(utc(2014, 11, 15), 3), utc(2015, 2, 15));
    // Months keep the wall time too: noon EST becomes noon EDT, an hour earlier in UTC.
    EXPECT_EQ(calendar.dateByAddingMonths(utc(2014, 2, 15, 17), 1), utc(2014, 3, 15, 16));
}

TEST(CalendarTest, StartOfDayAndDaysBetween) {
    auto calendar = toronto();
    // Midnight uses the offset in force at midnight, not at the given moment: 03:00 EDT on 9 March
    // goes back to 00:00 EST, which is 05:00 UTC.
    EXPECT_EQ(calendar.startOfDay(utc(2014, 3, 9, 7, 0, 0.5)), utc(2014, 3, 9, 5));
    EXPECT_EQ(calendar.startOfDay(utc(2014, 11, 3, 3, 30)), utc(2014, 11, 2, 4));
    EXPECT_EQ(utcCalendar().startOfDay(utc(2014, 11, 3, 3, 30)), utc(2014, 11, 3));

    Date startMarch8 = calendar.startOfDay(utc(2014, 3, 8, 17));
    Date startMarch10 = calendar.startOfDay(utc(2014, 3, 10, 17));
    // The rows below depend on this gap: 47 hours are two days on Toronto's clocks but only one
    // whole day in UTC.
    ASSERT_EQ(startMarch10.timeIntervalSince(startMarch8), 47 * 3600.0);
    // daysBetween counts whole days by the calendar's wall clock, not midnights crossed, so the
    // last row gives 0 although Toronto's midnight falls between its two moments. Negative spans
    // drop the part day as well: -47 hours is -1 in UTC.
    struct Case {
        const char* what;
        Date from, to;
        std::int64_t toronto, utc;
    } cases[] = {
        {"two local midnights over the spring change", startMarch8, startMarch10, 2, 1},
        {"backwards", startMarch10, startMarch8, -2, -1},
        {"two local midnights over the fall change", calendar.startOfDay(utc(2014, 11, 1, 17)),
         calendar.startOfDay(utc(2014, 11, 3, 17)), 2, 2},
        {"same instant", startMarch8, startMarch8, 0, 0},
        {"late evening to just after midnight", utc(2014, 11, 3, 3, 30), utc(2014, 11, 3, 5, 30), 0, 0},
    };
    auto plain = utcCalendar();
    for (const auto& c : cases) {
        EXPECT_EQ(calendar.daysBetween(c.from, c.to), c.toronto) << c.what;
        EXPECT_EQ(plain.daysBetween(c.from, c.to), c.utc) << c.what;
    }
}

TEST(CalendarTest, SettingsAndCopies) {
    auto calendar = utcCalendar();
    calendar.setTimeZone(*TimeZone::withIdentifier("America/Toronto"));
    calendar.setLocale(Locale("fr_CA"));
    EXPECT_EQ(calendar.timeZone().identifier(), "America/Toronto");
    EXPECT_EQ(calendar.locale().identifier(), "fr_CA");
    // The copy keeps its zone when the original changes afterwards.
    Calendar copy = calendar;
    calendar.setTimeZone(TimeZone::utc());
    EXPECT_EQ(copy.timeZone().identifier(), "America/Toronto");
    EXPECT_EQ(copy.startOfDay(utc(2014, 7, 1, 12)), utc(2014, 7, 1, 4));
    EXPECT_EQ(calendar.startOfDay(utc(2014, 7, 1, 12)), utc(2014, 7, 1));

    TimeZone::setSystemTimeZoneForTesting(TimeZone::withIdentifier("Asia/Tokyo"));
    // EXPECT and not ASSERT, since a fatal failure would return before the override is lifted and
    // leave Tokyo set for later tests.
    EXPECT_EQ(Calendar::currentCalendar().timeZone().identifier(), "Asia/Tokyo");
    TimeZone::setSystemTimeZoneForTesting(std::nullopt);
}
