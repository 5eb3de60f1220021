#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/Data.h"
#include "base/Error.h"
#include "base/Value.h"

namespace base {

inline constexpr std::string_view kPropertyListErrorDomain = "PropertyListErrorDomain";

// Property lists, XML or binary. Values map as: dictionary, array, string, integer (int64; an unsigned
// integer beyond int64 reads as a Decimal), real (double), boolean, date, data. A Decimal is written as its
// exact text. Null and objects cannot be stored. A keyed-archive UID reads as the dictionary
// {"CF$UID": n}, and such a one-entry dictionary is written back as a UID. XML keeps dates to the second;
// dates are written only from 1933 to 2069 (32-bit seconds around 2001, the library's limit).
class PropertyList {
public:
    enum class Format { XML, Binary };

    static constexpr std::int64_t kReadCorruptError = 3840;
    static constexpr std::int64_t kWriteInvalidError = 3851;

    // Reads either format (told apart by the binary header). Damaged input gives kReadCorruptError.
    [[nodiscard]] static std::expected<Value, Error> read(const Data& data);
    // The same, telling what the binary reader charged for the tree it built (or had built when it
    // refused to go on): the bytes of its values, entries, texts and data. XML input reports 0.
    [[nodiscard]] static std::expected<Value, Error> read(const Data& data, std::uint64_t* decodedBytes);
    [[nodiscard]] static std::expected<Data, Error> write(const Value& value, Format format);

    [[nodiscard]] static std::expected<Value, Error> readFile(const std::string& path);
    // Written atomically (Files::writeAtomically).
    [[nodiscard]] static std::expected<void, Error> writeFile(const std::string& path, const Value& value, Format format);
};

}  // namespace base
