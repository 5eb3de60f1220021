/*
 * Turns text into percent-encoded form and back. percentEncode() tests each byte against the
 * caller's set, while percentDecode() reads the two digits after a "%" with hexValue() and gives
 * up at the first bad escape, or at the end if the bytes are not UTF-8.
 */
#include "base/PercentEncoding.h"

#include "base/Strings.h"

namespace base {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string percentEncode(std::string_view text, const AllowedCharacters& allowed) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (char c : text) {
        if (allowed.contains(c)) {
            out.push_back(c);
        } else {
            // Unsigned first, so that the shift gives an index from 0 to 15: byte 0xC3 splits into
            // 12 and 3 and is written "%C3".
            const auto b = static_cast<unsigned char>(c);
            out.push_back('%');
            out.push_back(kDigits[b >> 4]);
            out.push_back(kDigits[b & 15]);
        }
    }
    return out;
}

std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // "%4" has i + 2 equal to the size and fails, while "%41" goes on to 4 << 4 | 1 = 65, the
        // letter A.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(static_cast<char>(high << 4 | low));
        i += 2;
    }
    if (!isValidUtf8(out)) return std::nullopt;
    return out;
}

}  // namespace base
