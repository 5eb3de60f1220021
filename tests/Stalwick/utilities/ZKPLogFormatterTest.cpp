/*
 * Checks the text of a log line: time stamp, thread, level label, function and message, in that
 * order. The fixture stops the clock at a fixed moment and puts the formatter in UTC, so that
 * whole lines can be compared. Tables vary the level, the marker and the moment. The date
 * formatter stays reachable from outside, and the tests change its zone, pattern and locale
 * between lines to see that the next line follows.
 */
#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "base/Clock.h"
#include "base/DateFormatter.h"
#include "base/Error.h"
#include "base/Locale.h"
#include "base/Thread.h"
#include "base/TimeZone.h"
#include "utilities/ZKPLogFormatter.h"

namespace {

// 2023-11-14 22:13:20.250 UTC
constexpr double kMoment = 1700000000.25;

class ZKPLogFormatterTest : public ::testing::Test {
protected:
    // A new date formatter uses the system zone, so without this the expected stamps would depend
    // on the machine.
    ZKPLogFormatterTest() { formatter.dateFormatter()->setTimeZone(base::TimeZone::utc()); }

    std::string line(ZKPLogLevel level, const char* function, std::optional<std::string_view> formatText,
                     std::string_view argument) {
        const base::FormatArg args[] = {base::FormatArg(argument)};
        return formatter.formatLogMessage(level, function, formatText, args);
    }

    base::Clock::VirtualScope clock{base::Date(kMoment)};
    ZKPLogFormatter formatter;
};

// A marker at the start of an error-level text is removed and changes the label. One marker is
// taken at most: with both, the label is WARN and "[FATAL_PREFIX]" stays in the message. A marker
// without its closing bracket is plain text.
TEST_F(ZKPLogFormatterTest, LabelsAndMarkersByLevel) {
    struct Case {
        ZKPLogLevel level;
        std::optional<std::string_view> formatText;
        const char* expected;
    };
    const Case cases[] = {
        {ZKPLogLevel::Error, "%@", "[ERROR] f msg"},
        {ZKPLogLevel::Error, "[WARN_PREFIX]%@", "[WARN] f msg"},
        {ZKPLogLevel::Error, "[FATAL_PREFIX]%@", "[FATAL] f msg"},
        // Markers count only at the start of an error-level format text.
        {ZKPLogLevel::Info, "[WARN_PREFIX]%@", "[INFO] f [WARN_PREFIX]msg"},
        {ZKPLogLevel::Info, "[FATAL_PREFIX]%@", "[INFO] f [FATAL_PREFIX]msg"},
        {ZKPLogLevel::Error, " [WARN_PREFIX]%@", "[ERROR] f  [WARN_PREFIX]msg"},
        {ZKPLogLevel::Error, "%@[FATAL_PREFIX]", "[ERROR] f msg[FATAL_PREFIX]"},
        {ZKPLogLevel::Error, "[WARN_PREFIX][FATAL_PREFIX]%@", "[WARN] f [FATAL_PREFIX]msg"},
        {ZKPLogLevel::Error, "[WARN_PREFIX", "[ERROR] f [WARN_PREFIX"},
        {ZKPLogLevel::Info, "%@", "[INFO] f msg"},
        {ZKPLogLevel::Debug, "%@", "[DEBUG] f msg"},
        {ZKPLogLevel::Unset, "%@", "[NONE] f msg"},
        {ZKPLogLevel::Assert, "%@", "[ASSERT] f msg"},
        // No format text: the message reads "(null)".
        {ZKPLogLevel::Error, std::nullopt, "[ERROR] f (null)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formatText.value_or("(none)"));
        EXPECT_EQ(line(c.level, "f", c.formatText, "msg"), std::string("2023-11-14 22:13:20.250 [Main] ") + c.expected);
    }
}

TEST_F(ZKPLogFormatterTest, FunctionNameOrNoFunc) {
    EXPECT_EQ(line(ZKPLogLevel::Info, nullptr, "%@", "hello"), "2023-11-14 22:13:20.250 [Main] [INFO] (no func) hello");
    // The %@ inside the argument has to come out unchanged: inserted text isn't read as a format
    // again.
    EXPECT_EQ(line(ZKPLogLevel::Info, "-[ZKCloudAppDelegate trackAppLaunchAndCheckForCrash]", "%@", "a %@ b"),
              "2023-11-14 22:13:20.250 [Main] [INFO] -[ZKCloudAppDelegate trackAppLaunchAndCheckForCrash] a %@ b");
}

TEST_F(ZKPLogFormatterTest, TimeStampIsLocalTimeWithTruncatedMilliseconds) {
    struct Case {
        double seconds;
        const char* zone;
        const char* expected;
    };
    // Milliseconds are cut, not rounded: .9996 gives .999, where rounding would carry into
    // 22:13:21.000.
    const Case cases[] = {
        {kMoment, "UTC", "2023-11-14 22:13:20.250"},
        {kMoment, "America/Toronto", "2023-11-14 17:13:20.250"},
        {1700000000.9996, "UTC", "2023-11-14 22:13:20.999"},
        {1689000000.0, "America/Toronto", "2023-07-10 10:40:00.000"},  // daylight saving, 24-hour clock
        {1689000000.999, "America/Toronto", "2023-07-10 10:40:00.999"},
        {1689000001.001, "America/Toronto", "2023-07-10 10:40:01.001"},
        // The end of daylight saving: 01:59:59 EDT, then 01:00:00 EST.
        {1699163999.5, "America/Toronto", "2023-11-05 01:59:59.500"},
        {1699164000.25, "America/Toronto", "2023-11-05 01:00:00.250"},
        {1699164000.75, "UTC", "2023-11-05 06:00:00.750"},
    };
    // The cases share one formatter, so nothing worked out for one may show in the next. The last
    // two fall in the same second, 1699164000, but in different zones: 01:00:00 in Toronto, then
    // 06:00:00 in UTC.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The virtual clock in place is removed first, so that a new one can start at the moment
        // of the case.
        base::Clock::uninstallVirtual();
        base::Clock::installVirtual(base::Date(c.seconds));
        formatter.dateFormatter()->setTimeZone(*base::TimeZone::withIdentifier(c.zone));
        EXPECT_EQ(line(ZKPLogLevel::Info, "f", "%@", "m"), std::string(c.expected) + " [Main] [INFO] f m");
    }
    // Another pattern or locale on the date formatter shows at once.
    formatter.dateFormatter()->setDateFormat("HH:mm:ss");
    // Clock and zone are still those of the last case, hence 06:00:00.
    EXPECT_EQ(line(ZKPLogLevel::Info, "f", "%@", "m"), "06:00:00 [Main] [INFO] f m");
    formatter.dateFormatter()->setDateFormat("yyyy-MM-dd HH:mm:ss.SSS");
    formatter.dateFormatter()->setLocale(base::Locale("ar_EG"));
    // The stamp is 23 characters long in the default locale. Just a difference is asked for, since
    // the exact text depends on the locale.
    EXPECT_NE(line(ZKPLogLevel::Info, "f", "%@", "m").substr(0, 23), "2023-11-05 06:00:00.750");
}

TEST_F(ZKPLogFormatterTest, OtherThreadsShowTheirDescription) {
    std::string text;
    std::string description;
    std::thread worker([&] {
        base::Thread::current()->setName("worker");
        // current() depends on the calling thread, so the description is taken inside the worker.
        // After join() both strings can be read without a lock.
        description = base::Thread::current()->description();
        text = line(ZKPLogLevel::Error, "f", "%@", "m");
    });
    worker.join();
    // Address and number differ between runs, so the shape is matched by a pattern here, and the
    // exact description is then expected in the line.
    EXPECT_TRUE(std::regex_match(description, std::regex(R"(<Thread: 0x[0-9a-f]+>\{number = \d+, name = worker\})")))
        << description;
    EXPECT_EQ(text, "2023-11-14 22:13:20.250 [" + description + "] [ERROR] f m");
}

TEST_F(ZKPLogFormatterTest, DefaultsAndMissingDateFormatter) {
    ZKPLogFormatter fresh;
    // The list ends with ERROR; assert-level lines are labelled [ASSERT] although the level has no
    // entry here.
    EXPECT_EQ(fresh.logLevelNames(), (std::vector<std::string>{"NONE", "DEBUG", "INFO", "ERROR"}));
    EXPECT_EQ(fresh.dateFormatter()->dateFormat(), "yyyy-MM-dd HH:mm:ss.SSS");
    EXPECT_EQ(fresh.dateFormatter()->locale().identifier(), "en_US_POSIX");
    EXPECT_EQ(fresh.dateFormatter()->timeZone(), base::TimeZone::systemTimeZone());

    // A missing date formatter raises an exception instead of giving a line without a time.
    fresh.setDateFormatter(nullptr);
    const base::FormatArg args[] = {base::FormatArg("m")};
    try {
        fresh.formatLogMessage(ZKPLogLevel::Error, "f", "%@", args);
        // Reached only when nothing was thrown; an exception of another type isn't caught here and
        // fails the test as well.
        FAIL() << "no exception";
    } catch (const base::InternalInconsistency& e) {
        EXPECT_STREQ(e.what(), "Logging date formatter is nil!");
    }
}

}  // namespace
