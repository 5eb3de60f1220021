#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"

namespace base {

// A time zone by its identifier ("America/Toronto", "UTC", "GMT", "Etc/GMT-2"), with its offsets and
// daylight-saving rules from ICU's zone data. Cheap to copy; safe to use from any thread.
class TimeZone {
public:
    // The zone with offset 0 called "UTC".
    static TimeZone utc();
    // The zone with offset 0 called "GMT".
    static TimeZone gmt();
    // The zone of that identifier; absent when the identifier is unknown.
    static std::optional<TimeZone> withIdentifier(std::string_view identifier);

    // The system zone: the testing override when one is set, else systemTimeZoneFrom(TZ, the target of
    // /etc/localtime, or the name in /etc/timezone when /etc/localtime is no link).
    static TimeZone systemTimeZone();
    // Overrides systemTimeZone() until reset with std::nullopt.
    static void setSystemTimeZoneForTesting(std::optional<TimeZone> zone);
    // The system zone from the value of TZ (absent when unset) and the target of the /etc/localtime link
    // (absent when there is none). TZ may be an identifier, ":identifier" or a path below a "zoneinfo"
    // folder; an empty or unknown TZ is UTC, as the C library reads it. Without TZ the link target's part
    // after "zoneinfo/" names the zone; without either the zone is UTC.
    static TimeZone systemTimeZoneFrom(std::optional<std::string_view> tzVariable,
                                       std::optional<std::string_view> localtimeLinkTarget);

    // The identifier as asked for ("UTC" stays "UTC", "Etc/UTC" stays "Etc/UTC").
    const std::string& identifier() const { return identifier_; }
    const std::string& name() const { return identifier_; }

    // Offset from UTC in seconds at a moment, daylight saving included.
    std::int64_t secondsFromGMT(Date at) const;
    bool isDaylightSavingTime(Date at) const;
    // Short name at a moment in English: "EST"/"EDT", "UTC", "GMT", else "GMT+2" and the like.
    std::string abbreviation(Date at) const;

    bool operator==(const TimeZone& other) const { return identifier_ == other.identifier_; }

private:
    struct Impl;
    TimeZone(std::string identifier, std::shared_ptr<const Impl> impl);

    std::string identifier_;
    std::shared_ptr<const Impl> impl_;
};

}  // namespace base
