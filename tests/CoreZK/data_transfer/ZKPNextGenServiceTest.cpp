/*
 * Checks how ZKPNextGenService turns service text into dates and timestamps and back, and how it
 * builds typed entities from a parsed array. The calls are static and need no fixture or network.
 * Table cases carry an optional expected value, and an empty one means the input must be refused.
 * Two readings of a date are kept apart: one gives the exact instant, the other gives the day held
 * at 12:00 UTC.
 */
#include "data_transfer/ZKPNextGenService.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/DateFormatter.h"
#include "model/accounting/ZKPAccountRef.h"

namespace {

// 2015-03-04 00:00 UTC.
constexpr double kMarch4 = 1425427200.0;

// Two shapes are read: a bare day, and a full time with a fraction of a second. The third case
// lacks just the fraction and gives no date. In the second case 05:06:07.123 adds 18000 + 360 +
// 7.123 = 18367.123 seconds to midnight.
TEST(ZKPNextGenServiceTest, DateFromDateString) {
    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    const Case cases[] = {
        {"2015-03-04", kMarch4},
        {"2015-03-04T05:06:07.123Z", kMarch4 + 5 * 3600 + 6 * 60 + 7.123},
        {"2015-03-04T05:06:07Z", std::nullopt},
        {"04/03/2015", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto date = ZKPNextGenService::dateFromDateString(c.text);
        // A mismatch ends the test here, so the expected value is dereferenced below only when
        // both sides hold one.
        ASSERT_EQ(date.has_value(), c.seconds.has_value());
        if (date) {
            // Near 1.4e9 neighbouring doubles lie about 2.4e-7 apart, so .123 cannot be met
            // exactly and a tolerance is needed.
            EXPECT_NEAR(date->timeIntervalSince1970(), *c.seconds, 1e-6);
        }
    }
}

TEST(ZKPNextGenServiceTest, DaysAreUTCDays) {
    // 23:30 UTC still belongs to 4 March, so the day is 1425427200 + 43200 = 1425470400.
    const auto day = ZKPNextGenService::dateOnlyDateFromDateString(std::string("2015-03-04T23:30:00.000Z"));
    ASSERT_TRUE(day);
    EXPECT_DOUBLE_EQ(day->timeIntervalSince1970(), kMarch4 + 12 * 3600);
    EXPECT_EQ(ZKPNextGenService::dateOnlyDateFromDateString(std::nullopt), std::nullopt);
    // 2015-03-05 01:30 at UTC+2 is 2015-03-04 23:30 UTC.
    EXPECT_EQ(ZKPNextGenService::dateOnlyStringFromDate(base::Date(kMarch4 + 23 * 3600 + 1800)), "2015-03-04");
    // A held day reads back as the same day.
    EXPECT_EQ(ZKPNextGenService::dateOnlyStringFromDate(*day), "2015-03-04");
    EXPECT_EQ(ZKPNextGenService::iso8601DateStringFromDate(base::Date(kMarch4 + 0.25)), "2015-03-04T00:00:00.250Z");
    // A fixed locale and calendar keep the written year and digits independent of the region
    // settings of the device.
    EXPECT_EQ(ZKPNextGenService::shortISO8601Formatter().locale().identifier(), "en_US_POSIX@calendar=gregorian");
    EXPECT_EQ(ZKPNextGenService::longISO8601DateFormatter().locale().identifier(), "en_US_POSIX@calendar=gregorian");
}

// Impossible fields are refused, not rolled over: 2015-02-30 must not turn into 2 March. 29
// February passes in 2016, a leap year, and fails in 2015.
TEST(ZKPNextGenServiceTest, DatesOutsideTheirRangesAreRefused) {
    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    const Case cases[] = {
        {"2015-13-04", std::nullopt},
        {"2015-03-45", std::nullopt},
        {"2015-02-30", std::nullopt},
        {"2015-02-29", std::nullopt},
        {"0000-03-04", std::nullopt},
        {"", std::nullopt},
        {"2015-03-04T25:06:07.123Z", std::nullopt},
        {"2015-03-04T05:61:07.123Z", std::nullopt},
        {"2015-03-04T05:06:61.123Z", std::nullopt},
        {"2016-02-29", 1456704000.0},
        {"2015-03-04T23:59:59.999Z", kMarch4 + 86399.999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto date = ZKPNextGenService::dateFromDateString(c.text);
        ASSERT_EQ(date.has_value(), c.seconds.has_value());
        if (date) {
            EXPECT_NEAR(date->timeIntervalSince1970(), *c.seconds, 1e-6);
        }
    }
    // The day of a transaction is its date part alone, at 12:00 UTC.
    const Case days[] = {
        {"2015-13-04T00:00:00.000Z", std::nullopt},
        {"2015-02-30", std::nullopt},
        {"0000-03-04", std::nullopt},
        {"", std::nullopt},
        {"2016-02-29T23:59:59.999Z", 1456747200.0},
        {"2015-03-04", kMarch4 + 43200},
    };
    // The time part plays no role here: 23:59:59.999 on 2016-02-29 gives 1456704000 + 43200 =
    // 1456747200.
    for (const Case& c : days) {
        SCOPED_TRACE(c.text);
        const auto day = ZKPNextGenService::dateOnlyDateFromDateString(std::string(c.text));
        EXPECT_EQ(day, c.seconds ? std::optional<base::Date>(base::Date(*c.seconds)) : std::nullopt);
    }
}

// Timestamps are whole milliseconds, cut and not rounded: 1.0009 s is 1000.9 ms and gives 1000. A
// date before 1970 gives 0. The way back takes a number or its text.
TEST(ZKPNextGenServiceTest, Timestamps) {
    EXPECT_EQ(ZKPNextGenService::timestampFromDate(base::Date(1.5)), 1500u);
    EXPECT_EQ(ZKPNextGenService::timestampFromDate(base::Date(1.0009)), 1000u);
    EXPECT_EQ(ZKPNextGenService::timestampFromDate(base::Date(-5)), 0u);
    EXPECT_DOUBLE_EQ(ZKPNextGenService::dateFromTimestamp(base::Value(std::int64_t{1500})).timeIntervalSince1970(), 1.5);
    EXPECT_DOUBLE_EQ(ZKPNextGenService::dateFromTimestamp(base::Value("1500")).timeIntervalSince1970(), 1.5);
}

TEST(ZKPNextGenServiceTest, Entities) {
    EXPECT_TRUE(ZKPNextGenService::getEntitiesOfClass<ZKPAccountRef>(base::Array{}).empty());
    // The string in the middle is no dictionary. It is dropped without failing the list, so "9"
    // moves up to index 1.
    const base::Array list{base::Value(base::Dictionary{{"accountId", base::Value("7")}}), base::Value("skipped"),
                           base::Value(base::Dictionary{{"accountId", base::Value("9")}})};
    const auto accounts = ZKPNextGenService::getEntitiesOfClass<ZKPAccountRef>(list);
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(accounts[0]->entityId(), std::optional<std::string>("7"));
    EXPECT_EQ(accounts[1]->entityId(), std::optional<std::string>("9"));
}

}  // namespace
