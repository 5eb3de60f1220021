#include "xml/XMLValueText.h"

#include <cmath>
#include <cstdio>

#include "base/DateFormatter.h"
#include "base/Locale.h"
#include "base/Strings.h"
#include "base/TimeZone.h"

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

bool digits(std::string_view s, std::size_t at, std::size_t count, unsigned& out) {
    if (at + count > s.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + static_cast<unsigned>(s[i] - '0');
    }
    return true;
}

bool leapYear(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// "yyyy-MM-ddTHH:mm:ss" followed by ".SSS" when withFraction, the whole text.
std::optional<base::Date> parseZulu(std::string_view s, bool withFraction) {
    if (s.size() != (withFraction ? 23u : 19u)) return std::nullopt;
    unsigned y, mo, d, h, mi, se, ms = 0;
    if (!digits(s, 0, 4, y) || s[4] != '-' || !digits(s, 5, 2, mo) || s[7] != '-' || !digits(s, 8, 2, d) ||
        s[10] != 'T' || !digits(s, 11, 2, h) || s[13] != ':' || !digits(s, 14, 2, mi) || s[16] != ':' ||
        !digits(s, 17, 2, se))
        return std::nullopt;
    if (withFraction && (s[19] != '.' || !digits(s, 20, 3, ms))) return std::nullopt;
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y == 0 || mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || se > 59) return std::nullopt;
    if (d > kDays[mo - 1] + (mo == 2 && leapYear(y) ? 1u : 0u)) return std::nullopt;
    const std::int64_t days = daysFromCivil(y, mo, d);
    const double seconds = static_cast<double>(days * 86400 + h * 3600 + mi * 60 + se) + ms / 1000.0;
    return base::Date(seconds);
}

}  // namespace

void zkpAppendEscapedXML(std::string& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
                case '"': out += "&quot;"; break;
                case '&': out += "&amp;"; break;
                case '\'': out += "&apos;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '\n': out += "&#10;"; break;
                case '\t': out += "&#09;"; break;
                case '\r': out += '\r'; break;
                default:
                    if (c >= 0x20) out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        const base::CodePoint cp = base::decodeUtf8(text, i);
        const bool illFormed = cp.value == 0xFFFD && !(cp.size == 3 && text.substr(i, 3) == "\xEF\xBF\xBD");
        if (!illFormed && cp.value != 0xFFFE && cp.value != 0xFFFF) out.append(text.substr(i, cp.size));
        i += cp.size;
    }
}

std::string zkpEscapeXML(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    zkpAppendEscapedXML(out, text);
    return out;
}

void zkpAppendEscapedJSON(std::string& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                default:
                    if (c < 0x20) {
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "\\u%04x", c);
                        out += buf;
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        const base::CodePoint cp = base::decodeUtf8(text, i);
        const bool illFormed = cp.value == 0xFFFD && !(cp.size == 3 && text.substr(i, 3) == "\xEF\xBF\xBD");
        if (!illFormed) out.append(text.substr(i, cp.size));
        i += cp.size;
    }
}

std::string zkpZuluDateString(base::Date date) {
    const double millisDouble = std::floor(date.timeIntervalSince1970() * 1000.0);
    if (!std::isfinite(millisDouble)) return {};
    const auto millis = static_cast<std::int64_t>(millisDouble);
    std::int64_t days = millis / 86400000;
    std::int64_t rest = millis % 86400000;
    if (rest < 0) {
        rest += 86400000;
        --days;
    }
    std::int64_t y;
    unsigned m, d;
    civilFromDays(days, y, m, d);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ", static_cast<long long>(y), m, d,
                  static_cast<long long>(rest / 3600000), static_cast<long long>(rest / 60000 % 60),
                  static_cast<long long>(rest / 1000 % 60), static_cast<long long>(rest % 1000));
    return buf;
}

std::optional<base::Date> parseDateString(std::string_view text) {
    if (text.ends_with("Z")) {
        const std::string_view body = text.substr(0, text.size() - 1);
        return parseZulu(body, body.find('.') != std::string_view::npos);
    }
    // A date alone: noon UTC of that day.
    std::string dated(text);
    dated += "T12:00:00.000Z";
    return parseZulu(std::string_view(dated).substr(0, dated.size() - 1), true);
}

std::shared_ptr<base::DateFormatter> getZuluDateFormatter() {
    static const auto formatter = std::make_shared<base::DateFormatter>(
        "yyyy-MM-dd'T'HH:mm:ss'.'SSS", base::Locale("en_US_POSIX"), base::TimeZone::utc());
    return formatter;
}

std::shared_ptr<base::DateFormatter> getSimpleDateFormatter() {
    static const auto formatter =
        std::make_shared<base::DateFormatter>("yyyy-MM-dd", base::Locale("en_US_POSIX"), base::TimeZone::utc());
    return formatter;
}
