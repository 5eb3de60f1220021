#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "base/Clock.h"
#include "base/DateFormatter.h"
#include "base/Locale.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "framework_extensions/String+YVExtensions.h"

using base::Date;
using base::TimeZone;

namespace {

Date utc(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, double ss = 0) {
    using namespace std::chrono;
    const auto days = sys_days{year{y} / month{m} / day{d}}.time_since_epoch().count();
    return Date(static_cast<double>(days) * 86400.0 + hh * 3600.0 + mm * 60.0 + ss);
}

TimeZone zone(const char* identifier) { return *TimeZone::withIdentifier(identifier); }

// Runs a test with the system time zone set to a zone.
class LocalZone : public ::testing::Test {
protected:
    void useZone(const char* identifier) { TimeZone::setSystemTimeZoneForTesting(zone(identifier)); }
    void SetUp() override { useZone("America/Toronto"); }
    void TearDown() override { TimeZone::setSystemTimeZoneForTesting(std::nullopt); }
};

}  // namespace

TEST_F(LocalZone, DayBoundariesFollowTheLocalZoneAcrossDaylightSaving) {
    struct Case {
        Date moment;
        Date start, noon, end;
    };
    const Case cases[] = {
        // An ordinary EDT day.
        {utc(2014, 5, 6, 17), utc(2014, 5, 6, 4), utc(2014, 5, 6, 16), utc(2014, 5, 7, 3, 59, 59)},
        // 9 March 2014 has 23 hours: it starts in EST and ends in EDT.
        {utc(2014, 3, 9, 18), utc(2014, 3, 9, 5), utc(2014, 3, 9, 16), utc(2014, 3, 10, 3, 59, 59)},
        // 2 November 2014 has 25 hours.
        {utc(2014, 11, 2, 18), utc(2014, 11, 2, 4), utc(2014, 11, 2, 17), utc(2014, 11, 3, 4, 59, 59)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment.timeIntervalSince1970());
        EXPECT_EQ(startOfDay(c.moment), c.start);
        EXPECT_EQ(noon(c.moment), c.noon);
        EXPECT_EQ(endOfDay(c.moment), c.end);
    }
}

TEST_F(LocalZone, UtcNoonOfTheLocalOrUtcDay) {
    // 23:30 EDT on 5 May is already 6 May in UTC.
    const Date lateEvening = utc(2014, 5, 6, 3, 30);
    EXPECT_EQ(sameDayNoonUTC(lateEvening), utc(2014, 5, 5, 12));
    EXPECT_EQ(sameDayNoonUTCWithUTC(lateEvening), utc(2014, 5, 6, 12));
    EXPECT_EQ(sameDayNoonUTCWithReceiverCalendar(lateEvening, sharedUTCCalendar()), utc(2014, 5, 6, 12));
    EXPECT_EQ(sameDayNoonWithTimeZone(lateEvening, zone("Etc/GMT-2")), utc(2014, 5, 5, 10));
    EXPECT_EQ(sameDayNoonWithReceiverCalendar(lateEvening, sharedUTCCalendar(), zone("America/Toronto")),
              utc(2014, 5, 6, 16));
    // The transaction-date text is the local day, not the UTC day.
    EXPECT_EQ(v3DataServicesTxnDateString(lateEvening), "2014-05-05");
}

TEST_F(LocalZone, DaysFromLocalDateToUtcNoonDateAroundDaylightSaving) {
    struct Case {
        Date local;
        Date utcNoonDay;
        std::int64_t days;
    };
    const Case cases[] = {
        // Late on Saturday 8 March (EST).
        {utc(2014, 3, 9, 4, 30), utc(2014, 3, 8, 12), 0},
        {utc(2014, 3, 9, 4, 30), utc(2014, 3, 7, 12), 1},
        // Late on Sunday 9 March, after the change to EDT.
        {utc(2014, 3, 10, 3, 30), utc(2014, 3, 9, 12), 0},
        {utc(2014, 3, 10, 3, 30), utc(2014, 3, 8, 12), 1},
        {utc(2014, 3, 10, 3, 30), utc(2014, 3, 10, 12), -1},
        // Just after midnight on Monday 10 March.
        {utc(2014, 3, 10, 4, 30), utc(2014, 3, 9, 12), 1},
        // The repeated hour of 2 November (01:30 EST).
        {utc(2014, 11, 2, 6, 30), utc(2014, 11, 1, 12), 1},
        {utc(2014, 11, 2, 6, 30), utc(2014, 11, 2, 12), 0},
        // A local moment late on 5 May against the UTC-noon dates of 4 and 5 May.
        {utc(2014, 5, 6, 3, 30), utc(2014, 5, 4, 12), 1},
        {utc(2014, 5, 6, 3, 30), utc(2014, 5, 5, 12), 0},
        // Before 1970 the floor keeps counting whole days.
        {utc(1969, 12, 31, 23), utc(1969, 12, 31, 12), 0},
        {utc(1969, 12, 31, 23), utc(1969, 12, 30, 12), 1},
        {utc(1969, 12, 30, 1), utc(1969, 12, 28, 12), 1},
        // A date that is no number counts no days.
        {Date(std::nan("")), utc(2014, 5, 5, 12), 0},
        {utc(2014, 5, 6, 3, 30), Date(std::nan("")), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.local.timeIntervalSince1970());
        EXPECT_EQ(daysFromLocalDateToUTCNoonDate(c.local, c.utcNoonDay), c.days);
        EXPECT_EQ(daysFromLocalDateToUTCNoonDate(c.local, c.utcNoonDay, zone("America/Toronto")), c.days);
    }
    // From UTC+12 on, a UTC-noon date still stands for its own day.
    for (const char* identifier : {"Pacific/Auckland", "Pacific/Kiritimati"}) {
        SCOPED_TRACE(identifier);
        useZone(identifier);
        const Date afternoon = utc(2014, 5, 6, 1);  // 13:00 or 15:00 on 6 May there
        EXPECT_EQ(daysFromLocalDateToUTCNoonDate(afternoon, utc(2014, 5, 6, 12)), 0);
        EXPECT_EQ(daysFromLocalDateToUTCNoonDate(afternoon, utc(2014, 5, 5, 12)), 1);
        EXPECT_EQ(daysFromLocalDateToUTCNoonDate(afternoon, utc(2014, 5, 7, 12)), -1);
    }
    // An explicit zone overrides the local one: 03:30 UTC is already 6 May.
    EXPECT_EQ(daysFromLocalDateToUTCNoonDate(utc(2014, 5, 6, 3, 30), utc(2014, 5, 5, 12), TimeZone::utc()),
              1);
}

TEST_F(LocalZone, AddingDaysKeepsTheLocalTimeAcrossDaylightSaving) {
    const Date saturdayNoon = utc(2014, 3, 8, 17);
    EXPECT_EQ(dateByAddingDays(saturdayNoon, 1), utc(2014, 3, 9, 16));  // 23 hours later
    EXPECT_EQ(dateByAddingDaysUTC(saturdayNoon, 1), utc(2014, 3, 9, 17));
    EXPECT_EQ(dateByAddingDays(saturdayNoon, -1, sharedUTCCalendar()), utc(2014, 3, 7, 17));
    EXPECT_EQ(dateByAddingHours(saturdayNoon, 24), utc(2014, 3, 9, 17));
    EXPECT_EQ(dateFromPastDays(utc(2014, 3, 10, 16), 2), utc(2014, 3, 8, 5));
}

TEST_F(LocalZone, ComparingDaysAndTimes) {
    const Date morning = utc(2014, 5, 6, 13);
    const Date lateEvening = utc(2014, 5, 7, 3, 30);  // 23:30 EDT on 6 May
    EXPECT_TRUE(isEqualToDateIrrespectiveOfTime(morning, lateEvening));
    EXPECT_FALSE(isEqualToDateIrrespectiveOfTime(morning, utc(2014, 5, 7, 4, 30)));
    EXPECT_FALSE(isEqualToDateIrrespectiveOfTime(morning, std::nullopt));
    EXPECT_TRUE(isEqualToTimeIrrespectiveOfDate(morning, utc(2013, 1, 2, 14, 0, 30)));  // 09:00 EST
    EXPECT_FALSE(isEqualToTimeIrrespectiveOfDate(morning, utc(2013, 7, 2, 14)));
    EXPECT_FALSE(isEqualToTimeIrrespectiveOfDate(morning, std::nullopt));
    EXPECT_EQ(compareIrrespectiveOfTime(morning, lateEvening), std::weak_ordering::equivalent);
    EXPECT_EQ(compareIrrespectiveOfTime(morning, utc(2014, 5, 7, 4, 30)), std::weak_ordering::less);
    EXPECT_EQ(compareIrrespectiveOfTime(lateEvening, utc(2014, 5, 5, 13)), std::weak_ordering::greater);

    const Date now = base::Clock::now();
    EXPECT_TRUE(isToday(now));
    EXPECT_FALSE(isToday(dateByAddingDays(now, -1)));
    EXPECT_TRUE(isYesterday(dateByAddingDays(now, -1)));
    EXPECT_FALSE(isYesterday(now));
    EXPECT_TRUE(isThisYear(now));
    EXPECT_FALSE(isThisYear(dateByAddingDays(now, -400)));
}

TEST_F(LocalZone, FirstDaysOfMonths) {
    const Date midDecember = utc(2014, 12, 15, 17);
    EXPECT_EQ(firstDayOfMonth(midDecember), utc(2014, 12, 1, 5));
    EXPECT_EQ(firstDayOfMonths(0, midDecember), utc(2014, 12, 1, 5));
    EXPECT_EQ(firstDayOfMonthAfterDate(midDecember), utc(2015, 1, 1, 5));
    EXPECT_EQ(firstDayOfMonths(-9, midDecember), utc(2014, 3, 1, 5));
    EXPECT_EQ(firstDayOfMonths(-8, midDecember), utc(2014, 4, 1, 4));  // EDT

    const Date today = startOfDay(base::Clock::now());
    EXPECT_EQ(monthsFromStartOfTodayStr("2"), sharedCurrentCalendar().dateByAddingMonths(today, 2));
    EXPECT_EQ(monthsFromStartOfTodayStr("-1 months"), sharedCurrentCalendar().dateByAddingMonths(today, -1));
    EXPECT_EQ(monthsFromStartOfTodayStr("none"), today);
    EXPECT_EQ(firstDayOfMonthForMonthsFromStartOfTodayStr("0"), firstDayOfMonth(today));
}

TEST_F(LocalZone, ServiceDateTexts) {
    const Date moment = utc(2014, 5, 6, 17, 0, 0.25);
    EXPECT_EQ(rfc3339DateString(moment), "2014-05-06T13:00:00-04:00");
    EXPECT_EQ(rfc3339ZuluDateString(moment), "2014-05-06T17:00:00Z");
    EXPECT_EQ(rfc3339ZuluDateStringWithMilliseconds(moment), "2014-05-06T17:00:00.250Z");
    useZone("Etc/GMT-2");
    EXPECT_EQ(rfc3339DateString(moment), "2014-05-06T19:00:00+02:00");
    useZone("UTC");
    EXPECT_EQ(rfc3339DateString(moment), "2014-05-06T17:00:00+00:00");
    EXPECT_EQ(v3DataServicesTxnDateString(moment), "2014-05-06");
}

TEST_F(LocalZone, TransactionDateTextIsTheLocalDayInEveryZone) {
    struct Case {
        const char* zone;
        Date localMorning;  // 09:00 on 6 May 2014 in the zone
    };
    const Case cases[] = {
        {"Etc/GMT+12", utc(2014, 5, 6, 21)},      {"America/Toronto", utc(2014, 5, 6, 13)},
        {"UTC", utc(2014, 5, 6, 9)},              {"Asia/Tokyo", utc(2014, 5, 6, 0)},
        {"Pacific/Auckland", utc(2014, 5, 5, 21)},  // UTC+12: noon UTC is midnight of the next day there
        {"Pacific/Kiritimati", utc(2014, 5, 5, 19)},  // UTC+14
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        useZone(c.zone);
        EXPECT_EQ(v3DataServicesTxnDateString(c.localMorning), "2014-05-06");
        EXPECT_EQ(parseV3DataServicesTxnDate(v3DataServicesTxnDateString(c.localMorning)),
                  sameDayNoonUTC(c.localMorning));
    }
}

TEST_F(LocalZone, ServiceTextsReadBackAsTheirMoments) {
    for (const char* identifier : {"America/Toronto", "Asia/Kolkata", "Asia/Tokyo", "UTC"}) {
        useZone(identifier);
        for (const Date d : {utc(2014, 3, 9, 6, 59, 59), utc(2000, 2, 29, 23, 30), utc(1965, 7, 1, 2)}) {
            SCOPED_TRACE(std::string(identifier) + " " + rfc3339DateString(d));
            EXPECT_EQ(parseRFC3339DateTime(rfc3339DateString(d)), d);
            EXPECT_EQ(parseRFC3339DateTime(rfc3339ZuluDateString(d)), d);
            EXPECT_EQ(parseV3DataServicesTxnDate(v3DataServicesTxnDateString(d)), sameDayNoonUTC(d));
        }
    }
}

TEST_F(LocalZone, SharedCalendarsAndFormattersServeConcurrentCallers) {
    std::vector<std::string> expected;
    for (int i = 0; i < 50; ++i)
        expected.push_back(v3DataServicesTxnDateString(utc(2014, 1, 1).addingTimeInterval(i * 40000.0)));
    std::vector<int> mismatches(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round)
                for (int i = 0; i < 50; ++i) {
                    const Date d = utc(2014, 1, 1).addingTimeInterval(i * 40000.0);
                    if (v3DataServicesTxnDateString(d) != expected[i] ||
                        sameDayNoonUTCWithUTC(d) !=
                            utc(2014, 1, 1 + static_cast<unsigned>(i * 40000 / 86400), 12))
                        ++mismatches[t];
                }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(8, 0));
}

TEST_F(LocalZone, AHeldDayIsWrittenAndShownAsItsUTCDayInEveryZone) {
    const base::DateFormatter shown("d MMMM", base::Locale("en_US_POSIX"), TimeZone::utc());
    for (const char* identifier : {"Pacific/Kiritimati", "Pacific/Auckland", "Etc/GMT+12", "UTC"}) {
        SCOPED_TRACE(identifier);
        useZone(identifier);
        const auto day = parseV3DataServicesTxnDate("2024-02-29");
        ASSERT_TRUE(day);
        EXPECT_EQ(*day, utc(2024, 2, 29, 12));
        EXPECT_EQ(v3DataServicesDayString(*day), "2024-02-29");
        EXPECT_EQ(shown.stringFromDate(*day), "29 February");
        EXPECT_EQ(v3DataServicesDayString(dateByAddingDaysUTC(*day, 1)), "2024-03-01");
    }
}

TEST_F(LocalZone, NowBecomesItsLocalDayOnce) {
    useZone("Pacific/Kiritimati");  // UTC+14: 00:05 on 1 March is 10:05 UTC on 29 February
    base::Clock::VirtualScope clock(utc(2024, 2, 29, 10, 5));
    const Date day = sameDayNoonUTC(base::Clock::now());
    EXPECT_EQ(day, utc(2024, 3, 1, 12));
    EXPECT_EQ(v3DataServicesDayString(day), "2024-03-01");
    EXPECT_EQ(rfc3339ZuluDateStringWithMilliseconds(day), "2024-03-01T12:00:00.000Z");
}
