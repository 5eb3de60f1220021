#include "utilities/String+Helpers.h"

#include <gtest/gtest.h>

#include "base/Clock.h"
#include "base/DateFormatter.h"
#include "base/Locale.h"
#include "base/TimeZone.h"

namespace {

TEST(StringHelpersTest, SmallTests) {
    EXPECT_EQ(valueOrEmptyString(std::nullopt), "");
    EXPECT_EQ(valueOrEmptyString(std::string("a")), "a");
    EXPECT_TRUE(zknIsEqualToTrimmedString("abc", " \tabc\n"));
    EXPECT_FALSE(zknIsEqualToTrimmedString(" abc", " abc"));  // the receiver itself is not trimmed
    EXPECT_TRUE(isTrue("TRUE"));
    EXPECT_TRUE(isTrue("true"));
    EXPECT_FALSE(isTrue("YES"));
    EXPECT_FALSE(isTrue(" true"));
    EXPECT_EQ(zknHost("https://app.test:8443/a?b"), "app.test");
    EXPECT_EQ(zknHost("not a url"), std::nullopt);
}

class DateTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        base::Locale::setCurrentForTesting(base::Locale("en_US"));
        base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::utc());
    }
    void TearDown() override {
        base::Locale::setCurrentForTesting(std::nullopt);
        base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);
    }
    static std::string text(base::Date date, base::DateFormatter::Style dateStyle, base::DateFormatter::Style timeStyle) {
        base::DateFormatter formatter;
        formatter.setDateStyle(dateStyle);
        formatter.setTimeStyle(timeStyle);
        return formatter.stringFromDate(date);
    }
    base::Clock::VirtualScope clock{base::Date(1700000000)};  // 2023-11-14 22:13:20 UTC
};

TEST_F(DateTextTest, TodayYesterdayAndOtherDays) {
    using Style = base::DateFormatter::Style;
    const base::Date now = base::Clock::now();
    const base::Date yesterday = now.addingTimeInterval(-86400);
    const base::Date earlier = now.addingTimeInterval(-10 * 86400);
    EXPECT_EQ(formattedStringForDateAndTime(now), "Today - " + text(now, Style::None, Style::Short));
    EXPECT_EQ(formattedStringForDateAndTime(yesterday), "Yesterday - " + text(yesterday, Style::None, Style::Short));
    EXPECT_EQ(formattedStringForDateAndTime(earlier), "Nov 4, 2023 - " + text(earlier, Style::None, Style::Short));
    EXPECT_EQ(formattedStringForDate(now), "TODAY");
    EXPECT_EQ(formattedStringForDate(yesterday), "YESTERDAY");
    EXPECT_EQ(formattedStringForDate(earlier), "NOV 4, 2023");
}

}  // namespace
