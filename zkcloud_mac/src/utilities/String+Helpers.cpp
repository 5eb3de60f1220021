#include "utilities/String+Helpers.h"

#include "base/Ascii.h"
#include "base/DateFormatter.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "config/ZKPAppConfig.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "net/URL.h"

std::string localized(std::string_view key, std::string_view fallback) {
    auto text = ZKPAppConfig::sharedInstance()->localizedStringForKey(std::string(key), std::string(fallback),
                                                                      std::nullopt, base::Bundle::main());
    return text.value_or(std::string(fallback));
}

namespace {

std::string formatted(base::Date date, base::DateFormatter::Style dateStyle, base::DateFormatter::Style timeStyle) {
    base::DateFormatter formatter;
    formatter.setDateStyle(dateStyle);
    formatter.setTimeStyle(timeStyle);
    return formatter.stringFromDate(date);
}

}  // namespace

std::string valueOrEmptyString(const std::optional<std::string>& text) {
    return text ? *text : std::string();
}

std::string formattedStringForDateAndTime(base::Date date) {
    using Style = base::DateFormatter::Style;
    const std::string time = formatted(date, Style::None, Style::Short);
    if (isToday(date)) return base::format("%@ %@", localized("DATE.TODAY_AT.LABEL", "Today -"), time);
    if (isYesterday(date)) return base::format("%@ %@", localized("DATE.YESTERDAY_AT.LABEL", "Yesterday -"), time);
    return base::format("%@ %@ %@", formatted(date, Style::Medium, Style::None), localized("DATE.AT.LABEL", "-"), time);
}

std::string formattedStringForDate(base::Date date) {
    if (isToday(date)) return localized("DATE.TODAY.ALLCAPS", "TODAY");
    if (isYesterday(date)) return localized("DATE.YESTERDAY.ALLCAPS", "YESTERDAY");
    return base::asciiUppercased(formatted(date, base::DateFormatter::Style::Medium, base::DateFormatter::Style::None));
}

bool zknIsEqualToTrimmedString(std::string_view text, std::string_view other) {
    return base::trimWhiteSpaceAndNewlines(other) == text;
}

bool isTrue(std::string_view text) {
    return base::equalsCaseInsensitive(text, "true");
}

std::optional<std::string> zknHost(std::string_view text) {
    auto url = net::URL::parse(text);
    return url ? url->host() : std::nullopt;
}
