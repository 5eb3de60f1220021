#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"

namespace base {
class DateFormatter;
}

// Text conversions of the XML mapping.

// XML escaping of a string value: '"' &quot;, '&' &amp;, ''' &apos;, '<' &lt;, '>' &gt;, line feed &#10;,
// tab &#09;; carriage return kept; other control characters, U+FFFE, U+FFFF and ill-formed UTF-8
// dropped; every other character (those outside the Basic Multilingual Plane included) kept.
std::string zkpEscapeXML(std::string_view text);
void zkpAppendEscapedXML(std::string& out, std::string_view text);
// JSON string escaping (without the quotes): '"', '\\' and control characters escaped; ill-formed UTF-8
// dropped.
void zkpAppendEscapedJSON(std::string& out, std::string_view text);

// "yyyy-MM-dd'T'HH:mm:ss'.'SSS'Z'" in UTC (milliseconds truncated).
std::string zkpZuluDateString(base::Date date);
// A date-time in UTC ending in "Z", with or without three fraction digits; any other text is taken as a
// date alone ("yyyy-MM-dd") at 12:00 UTC. Absent when the text does not parse.
[[nodiscard]] std::optional<base::Date> parseDateString(std::string_view text);
// "yyyy-MM-dd'T'HH:mm:ss'.'SSS" in UTC with the POSIX locale, made once.
std::shared_ptr<base::DateFormatter> getZuluDateFormatter();
// "yyyy-MM-dd" with the POSIX locale, made once.
std::shared_ptr<base::DateFormatter> getSimpleDateFormatter();
