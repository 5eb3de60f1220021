/*
 * Gives short texts to the date detector and compares the first date found with a moment built in
 * the shared current calendar. The fixture's virtual clock holds the present still, so texts
 * without a year or a day have a predictable answer.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "CoreZK/model/feed/FeedTestSupport.h"
#include "model/feed/ZKPDateDetector.h"

namespace {

using feedtest::FeedTest;

// Hour 12 is the default because a text with a day but no time is expected to give noon of that
// day.
std::optional<base::Date> local(std::int64_t year, std::int64_t month, std::int64_t day,
                                std::int64_t hour = 12, std::int64_t minute = 0) {
    return sharedCurrentCalendar().dateFromComponents(
        {.year = year, .month = month, .day = day, .hour = hour, .minute = minute});
}

class ZKPDateDetectorTest : public FeedTest {};

TEST_F(ZKPDateDetectorTest, ReadsTheFirstDateOrTime) {
    const base::DateComponents now = sharedCurrentCalendar().components(base::Clock::now());
    const std::int64_t year = *now.year;
    // A first number above 12 is taken as the day, so 25/12/2015 is December 25, while 3/7/2015 is
    // March 7. 13/13 fits neither order and gives nothing. 12:05am is hour 0 and 9:45 P.M. is hour
    // 21.
    const struct {
        const char* text;
        std::optional<base::Date> date;
    } cases[] = {
        {"2015-03-07", local(2015, 3, 7)},
        {"paid 2015-03-07T09:15", local(2015, 3, 7, 9, 15)},
        {"3/7/2015", local(2015, 3, 7)},
        {"3/7/15", local(2015, 3, 7)},
        {"3/7", local(year, 3, 7)},
        {"25/12/2015", local(2015, 12, 25)},
        {"Mar 7", local(year, 3, 7)},
        {"march 7, 2015", local(2015, 3, 7)},
        {"Sept. 7th 2015", local(2015, 9, 7)},
        {"7 March 2015", local(2015, 3, 7)},
        {"Mar 7 at 4:05 pm", local(year, 3, 7, 16, 5)},
        {"10:30", local(*now.year, *now.month, *now.day, 10, 30)},
        {"at 12:05am", local(*now.year, *now.month, *now.day, 0, 5)},
        {"9:45 P.M.", local(*now.year, *now.month, *now.day, 21, 45)},
        {"invoice 1042 due Mar 7", local(year, 3, 7)},
        // Not dates: bare numbers, amounts, words, impossible days and times.
        {"2015", std::nullopt},
        {"1,234.56", std::nullopt},
        {"12.50", std::nullopt},
        {"1042", std::nullopt},
        {"Mar", std::nullopt},
        {"market 7", std::nullopt},
        {"2/30/2015", std::nullopt},
        {"13/13", std::nullopt},
        {"25:10", std::nullopt},
        {"10:3", std::nullopt},
        {"1:234", std::nullopt},
        {"13:05 pm", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // Two empty optionals compare equal, so the rows without a date check that nothing was
        // found.
        EXPECT_EQ(ZKPDateDetector::firstDate(c.text), c.date) << c.text;
    }
}

}  // namespace
