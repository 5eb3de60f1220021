/*
 * Checks DateFormatter in both directions, from moment to text and back, with fixed patterns and
 * with locale-dependent styles. Most tests walk a table, build a formatter for each row and
 * compare the text or the seconds since 1970. The moments cluster around daylight-saving changes,
 * where a wall time can occur twice or not at all. Tests that depend on the current time, locale
 * or zone override those process-wide settings for a short while.
 */
#include "base/DateFormatter.h"

#include <gtest/gtest.h>

#include "base/Clock.h"

#include <cmath>
#include <optional>
#include <thread>
#include <vector>

using base::Date;
using base::DateFormatter;
using base::Locale;
using base::TimeZone;

namespace {

constexpr const char* kDateOnly = "yyyy-MM-dd";
// The unquoted Z prints the offset from UTC, such as -0500, so the text names one moment even when
// the wall time occurs twice.
constexpr const char* kDateTimeOffset = "yyyy-MM-dd'T'HH:mm:ssZ";
// The quoted Z is a plain letter and not a zone field: the time before it is in the zone of the
// formatter, so in Toronto 06:59:59Z prints as 01:59:59 followed by Z.
constexpr const char* kZuluMillis = "yyyy-MM-dd'T'HH:mm:ss.SSS'Z'";
constexpr const char* kZulu = "yyyy-MM-dd'T'HH:mm:ss'Z'";
constexpr const char* kHttpDate = "EEE, dd MMM yyyy HH:mm:ss zzz";
constexpr const char* kLogStamp = "yyyy-MM-dd HH:mm:ss.SSS";

// Around the 2014 daylight-saving changes of America/Toronto.
constexpr Date kBeforeSpring(1394348399.123);  // 2014-03-09 06:59:59.123Z = 01:59:59 EST
constexpr Date kAfterSpring(1394348400.5);     // 2014-03-09 07:00:00.500Z = 03:00:00 EDT
constexpr Date kBeforeFall(1414907999.25);     // 2014-11-02 05:59:59.250Z = 01:59:59 EDT
constexpr Date kAfterFall(1414908000.0);       // 2014-11-02 06:00:00Z     = 01:00:00 EST
constexpr Date kLateEvening(1414985400.0);     // 2014-11-03 03:30:00Z     = 2014-11-02 22:30 EST

// Takes only identifiers that the time-zone data knows, because the result is dereferenced without
// a test.
TimeZone zone(const char* identifier) { return *TimeZone::withIdentifier(identifier); }

struct Row {
    const char* pattern;
    const char* zone;
    Date date;
    const char* text;
    bool roundTrips;  // false where the local time is ambiguous or the text drops the time
};

// Times from 01:00 to 01:59 on 2014-11-02 occur twice in Toronto, so kZuluMillis and kLogStamp
// cannot lead back to one moment there, while kDateTimeOffset tells them apart by -0400 and -0500.
// The last row shows that fractions are cut and not rounded: .9996 prints as .999 and does not
// carry into the next second.
const Row kRows[] = {
    {kDateOnly, "UTC", kBeforeSpring, "2014-03-09", false},
    {kDateOnly, "UTC", kLateEvening, "2014-11-03", false},
    {kDateOnly, "America/Toronto", kLateEvening, "2014-11-02", false},
    {kDateOnly, "America/Toronto", kAfterFall, "2014-11-02", false},

    {kDateTimeOffset, "UTC", kAfterSpring, "2014-03-09T07:00:00+0000", true},
    {kDateTimeOffset, "America/Toronto", kBeforeSpring, "2014-03-09T01:59:59-0500", true},
    {kDateTimeOffset, "America/Toronto", kAfterSpring, "2014-03-09T03:00:00-0400", true},
    {kDateTimeOffset, "America/Toronto", kBeforeFall, "2014-11-02T01:59:59-0400", true},
    {kDateTimeOffset, "America/Toronto", kAfterFall, "2014-11-02T01:00:00-0500", true},
    {kDateTimeOffset, "America/Toronto", kLateEvening, "2014-11-02T22:30:00-0500", true},

    {kZuluMillis, "UTC", kBeforeSpring, "2014-03-09T06:59:59.123Z", true},
    {kZuluMillis, "UTC", kAfterSpring, "2014-03-09T07:00:00.500Z", true},
    {kZuluMillis, "UTC", kBeforeFall, "2014-11-02T05:59:59.250Z", true},
    {kZuluMillis, "America/Toronto", kBeforeSpring, "2014-03-09T01:59:59.123Z", true},
    {kZuluMillis, "America/Toronto", kAfterSpring, "2014-03-09T03:00:00.500Z", true},
    {kZuluMillis, "America/Toronto", kBeforeFall, "2014-11-02T01:59:59.250Z", false},
    {kZulu, "UTC", kLateEvening, "2014-11-03T03:30:00Z", true},

    {kHttpDate, "GMT", Date(784111777), "Sun, 06 Nov 1994 08:49:37 GMT", true},
    {kHttpDate, "UTC", kAfterSpring, "Sun, 09 Mar 2014 07:00:00 UTC", false},
    {kHttpDate, "America/Toronto", kBeforeSpring, "Sun, 09 Mar 2014 01:59:59 EST", false},
    {kHttpDate, "America/Toronto", kAfterSpring, "Sun, 09 Mar 2014 03:00:00 EDT", false},
    {kHttpDate, "America/Toronto", kBeforeFall, "Sun, 02 Nov 2014 01:59:59 EDT", false},
    {kHttpDate, "America/Toronto", kAfterFall, "Sun, 02 Nov 2014 01:00:00 EST", false},

    {kLogStamp, "UTC", kBeforeSpring, "2014-03-09 06:59:59.123", true},
    {kLogStamp, "America/Toronto", kBeforeSpring, "2014-03-09 01:59:59.123", true},
    {kLogStamp, "America/Toronto", kAfterSpring, "2014-03-09 03:00:00.500", true},
    {kLogStamp, "America/Toronto", kBeforeFall, "2014-11-02 01:59:59.250", false},
    {kLogStamp, "America/Toronto", kAfterFall, "2014-11-02 01:00:00.000", false},
    {kLogStamp, "America/Toronto", Date(1414908000.9996), "2014-11-02 01:00:00.999", false},
};

}  // namespace

TEST(DateFormatterTest, PatternsInPosixLocale) {
    for (const auto& row : kRows) {
        DateFormatter formatter(row.pattern, Locale("en_US_POSIX"), zone(row.zone));
        std::string label = std::string(row.pattern) + " " + row.zone;
        EXPECT_EQ(formatter.stringFromDate(row.date), row.text) << label;
        auto parsed = formatter.dateFromString(row.text);
        ASSERT_TRUE(parsed) << label << " " << row.text;
        if (row.roundTrips) {
            // Back to the moment, cut to the pattern's resolution.
            double scale = std::string_view(row.pattern).find("SSS") != std::string_view::npos ? 1000.0 : 1.0;
            // The 1e-3 guards against a product just under a whole number: 1394348399.123 has no
            // exact double, and times 1000 it could floor to one millisecond too few. The rounding
            // error is well below 1e-3, so the guard cannot lift a real fraction over the edge.
            double expected = std::floor(row.date.timeIntervalSince1970() * scale + 1e-3) / scale;
            EXPECT_DOUBLE_EQ(parsed->timeIntervalSince1970(), expected) << label;
        }
        // Must hold for the ambiguous rows too: whichever moment the parser chose, it has to print
        // as the same text.
        EXPECT_EQ(formatter.stringFromDate(*parsed), row.text) << label;
    }
}

// An offset or zone name in the text outweighs the zone of the formatter. 10:00:00-0700 is 17:00
// UTC even for a UTC formatter, and 06:00:00 EDT read with GMT is 10:00 GMT. Without one, the zone
// of the formatter applies, so midnight in Toronto in May is four hours later than in UTC.
TEST(DateFormatterTest, ParsesWhatThePatternsPromise) {
    struct Case {
        const char* pattern;
        const char* zone;
        const char* text;
        double expected;
    } cases[] = {
        {kDateOnly, "UTC", "2014-05-06", 1399334400},
        {kDateOnly, "America/Toronto", "2014-05-06", 1399348800},  // local midnight, EDT
        {kDateOnly, "America/Toronto", "2014-03-09", 1394341200},  // EST midnight on the change day
        {kDateTimeOffset, "UTC", "2014-05-06T10:00:00-0700", 1399395600},
        {kZuluMillis, "UTC", "2014-05-06T10:00:00.007Z", 1399370400.007},
        {kHttpDate, "GMT", "Tue, 06 May 2014 10:00:00 GMT", 1399370400},
        {kHttpDate, "GMT", "Tue, 06 May 2014 06:00:00 EDT", 1399370400},
        {kLogStamp, "America/Toronto", "2014-03-09 03:00:00.000", 1394348400},
    };
    for (const auto& c : cases) {
        DateFormatter formatter(c.pattern, Locale("en_US_POSIX"), zone(c.zone));
        auto parsed = formatter.dateFromString(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_DOUBLE_EQ(parsed->timeIntervalSince1970(), c.expected) << c.text;
    }
}

// The pattern must match the whole text, so even one trailing space is refused. Fields must name a
// real date and time as well: 2014-02-30 may not roll over into March, nor hour 25 into the next
// day.
TEST(DateFormatterTest, RejectsMismatchesAndTrailingText) {
    struct Case {
        const char* pattern;
        const char* text;
    } cases[] = {
        {kDateOnly, "2014-13-45"},
        {kDateOnly, "2014-05-06x"},
        {kDateOnly, "2014-05-06 "},
        {kDateOnly, "2014-02-30"},
        {kDateOnly, "2014/05/06"},
        {kDateOnly, "2014-05"},
        {kDateOnly, ""},
        {kDateOnly, "yesterday"},
        {kZuluMillis, "2014-05-06T10:00:00Z"},
        {kZuluMillis, "2014-05-06T25:00:00.000Z"},
        {kZulu, "2014-05-06T10:00:00.000Z"},
        {kDateTimeOffset, "2014-05-06T10:00:00"},
        {kHttpDate, "Tue, 06 May 2014 10:00:00"},
        {kLogStamp, "2014-05-06 10:00:00.000 extra"},
        // A fraction this long made ICU divide by zero.
        {"yyyy-MM-dd'T'HH:mm:ss.SSSZ", "2014-03-05T17:20:00.1111111111111111111111111111111111111111+0000"},
    };
    for (const auto& c : cases) {
        DateFormatter formatter(c.pattern, Locale("en_US_POSIX"), TimeZone::utc());
        EXPECT_FALSE(formatter.dateFromString(c.text)) << c.pattern << " \"" << c.text << "\"";
    }
}

// A wall time that the zone skips is still accepted and moved forward by the gap. 02:30 in Toronto
// on 2014-03-09, taken at the old offset of -0500, is 07:30 UTC, which reads as 03:30 EDT. The
// last three rows make sure that this tolerance does not let in impossible dates, trailing text or
// hour 24.
TEST(DateFormatterTest, ReadsWallTimesTheZoneSkips) {
    // America/Sao_Paulo began daylight saving at midnight of 2014-10-19: that day starts at 01:00.
    struct Case {
        const char* pattern;
        const char* zone;
        const char* text;
        // Empty where the text must be refused.
        std::optional<double> expected;
    } cases[] = {
        {kDateOnly, "America/Sao_Paulo", "2014-10-19", 1413687600},
        {kDateOnly, "America/Sao_Paulo", "2014-10-18", 1413601200},
        {kLogStamp, "America/Toronto", "2014-03-09 02:30:00.000", 1394350200},  // read as 03:30 EDT
        {kDateOnly, "America/Sao_Paulo", "2014-02-30", std::nullopt},
        {kDateOnly, "America/Sao_Paulo", "2014-10-19x", std::nullopt},
        {kLogStamp, "America/Toronto", "2014-03-09 24:30:00.000", std::nullopt},
    };
    for (const auto& c : cases) {
        DateFormatter formatter(c.pattern, Locale("en_US_POSIX"), zone(c.zone));
        auto parsed = formatter.dateFromString(c.text);
        // Stops unless both sides agree on having a value, so the expected value can be read once
        // parsed is known to hold one.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
        if (parsed) {
            EXPECT_DOUBLE_EQ(parsed->timeIntervalSince1970(), *c.expected) << c.text;
        }
    }
}

// Starts each row from a default formatter and sets locale, zone and styles one by one. The moment
// is 03:00:00.5 EDT on the change day, so a wrong zone or offset would show in the hour.
TEST(DateFormatterTest, StylesFollowTheLocale) {
    const std::string nnbsp = "\u202F";  // the locale data puts a narrow no-break space before AM/PM
    struct Case {
        const char* locale;
        DateFormatter::Style date, time;
        std::string text;
    } cases[] = {
        {"en_US", DateFormatter::Style::Short, DateFormatter::Style::None, "3/9/14"},
        {"en_US", DateFormatter::Style::Medium, DateFormatter::Style::None, "Mar 9, 2014"},
        {"en_US", DateFormatter::Style::Long, DateFormatter::Style::None, "March 9, 2014"},
        {"en_US", DateFormatter::Style::Full, DateFormatter::Style::None, "Sunday, March 9, 2014"},
        {"en_US", DateFormatter::Style::None, DateFormatter::Style::Short, "3:00" + nnbsp + "AM"},
        {"en_US", DateFormatter::Style::None, DateFormatter::Style::Medium, "3:00:00" + nnbsp + "AM"},
        {"en_US", DateFormatter::Style::None, DateFormatter::Style::Long, "3:00:00" + nnbsp + "AM EDT"},
        {"en_US", DateFormatter::Style::Short, DateFormatter::Style::Full,
         "3/9/14, 3:00:00" + nnbsp + "AM Eastern Daylight Time"},
        {"en_US", DateFormatter::Style::None, DateFormatter::Style::None, ""},
        {"fr_CA", DateFormatter::Style::Short, DateFormatter::Style::None, "2014-03-09"},
        {"de_DE", DateFormatter::Style::Medium, DateFormatter::Style::Short, "09.03.2014, 03:00"},
    };
    for (const auto& c : cases) {
        DateFormatter formatter;
        formatter.setLocale(Locale(c.locale));
        formatter.setTimeZone(zone("America/Toronto"));
        formatter.setDateStyle(c.date);
        formatter.setTimeStyle(c.time);
        EXPECT_EQ(formatter.stringFromDate(kAfterSpring), c.text) << c.locale;
        EXPECT_EQ(formatter.dateStyle(), c.date);
        EXPECT_EQ(formatter.timeStyle(), c.time);
        // A style without a date leaves the day open, so only rows with a date are read back. The
        // texts are compared and not the moments, because the Short date style, for one, drops the
        // time.
        if (c.date != DateFormatter::Style::None) {
            auto parsed = formatter.dateFromString(c.text);
            ASSERT_TRUE(parsed) << c.locale << " " << c.text;
            EXPECT_EQ(formatter.stringFromDate(*parsed), c.text);
        }
        // With both styles None there is nothing to print, and an empty text must not count as a
        // match for it.
        if (c.text.empty()) {
            EXPECT_FALSE(formatter.dateFromString(""));
        }
    }
}

TEST(DateFormatterTest, RelativeFormattingNamesTheDaysAroundToday) {
    // Today is judged by Clock, so the virtual time fixes which day the words refer to.
    base::Clock::VirtualScope clock(kAfterSpring);  // 03:00 in Toronto
    struct Case {
        // Calendar days decide, not spans of 24 hours. 21 hours after 03:00 is just past midnight
        // and already tomorrow. The clocks have skipped an hour, so three hours and a second back
        // is 22:59:59 EST on the day before. Two days away in either direction, the plain short
        // date returns.
        double offset;  // seconds from now
        const char* text;
    } cases[] = {
        {0, "today"}, {-3 * 3600 - 1, "yesterday"}, {21 * 3600, "tomorrow"}, {-2 * 86400, "3/7/14"}, {2 * 86400, "3/11/14"},
    };
    DateFormatter formatter;
    formatter.setLocale(Locale("en_US"));
    formatter.setTimeZone(zone("America/Toronto"));
    formatter.setDateStyle(DateFormatter::Style::Short);
    formatter.setDoesRelativeDateFormatting(true);
    for (const auto& c : cases)
        EXPECT_EQ(formatter.stringFromDate(Date::fromTimeIntervalSince1970(kAfterSpring.timeIntervalSince1970() + c.offset)), c.text)
            << c.offset;
    formatter.setTimeStyle(DateFormatter::Style::Short);  // with a time: the plain form
    // Only the first eight characters are compared, which leaves out the time and the special
    // space before AM.
    EXPECT_EQ(formatter.stringFromDate(kAfterSpring).substr(0, 8), "3/9/14, ");
}

// The last setting wins between a style and a pattern. While a style is in force, a new locale
// gives a new pattern, M/d/yy turning into dd.MM.yy; after setDateFormat the pattern stays as
// given through a change of locale.
TEST(DateFormatterTest, SettingsReplaceEachOther) {
    DateFormatter formatter(kDateOnly, Locale("en_US_POSIX"), TimeZone::utc());
    formatter.setDateStyle(DateFormatter::Style::Short);
    EXPECT_EQ(formatter.dateFormat(), "M/d/yy");
    formatter.setLocale(Locale("de_DE"));
    EXPECT_EQ(formatter.dateFormat(), "dd.MM.yy");
    EXPECT_EQ(formatter.stringFromDate(kAfterSpring), "09.03.14");
    formatter.setDateFormat(kZulu);
    formatter.setLocale(Locale("en_US"));
    EXPECT_EQ(formatter.dateFormat(), kZulu);
    EXPECT_EQ(formatter.stringFromDate(kAfterSpring), "2014-03-09T07:00:00Z");
    formatter.setTimeZone(zone("America/Toronto"));
    EXPECT_EQ(formatter.timeZone().identifier(), "America/Toronto");
    // Only the wall time moves with the zone, from 07:00 to 03:00; the quoted Z stays as it is.
    EXPECT_EQ(formatter.stringFromDate(kAfterSpring), "2014-03-09T03:00:00Z");
}

TEST(DateFormatterTest, DefaultsToTheCurrentLocaleAndSystemZone) {
    Locale::setCurrentForTesting(Locale("fr_CA"));
    TimeZone::setSystemTimeZoneForTesting(zone("America/Toronto"));
    // Locale and zone are taken at construction. The overrides are lifted right after it, so the
    // checks below prove that the formatter kept its own values, and other tests do not inherit
    // them.
    DateFormatter formatter;
    Locale::setCurrentForTesting(std::nullopt);
    TimeZone::setSystemTimeZoneForTesting(std::nullopt);
    EXPECT_EQ(formatter.locale().identifier(), "fr_CA");
    EXPECT_EQ(formatter.timeZone().identifier(), "America/Toronto");
    // Neither a pattern nor a style has been set, so there is nothing to print.
    EXPECT_EQ(formatter.stringFromDate(kAfterSpring), "");
}

// Four threads use one formatter, each on dates a day apart from the others, so a mix-up of shared
// state would come back as the wrong date. In March no Toronto wall time occurs twice, so every
// text leads back to one moment.
TEST(DateFormatterTest, SharedFormatterIsSafeAcrossThreads) {
    DateFormatter formatter(kLogStamp, Locale("en_US_POSIX"), zone("America/Toronto"));
    std::vector<std::thread> threads;
    // One slot for each thread, so the counts need no lock.
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i) {
                Date date(kBeforeSpring.timeIntervalSince1970() + t * 86400.0 + i);
                auto text = formatter.stringFromDate(date);
                auto back = formatter.dateFromString(text);
                if (!back || std::fabs(back->timeIntervalSince1970() - date.timeIntervalSince1970()) > 1e-6)
                    ++mismatches[t];
                // Sets the zone it already has: the results stay the same, but a setting is
                // written while other threads format and parse.
                if (i % 50 == 0) formatter.setTimeZone(zone("America/Toronto"));
            }
        });
    }
    // All threads must have ended before the counts are read.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}
