#pragma once

#include <compare>
#include <string>
#include <string_view>

// ASCII character classes and case mapping, independent of the C locale. Bytes outside ASCII are left
// as they are (UTF-8 text passes through unchanged).
namespace base {

constexpr bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool isAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool isAsciiAlpha(char c) { return isAsciiUpper(c) || isAsciiLower(c); }
constexpr bool isAsciiAlnum(char c) { return isAsciiAlpha(c) || isAsciiDigit(c); }
constexpr bool isAsciiHexDigit(char c) {
    return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Space, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr char toAsciiLower(char c) { return isAsciiUpper(c) ? static_cast<char>(c + ('a' - 'A')) : c; }
constexpr char toAsciiUpper(char c) { return isAsciiLower(c) ? static_cast<char>(c - ('a' - 'A')) : c; }

std::string asciiLowercased(std::string_view s);
std::string asciiUppercased(std::string_view s);

bool asciiEqualsIgnoringCase(std::string_view a, std::string_view b);
// Byte order after lower-casing ASCII letters.
std::weak_ordering asciiCompareIgnoringCase(std::string_view a, std::string_view b);
bool asciiHasPrefixIgnoringCase(std::string_view s, std::string_view prefix);

}  // namespace base
