#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// The ASCII characters that percent encoding leaves as they are; every other byte (all of non-ASCII
// UTF-8 among them) is written as "%" and two upper-case hexadecimal digits.
class AllowedCharacters {
public:
    constexpr AllowedCharacters() = default;
    constexpr explicit AllowedCharacters(std::string_view chars) { add(chars); }

    constexpr bool contains(char c) const {
        const auto b = static_cast<unsigned char>(c);
        return b < 128 && (bits_[b >> 6] >> (b & 63) & 1) != 0;
    }
    constexpr AllowedCharacters with(std::string_view chars) const {
        AllowedCharacters s = *this;
        s.add(chars);
        return s;
    }
    constexpr AllowedCharacters without(std::string_view chars) const {
        AllowedCharacters s = *this;
        for (char c : chars) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 128) s.bits_[b >> 6] &= ~(std::uint64_t(1) << (b & 63));
        }
        return s;
    }

    // RFC 3986 unreserved: letters, digits, "-", ".", "_", "~".
    static constexpr AllowedCharacters unreserved() { return AllowedCharacters(kAlphanumerics).with("-._~"); }
    static constexpr AllowedCharacters urlQuery() { return unreserved().with("!$&'()*+,;=:@/?"); }
    static constexpr AllowedCharacters urlFragment() { return urlQuery(); }
    static constexpr AllowedCharacters urlPath() { return unreserved().with("!$&'()*+,=:@/"); }
    static constexpr AllowedCharacters urlHost() { return unreserved().with("!$&'()*+,;=:[]"); }
    static constexpr AllowedCharacters urlUser() { return unreserved().with("!$&'()*+,;="); }
    static constexpr AllowedCharacters urlPassword() { return urlUser(); }

private:
    static constexpr std::string_view kAlphanumerics =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

    constexpr void add(std::string_view chars) {
        for (char c : chars) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 128) bits_[b >> 6] |= std::uint64_t(1) << (b & 63);
        }
    }

    std::uint64_t bits_[2] = {0, 0};
};

std::string percentEncode(std::string_view text, const AllowedCharacters& allowed);
// Escapes replaced by their bytes; a plus sign stays a plus sign. Absent for a "%" not followed by two
// hexadecimal digits and for a result that is not valid UTF-8.
std::optional<std::string> percentDecode(std::string_view text);

}  // namespace base
