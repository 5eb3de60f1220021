#include <gtest/gtest.h>

#include "base/Clock.h"
#include "base/TimeZone.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "framework_extensions/ZKPDateRange.h"

using base::Date;

namespace {

class DateRangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        base::TimeZone::setSystemTimeZoneForTesting(*base::TimeZone::withIdentifier("America/Toronto"));
    }
    void TearDown() override { base::TimeZone::setSystemTimeZoneForTesting(std::nullopt); }
};

}  // namespace

TEST_F(DateRangeTest, RangeCoversWholeDaysBothEndsIncluded) {
    const Date first(1399395600);   // 2014-05-06 13:00 EDT
    const Date second(1399741200);  // 2014-05-10 13:00 EDT
    const auto range = ZKPDateRange::dateRangeWithStartDate(first, second, true);
    EXPECT_EQ(range->startDate(), startOfDay(first));
    EXPECT_EQ(range->endDate(), endOfDay(second));
    EXPECT_TRUE(range->dateRangeEnabled());
    EXPECT_FALSE(ZKPDateRange::dateRangeWithStartDate(first, second)->dateRangeEnabled());

    EXPECT_TRUE(range->dateWithinRange(range->startDate()));
    EXPECT_TRUE(range->dateWithinRange(range->endDate()));
    EXPECT_TRUE(range->dateWithinRange(first));
    EXPECT_FALSE(range->dateWithinRange(range->startDate().addingTimeInterval(-0.001)));
    EXPECT_FALSE(range->dateWithinRange(range->endDate().addingTimeInterval(1)));
    EXPECT_FALSE(range->dateWithinRange(std::nullopt));
}

TEST_F(DateRangeTest, EqualityIgnoresTheEnabledFlag) {
    const Date first(1399395600), second(1399741200);
    const auto a = ZKPDateRange::dateRangeWithStartDate(first, second, true);
    const auto b = ZKPDateRange::dateRangeWithStartDate(first, second, false);
    const auto c = ZKPDateRange::dateRangeWithStartDate(first, first);
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_EQ(a->hash(), b->hash());
    EXPECT_FALSE(a->isEqual(*c));
    EXPECT_FALSE(a->isEqual(base::Object()));
    EXPECT_EQ(a->className(), "ZKPDateRange");
}

TEST_F(DateRangeTest, PresetRangesEndAtTheEndOfToday) {
    const Date now = base::Clock::now();
    const Date endOfToday = endOfDay(now);
    const base::Calendar& calendar = sharedCurrentCalendar();
    const base::DateComponents today = calendar.components(now);
    auto startOfDayBack = [&](std::int64_t months, std::int64_t years) {
        base::DateComponents c;
        c.year = *today.year - years;
        c.month = *today.month - months;
        c.day = today.day;
        return *calendar.dateFromComponents(c);
    };
    struct Case {
        std::int64_t filter;
        Date start;
    };
    const Case cases[] = {
        {1, dateFromPastDays(now, 1)}, {2, dateFromPastDays(now, 7)}, {3, startOfDayBack(1, 0)},
        {4, startOfDayBack(3, 0)},     {5, startOfDayBack(0, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        const auto range = ZKPDateRange::dateRangeForFilter(c.filter);
        ASSERT_NE(range, nullptr);
        EXPECT_EQ(range->startDate(), c.start);
        EXPECT_EQ(range->endDate(), endOfToday);
        EXPECT_FALSE(range->dateRangeEnabled());
    }
    // One day covers two calendar days: yesterday and today.
    const auto oneDay = ZKPDateRange::oneDayDateRange();
    EXPECT_TRUE(isYesterday(oneDay->startDate()));
    EXPECT_TRUE(isToday(oneDay->endDate()));
    EXPECT_EQ(ZKPDateRange::dateRangeForFilter(0), nullptr);
    EXPECT_EQ(ZKPDateRange::dateRangeForFilter(6), nullptr);
}
