#pragma once

#include <cstdint>
#include <expected>
#include <string_view>

#include "base/Data.h"
#include "base/Error.h"
#include "base/Value.h"

namespace base {

inline constexpr std::string_view kStringsTableErrorDomain = "StringsTableErrorDomain";
inline constexpr std::int64_t kStringsTableReadCorruptError = 3840;
// User-info key of a read error: the 1-based line where the table is damaged (integer).
inline constexpr std::string_view kStringsTableLineKey = "line";

// Reader of ".strings" tables: entries `"key" = "value";` (or `"key";`, whose value is the key), keys and
// values quoted or unquoted (letters, digits and _ $ + - / : .), comments /* ... */ and // to the end of
// the line, escapes \n \t \r \" \' \\ \a \b \f \v, \Uxxxx and \uxxxx (UTF-16 units, surrogate pairs
// joined) and octal \ooo. The bytes are UTF-8 (an optional byte-order mark is skipped) or UTF-16 in
// either byte order with a byte-order mark.
class StringsTable {
public:
    // Key to text, in the table's order; a later entry of the same key replaces the earlier value. A
    // damaged table fails with an error whose description names the line.
    [[nodiscard]] static std::expected<Dictionary, Error> parse(const Data& data);
};

}  // namespace base
