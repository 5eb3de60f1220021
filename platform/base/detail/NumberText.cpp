/*
 * Both readers skip leading white space themselves and ignore whatever follows the number.
 * Integers are built digit by digit; doubles go through from_chars, and only a result out of
 * double's range is read a second time by the C reader, under a fixed "C" locale.
 */
#include "base/detail/NumberText.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <limits>
#include <string>

namespace base::detail {

namespace {

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipSpace(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    return i;
}

}  // namespace

std::int64_t leadingInteger(std::string_view s) {
    std::size_t i = skipSpace(s);
    bool negative = false;
    // One sign at most is taken: in "+-5" the '-' is then no digit, so the result is 0.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    constexpr std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
    std::uint64_t n = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) {
        n = n * 10 + static_cast<std::uint64_t>(s[i] - '0');
        if (n >= limit) {
            n = limit;
            break;
        }
    }
    // A magnitude of 2^63 has no positive int64, so it maps to the minimum directly instead of
    // being negated.
    if (negative)
        return n == limit ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(n);
    return n == limit ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(n);
}

double leadingDouble(std::string_view s) {
    std::size_t i = skipSpace(s);
    // from_chars accepts '-' but not '+', so the plus is stepped over here. Without the check that
    // follows, "+-5" would read as -5.
    if (i < s.size() && s[i] == '+') {
        ++i;
        if (i < s.size() && s[i] == '-') return 0;
    }
    const char* first = s.data() + i;
    const char* last = s.data() + s.size();
    double d = 0;
    const auto [end, error] = std::from_chars(first, last, d, std::chars_format::general);
    if (error == std::errc()) return d;
    if (error != std::errc::result_out_of_range) return 0;
    // Out of range: from_chars leaves the value unset; the C reader gives the platform's ±HUGE_VAL or ±0.
    static const locale_t posix = newlocale(LC_ALL_MASK, "C", nullptr);
    // strtod_l needs a terminated string, and the copy ends where from_chars stopped: "1e999x" is
    // handed over as "1e999" and gives HUGE_VAL.
    const std::string number(first, end);
    return strtod_l(number.c_str(), nullptr, posix);
}

}  // namespace base::detail
