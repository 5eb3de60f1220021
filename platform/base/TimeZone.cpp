/*
 * Wraps an ICU zone in a shared Impl that is not changed after it is built, so copies of a
 * TimeZone share one ICU object. Named zones are made by withIdentifier(), which answers nothing
 * for a name ICU does not know. The system zone is worked out anew on each call, from the override
 * or else from the environment and the files below /etc, and ends at UTC when nothing usable is
 * found. Moments are handed to ICU as milliseconds since 1970.
 */
#include "base/SequenceChecker.h"
#include "base/TimeZone.h"

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace base {

struct TimeZone::Impl {
    std::unique_ptr<icu::TimeZone> zone;
};

namespace {

base::Mutex gOverrideMutex;
std::optional<TimeZone> gSystemOverride;

std::string toUtf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

std::unique_ptr<icu::TimeZone> makeIcuZone(std::string_view identifier) {
    if (identifier.empty()) return nullptr;
    auto id = icu::UnicodeString::fromUTF8(icu::StringPiece(identifier.data(), static_cast<int32_t>(identifier.size())));
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
    // For a name it cannot read, ICU hands back its "unknown" zone, not null, so that zone has to
    // be turned away by comparison.
    if (!zone || *zone == icu::TimeZone::getUnknown()) return nullptr;
    return zone;
}

// The zone name of a TZ value or a link target: what follows a "zoneinfo/" folder, else the text itself.
std::string zoneNameFromPath(std::string_view text) {
    constexpr std::string_view marker = "zoneinfo/";
    // The last marker counts: "/usr/share/zoneinfo/America/Toronto" gives "America/Toronto".
    if (auto at = text.rfind(marker); at != std::string_view::npos) return std::string(text.substr(at + marker.size()));
    return std::string(text);
}

}  // namespace

TimeZone::TimeZone(std::string identifier, std::shared_ptr<const Impl> impl)
    : identifier_(std::move(identifier)), impl_(std::move(impl)) {}

std::optional<TimeZone> TimeZone::withIdentifier(std::string_view identifier) {
    auto zone = makeIcuZone(identifier);
    if (!zone) return std::nullopt;
    auto impl = std::make_shared<Impl>();
    impl->zone = std::move(zone);
    return TimeZone(std::string(identifier), std::move(impl));
}

TimeZone TimeZone::utc() {
    static const TimeZone zone = *withIdentifier("UTC");
    return zone;
}

TimeZone TimeZone::gmt() {
    static const TimeZone zone = *withIdentifier("GMT");
    return zone;
}

TimeZone TimeZone::systemTimeZoneFrom(std::optional<std::string_view> tzVariable,
                                      std::optional<std::string_view> localtimeLinkTarget) {
    if (tzVariable) {
        std::string_view tz = *tzVariable;
        if (!tz.empty() && tz.front() == ':') tz.remove_prefix(1);
        if (auto zone = withIdentifier(zoneNameFromPath(tz))) return *zone;
        // A TZ that is set decides alone: even when it is unusable, the link is not consulted.
        return utc();
    }
    if (localtimeLinkTarget) {
        if (auto zone = withIdentifier(zoneNameFromPath(*localtimeLinkTarget))) return *zone;
    }
    return utc();
}

TimeZone TimeZone::systemTimeZone() {
    {
        // Held only while the override is copied; the environment and the files are read without
        // it.
        std::lock_guard lock(gOverrideMutex);
        if (gSystemOverride) return *gSystemOverride;
    }
    std::optional<std::string_view> tz;
    if (const char* value = std::getenv("TZ")) tz = value;
    std::optional<std::string> link;
    std::error_code ec;
    // The error_code form does not throw when /etc/localtime is missing or is a regular file; that
    // case goes on to /etc/timezone.
    auto target = std::filesystem::read_symlink("/etc/localtime", ec);
    if (!ec) {
        link = target.string();
    } else if (std::ifstream file("/etc/timezone"); file) {
        std::string name;
        if (std::getline(file, name) && !name.empty()) link = name;
    }
    // The view points into link, which lives until the call has returned its own TimeZone.
    return systemTimeZoneFrom(tz, link ? std::optional<std::string_view>(*link) : std::nullopt);
}

void TimeZone::setSystemTimeZoneForTesting(std::optional<TimeZone> zone) {
    std::lock_guard lock(gOverrideMutex);
    gSystemOverride = std::move(zone);
}

std::int64_t TimeZone::secondsFromGMT(Date at) const {
    UErrorCode status = U_ZERO_ERROR;
    int32_t raw = 0, dst = 0;
    // The false says the moment is UTC, not local time. Toronto in July gives raw -18000000 and
    // dst 3600000, so the result is -14400 seconds.
    impl_->zone->getOffset(at.timeIntervalSince1970() * 1000.0, false, raw, dst, status);
    if (U_FAILURE(status)) return 0;
    return (raw + dst) / 1000;
}

bool TimeZone::isDaylightSavingTime(Date at) const {
    UErrorCode status = U_ZERO_ERROR;
    int32_t raw = 0, dst = 0;
    impl_->zone->getOffset(at.timeIntervalSince1970() * 1000.0, false, raw, dst, status);
    return U_SUCCESS(status) && dst != 0;
}

std::string TimeZone::abbreviation(Date at) const {
    UErrorCode status = U_ZERO_ERROR;
    // A formatter for each call leaves no shared state between threads, and the fixed locale keeps
    // the text independent of the user's settings.
    icu::SimpleDateFormat format(icu::UnicodeString(u"zzz"), icu::Locale("en_US_POSIX"), status);
    if (U_FAILURE(status)) return {};
    format.setTimeZone(*impl_->zone);
    icu::UnicodeString out;
    format.format(at.timeIntervalSince1970() * 1000.0, out);
    return toUtf8(out);
}

}  // namespace base
