/*
 * Lower-cases, upper-cases and compares strings byte by byte through the header's character
 * functions, so results do not depend on the locale.
 */
#include "base/Ascii.h"

#include <algorithm>

namespace base {

std::string asciiLowercased(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = toAsciiLower(c);
    return out;
}

std::string asciiUppercased(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = toAsciiUpper(c);
    return out;
}

bool asciiEqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return toAsciiLower(x) == toAsciiLower(y); });
}

// Bytes are compared as unsigned, so those of UTF-8 sequences sort after ASCII even where char is
// signed. When one string is a prefix of the other the shorter comes first: "ab" against "ABC"
// matches for two bytes, then 2 < 3 gives less.
std::weak_ordering asciiCompareIgnoringCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(toAsciiLower(a[i]));
        const auto y = static_cast<unsigned char>(toAsciiLower(b[i]));
        if (x != y) return x < y ? std::weak_ordering::less : std::weak_ordering::greater;
    }
    return a.size() <=> b.size();
}

bool asciiHasPrefixIgnoringCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && asciiEqualsIgnoringCase(s.substr(0, prefix.size()), prefix);
}

}  // namespace base
