/*
 * Converts bytes to hexadecimal text and back, high digit first, refusing malformed text as a
 * whole.
 */
#include "base/Hex.h"

#include <cstdint>
#include <vector>

namespace base {

std::string hexEncode(std::string_view bytes, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out(bytes.size() * 2, '0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Without the cast a byte from 0x80 up could be negative where char is signed, and would
        // index before `digits`.
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[2 * i] = digits[b >> 4];
        out[2 * i + 1] = digits[b & 15];
    }
    return out;
}

std::string hexEncode(const Data& data, bool upperCase) { return hexEncode(data.view(), upperCase); }

std::optional<Data> hexDecode(std::string_view text) {
    if (text.size() % 2) return std::nullopt;
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::vector<std::uint8_t> out(text.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int high = value(text[2 * i]);
        const int low = value(text[2 * i + 1]);
        // One bad digit drops everything decoded so far; empty text never gets here and yields
        // empty Data.
        if (high < 0 || low < 0) return std::nullopt;
        // "2F" gives 2 << 4 | 15 = 47.
        out[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return Data(std::move(out));
}

}  // namespace base
