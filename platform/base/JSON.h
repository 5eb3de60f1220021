#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "base/Error.h"
#include "base/Value.h"

namespace base {

inline constexpr std::string_view kJSONErrorDomain = "JSONErrorDomain";
// User-info keys of a read error: the parser's message and the byte offset where it stopped (when known).
inline constexpr std::string_view kJSONErrorMessageKey = "NSDebugDescription";
inline constexpr std::string_view kJSONErrorOffsetKey = "JSONErrorOffset";

// JSON text in and out. Reading keeps each number's text: an integer that fits int64 becomes an integer,
// every other number a Decimal made from its exact text (or a double when asked). Duplicate keys: the last
// one wins. Writing escapes quotes, backslashes, control characters and the solidus ("\/").
class JSON {
public:
    struct Options {
        bool allowFragments = false;    // a top-level string, number, boolean or null
        bool numbersAsDoubles = false;  // non-integers (and integers beyond int64) as double
    };

    static constexpr std::int64_t kReadCorruptError = 3840;
    static constexpr std::int64_t kWriteInvalidError = 3851;

    static std::expected<Value, Error> read(std::string_view utf8, Options options);
    static std::expected<Value, Error> read(std::string_view utf8) { return read(utf8, Options{}); }

    // Compact, or pretty with two-space indents and " : " after keys. Data, dates, objects, non-finite
    // doubles, NaN decimals and text that is not UTF-8 cannot be written.
    static std::expected<std::string, Error> write(const Value& value, bool pretty = false);
};

}  // namespace base
