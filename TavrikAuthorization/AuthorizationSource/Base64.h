#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Data.h"

// Base64 of RFC 4648 (standard alphabet, "=" padding, no line breaks). Stateless; any thread.
class Base64 {
public:
    // Absent for empty input.
    static std::optional<std::string> encodeBase64WithData(const base::Data& data);
    // The Base64 of the text's UTF-8 bytes; absent for the empty text.
    static std::optional<std::string> encodeBase64WithString(std::string_view text);
    // Tab, line feed, form feed, carriage return and space are skipped, and so is "=" (except a single
    // "=" where one data character stands alone in its group); any other character outside the alphabet,
    // and non-ASCII input, give absent. Trailing bits of an incomplete group are dropped.
    [[nodiscard]] static std::optional<base::Data> decodeBase64WithString(std::string_view text);
};
