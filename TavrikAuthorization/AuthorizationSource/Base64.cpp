#include "Base64.h"

#include <cstdint>

#include "base/Base64.h"

std::optional<std::string> Base64::encodeBase64WithData(const base::Data& data) {
    if (data.empty()) return std::nullopt;
    return base::base64Encode(data);
}

std::optional<std::string> Base64::encodeBase64WithString(std::string_view text) {
    return encodeBase64WithData(base::Data::fromString(text));
}

namespace {

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::optional<base::Data> Base64::decodeBase64WithString(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
    }
    base::Data out;
    std::uint32_t bits = 0;
    int bitCount = 0;
    std::size_t dataCount = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ') continue;
        if (c == '=') {
            const bool followedByPadding = i + 1 < text.size() && text[i + 1] == '=';
            if (!followedByPadding && dataCount % 4 == 1) return std::nullopt;
            continue;
        }
        const int value = sextet(c);
        if (value < 0) return std::nullopt;
        ++dataCount;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            const auto byte = static_cast<std::uint8_t>(bits >> bitCount);
            out.append(&byte, 1);
            bits &= (1u << bitCount) - 1;
        }
    }
    return out;
}
