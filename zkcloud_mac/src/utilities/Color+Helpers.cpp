#include "utilities/Color+Helpers.h"

#include <string_view>

#include "base/Ascii.h"
#include "base/Strings.h"

namespace {

double component(std::uint32_t value) {
    return value > 255 ? 1.0 : value / 255.0;
}

// The leading hexadecimal number after optional blanks and an optional "0x"; 0 when there is none.
// Saturates like the platform's scanner.
std::uint64_t scanHex(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
    std::uint64_t value = 0;
    for (; i < text.size() && base::isAsciiHexDigit(text[i]); ++i) {
        const char c = text[i];
        const unsigned digit = base::isAsciiDigit(c) ? c - '0' : base::toAsciiLower(c) - 'a' + 10;
        if (value > (UINT64_MAX >> 4)) return UINT32_MAX;
        value = value * 16 + digit;
    }
    return value > UINT32_MAX ? UINT32_MAX : value;
}

}  // namespace

ui::Color rgbColorWithRed(std::uint32_t red, std::uint32_t green, std::uint32_t blue, double alpha) {
    return {component(red), component(green), component(blue), alpha};
}

std::optional<ui::Color> rgbColorWithHexString(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string_view digits = *text;
    if (base::utf16Length(digits) >= 7) digits.remove_prefix(base::utf16IndexToOffset(digits, 1).value_or(1));
    const std::uint64_t v = scanHex(digits);
    return ui::Color{((v / 65536) % 256) / 255.0, ((v / 256) % 256) / 255.0, (v % 256) / 255.0, 1.0};
}
