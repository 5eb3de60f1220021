/*
 * Converts between bytes and Base64 text, three bytes to four characters at a time, with the last
 * incomplete group handled separately in both directions. Decoding looks each character up in a
 * table built at compile time from the same alphabet that encoding uses.
 */
#include "base/Base64.h"

#include <array>
#include <cstdint>

namespace base {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Both markers are negative, so they cannot be mistaken for one of the values 0 to 63.
constexpr std::int8_t kPad = -2;
constexpr std::int8_t kOther = -1;

constexpr std::array<std::int8_t, 256> makeTable() {
    std::array<std::int8_t, 256> t{};
    for (auto& v : t) v = kOther;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    t['='] = kPad;
    return t;
}

constexpr auto kTable = makeTable();

}  // namespace

std::string base64Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = std::uint32_t(p[i]) << 16 | std::uint32_t(p[i + 1]) << 8 | p[i + 2];
        out.push_back(kAlphabet[v >> 18]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest) {
        // The missing bytes count as zero bits. The single byte "M" (77) gives the values 19 and
        // 16, which are "T" and "Q", and two "=" complete the group as "TQ==".
        std::uint32_t v = std::uint32_t(p[i]) << 16;
        if (rest == 2) v |= std::uint32_t(p[i + 1]) << 8;
        out.push_back(kAlphabet[v >> 18]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::string base64Encode(const Data& data) { return base64Encode(data.view()); }

std::optional<Data> base64Decode(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t group = 0;
    int count = 0;    // characters in the current group
    int padding = 0;  // "=" seen
    for (char c : text) {
        const std::int8_t v = kTable[static_cast<unsigned char>(c)];
        if (v == kOther) continue;
        if (v == kPad) {
            ++padding;
            continue;
        }
        if (padding) return std::nullopt;  // data after the padding
        group = group << 6 | static_cast<std::uint32_t>(v);
        if (++count == 4) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            count = 0;
        }
    }
    switch (count) {
        case 0:
            // Every group is complete here, so there is nothing to pad: "TWFu=" and a lone "=" are
            // refused.
            if (padding) return std::nullopt;
            break;
        case 1:
            return std::nullopt;
        case 2:
            // Padding is either left out or exactly completes the group. Two characters hold 12
            // bits, one byte and four spare bits that are dropped: "TQ" gives 19 * 64 + 16 = 1232,
            // and 1232 >> 4 is 77, "M".
            if (padding != 0 && padding != 2) return std::nullopt;
            out.push_back(static_cast<std::uint8_t>(group >> 4));
            break;
        case 3:
            if (padding != 0 && padding != 1) return std::nullopt;
            // Three characters hold 18 bits: two bytes and two spare bits. The casts keep the low
            // eight bits of each shifted value.
            out.push_back(static_cast<std::uint8_t>(group >> 10));
            out.push_back(static_cast<std::uint8_t>(group >> 2));
            break;
    }
    return Data(std::move(out));
}

}  // namespace base
