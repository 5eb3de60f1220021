// The date readers: base::DateFormatter with a fuzzed pattern and text, and the framework's RFC 3339 and
// transaction-date readers. The first byte picks a locale and time zone; then a line with the pattern and
// a line with the text. Both lines are also given to the RFC 3339 readers, and a moment they read is
// written and read back.

#include <cmath>
#include <string>

#include "base/DateFormatter.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "support/Fuzz.h"

namespace {

void readRFC3339(std::string_view text) {
    // The formatter's calendar switches to Julian dates before 1582: compare from 1600 to 9999.
    auto d = parseRFC3339DateTime(text);
    if (d && d->timeIntervalSince1970() > -11676096000.0 && d->timeIntervalSince1970() < 253402300799.0) {
        auto again = parseRFC3339DateTime(rfc3339ZuluDateStringWithMilliseconds(*d));
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(std::abs(again->timeIntervalSince1970() - d->timeIntervalSince1970()) < 0.001);
    }
    (void)parseV3DataServicesTxnDate(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* const kLocales[] = {"en_US_POSIX", "en_US", "fr_FR", "ja_JP", "ar_EG", "de_DE@calendar=buddhist"};
    static const char* const kZones[] = {"UTC", "America/Los_Angeles", "Asia/Kolkata", "Australia/Lord_Howe"};
    std::uint8_t pick = data[0];
    std::string_view rest = fuzz::text(data + 1, size - 1);
    std::string_view pattern = fuzz::nextLine(rest);
    std::string_view value = fuzz::nextLine(rest);

    auto zone = base::TimeZone::withIdentifier(kZones[(pick >> 4) % std::size(kZones)]);
    base::DateFormatter formatter(std::string(pattern), base::Locale(kLocales[(pick & 15) % std::size(kLocales)]),
                                  zone ? *zone : base::TimeZone::utc());
    if (auto d = formatter.dateFromString(value)) (void)formatter.stringFromDate(*d);
    (void)formatter.stringFromDate(base::Date(0));

    readRFC3339(pattern);
    readRFC3339(value);
    return 0;
}
