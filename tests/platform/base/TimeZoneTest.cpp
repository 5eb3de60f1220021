/*
 * Checks time zones looked up by identifier and the choice of the system zone. Offsets, daylight
 * saving and abbreviations are asked for at given moments, since one zone answers differently
 * through the year. The choice of system zone is tested first as a function of two given texts,
 * then through the real TZ variable and the testing override.
 */
#include "base/TimeZone.h"

#include <gtest/gtest.h>

#include <cstdlib>

using base::Date;
using base::TimeZone;

namespace {

// Moments around the 2014 daylight-saving changes of America/Toronto.
constexpr Date kBeforeSpring(1394348399.0);  // 2014-03-09 06:59:59Z = 01:59:59 EST
// One second after kBeforeSpring, but the local clock jumps from 01:59:59 to 03:00:00 as the
// offset goes from -5 to -4 hours.
constexpr Date kAfterSpring(1394348400.0);   // 2014-03-09 07:00:00Z = 03:00:00 EDT
constexpr Date kBeforeFall(1414907999.0);    // 2014-11-02 05:59:59Z = 01:59:59 EDT
// The hour from 01:00 comes twice on this night, so local time would not tell the two apart; the
// moments are therefore given in seconds since 1970.
constexpr Date kAfterFall(1414908000.0);     // 2014-11-02 06:00:00Z = 01:00:00 EST

}  // namespace

TEST(TimeZoneTest, OffsetsAndNamesAtAMoment) {
    // Offsets are in seconds east of GMT: 19800 is 5 hours 30 minutes. Identifiers of the Etc/GMT
    // family carry the opposite sign, so Etc/GMT-2 lies 7200 seconds east and is abbreviated
    // GMT+2.
    struct Case {
        const char* zone;
        Date at;
        int offset;
        bool daylight;
        const char* abbreviation;
    } cases[] = {
        {"America/Toronto", kBeforeSpring, -18000, false, "EST"},
        {"America/Toronto", kAfterSpring, -14400, true, "EDT"},
        {"America/Toronto", kBeforeFall, -14400, true, "EDT"},
        {"America/Toronto", kAfterFall, -18000, false, "EST"},
        {"UTC", kAfterSpring, 0, false, "UTC"},
        {"GMT", kAfterSpring, 0, false, "GMT"},
        {"Etc/GMT-2", kAfterSpring, 7200, false, "GMT+2"},
        {"Asia/Kolkata", kAfterSpring, 19800, false, "GMT+5:30"},
    };
    for (const auto& c : cases) {
        auto zone = TimeZone::withIdentifier(c.zone);
        ASSERT_TRUE(zone) << c.zone;
        EXPECT_EQ(zone->identifier(), c.zone);
        EXPECT_EQ(zone->secondsFromGMT(c.at), c.offset) << c.zone << " " << c.at.timeIntervalSince1970();
        EXPECT_EQ(zone->isDaylightSavingTime(c.at), c.daylight) << c.zone << " " << c.at.timeIntervalSince1970();
        EXPECT_EQ(zone->abbreviation(c.at), c.abbreviation) << c.zone << " " << c.at.timeIntervalSince1970();
    }
}

TEST(TimeZoneTest, NamedZones) {
    EXPECT_EQ(TimeZone::utc().name(), "UTC");
    EXPECT_EQ(TimeZone::gmt().name(), "GMT");
    // An unknown or empty identifier gives no zone rather than falling back to UTC, so callers
    // have to test the result.
    EXPECT_FALSE(TimeZone::withIdentifier("Mars/Olympus_Mons"));
    EXPECT_FALSE(TimeZone::withIdentifier(""));
    EXPECT_EQ(*TimeZone::withIdentifier("America/Toronto"), *TimeZone::withIdentifier("America/Toronto"));
    // Equality is not about the offset: both zones are at 0 and still differ.
    EXPECT_FALSE(TimeZone::utc() == TimeZone::gmt());
}

TEST(TimeZoneTest, SystemZoneFromTzAndLocaltimeLink) {
    using Text = std::optional<std::string_view>;
    // A TZ that is set decides alone: if it is empty or unknown the result is UTC, even with a
    // usable link. The link counts only when TZ is unset. A leading colon and everything up to
    // "zoneinfo/" are dropped, a bare identifier is accepted, and a link to anything else gives
    // UTC.
    struct Case {
        Text tz;
        Text link;
        const char* expected;
    } cases[] = {
        {"America/Toronto", "/usr/share/zoneinfo/Europe/Berlin", "America/Toronto"},
        {":Europe/Paris", std::nullopt, "Europe/Paris"},
        {"/usr/share/zoneinfo/Asia/Tokyo", std::nullopt, "Asia/Tokyo"},
        {"", "/usr/share/zoneinfo/Europe/Berlin", "UTC"},
        {"Nowhere/Land", "/usr/share/zoneinfo/Europe/Berlin", "UTC"},
        {std::nullopt, "/usr/share/zoneinfo/Europe/Berlin", "Europe/Berlin"},
        {std::nullopt, "../usr/share/zoneinfo/Etc/UTC", "Etc/UTC"},
        {std::nullopt, "Europe/Berlin", "Europe/Berlin"},
        {std::nullopt, "/somewhere/else", "UTC"},
        {std::nullopt, std::nullopt, "UTC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeZone::systemTimeZoneFrom(c.tz, c.link).identifier(), c.expected)
            << c.tz.value_or("<unset>") << " / " << c.link.value_or("<none>");
}

TEST(TimeZoneTest, SystemZoneReadsTzAndHonoursTheTestingOverride) {
    const char* saved = std::getenv("TZ");
    // The text is copied because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;

    setenv("TZ", "America/Toronto", 1);
    EXPECT_EQ(TimeZone::systemTimeZone().identifier(), "America/Toronto");

    TimeZone::setSystemTimeZoneForTesting(TimeZone::withIdentifier("Asia/Tokyo"));
    EXPECT_EQ(TimeZone::systemTimeZone().identifier(), "Asia/Tokyo");
    // Clearing the override brings TZ back into effect, so the override must not have replaced the
    // value for good.
    TimeZone::setSystemTimeZoneForTesting(std::nullopt);
    EXPECT_EQ(TimeZone::systemTimeZone().identifier(), "America/Toronto");

    // An unset variable must be unset again and not set to an empty text, since an empty TZ means
    // UTC.
    if (previous) setenv("TZ", previous->c_str(), 1);
    else unsetenv("TZ");
}
