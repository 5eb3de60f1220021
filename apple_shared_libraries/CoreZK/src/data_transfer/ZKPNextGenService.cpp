#include "data_transfer/ZKPNextGenService.h"

#include <cmath>

#include "base/DateFormatter.h"
#include "base/Locale.h"
#include "base/TimeZone.h"
#include "framework_extensions/String+YVExtensions.h"

namespace {

// POSIX digits and the Gregorian calendar whatever the user's settings.
const base::Locale& serviceLocale() {
    static const base::Locale locale("en_US_POSIX@calendar=gregorian");
    return locale;
}

}  // namespace

const base::DateFormatter& ZKPNextGenService::shortISO8601Formatter() {
    static const base::DateFormatter formatter("yyyy-MM-dd", serviceLocale(), base::TimeZone::utc());
    return formatter;
}

const base::DateFormatter& ZKPNextGenService::longISO8601DateFormatter() {
    static const base::DateFormatter formatter("yyyy-MM-dd'T'HH:mm:ss.SSS'Z'", serviceLocale(), base::TimeZone::utc());
    return formatter;
}

std::string ZKPNextGenService::dateOnlyStringFromDate(base::Date date) {
    return shortISO8601Formatter().stringFromDate(date);
}

std::string ZKPNextGenService::iso8601DateStringFromDate(base::Date date) {
    return longISO8601DateFormatter().stringFromDate(date);
}

std::optional<base::Date> ZKPNextGenService::dateFromDateString(std::string_view text) {
    if (text.ends_with('Z')) return longISO8601DateFormatter().dateFromString(text);
    return shortISO8601Formatter().dateFromString(text);
}

std::optional<base::Date> ZKPNextGenService::dateOnlyDateFromDateString(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return parseV3DataServicesTxnDate(std::string_view(*text).substr(0, text->find('T')));
}

base::Date ZKPNextGenService::dateFromTimestamp(const base::Value& milliseconds) {
    return base::Date(milliseconds.doubleValue() / 1000.0);
}

std::uint64_t ZKPNextGenService::timestampFromDate(base::Date date) {
    const double milliseconds = std::trunc(date.timeIntervalSince1970() * 1000.0);
    return milliseconds > 0 ? static_cast<std::uint64_t>(milliseconds) : 0;  // no count before 1970
}
