/*
 * Cuts the text first and then rewrites it in one pass, code point by code point, so that what
 * comes out stays on a single log line.
 */
#include "base/LogText.h"

#include "base/Strings.h"

namespace base {

std::string escapedForLog(std::string_view text, std::size_t maxUtf16Units) {
    static constexpr char kHex[] = "0123456789abcdef";
    // The limit applies before escaping, so the result can be longer than it: one kept control
    // character may grow to six.
    const std::string_view kept = prefixOfComposedCharacters(text, maxUtf16Units);
    std::string out;
    out.reserve(kept.size());
    for (std::size_t i = 0; i < kept.size();) {
        const CodePoint cp = decodeUtf8(kept, i);
        i += cp.size;
        switch (cp.value) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (cp.value < 0x20 || (cp.value >= 0x7f && cp.value <= 0x9f) || cp.value == 0x2028 ||
                    cp.value == 0x2029) {
                    out += "\\u";
                    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(cp.value >> shift) & 0xf];
                } else {
                    appendUtf8(out, cp.value);
                }
        }
    }
    return out;
}

}  // namespace base
