#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"

// The text of key from the main bundle's default table, with fallback as its default.
std::string localized(std::string_view key, std::string_view fallback);
// The text when present and not empty, else "".
std::string valueOrEmptyString(const std::optional<std::string>& text);
// "Today - 9:41 AM", "Yesterday - 9:41 AM" or "Mar 3, 2026 - 9:41 AM", in the current locale and the
// localized labels.
std::string formattedStringForDateAndTime(base::Date date);
// "TODAY", "YESTERDAY" or the medium-style date in upper case.
std::string formattedStringForDate(base::Date date);
// Whether `other`, trimmed of white space and line breaks, equals the text.
bool zknIsEqualToTrimmedString(std::string_view text, std::string_view other);
// Whether the lower-cased text is "true".
bool isTrue(std::string_view text);
// The host of the text read as a URL; none when it is no URL or has no host.
std::optional<std::string> zknHost(std::string_view text);
