#pragma once

#include <string_view>

#include "base/Value.h"

// Values of a service entity's dictionary as the accessors bind them: null when a step of the key path is
// missing, the value is null or it is not of the kind asked for.
namespace ZKPEntityValues {

// The value at the dotted key path.
base::Value at(const base::Dictionary& entity, std::string_view keyPath);
// The value under `key` of a dictionary of calculated values.
base::Value calculated(const base::Dictionary& values, std::string_view key);
// The text at the key path as a day at 12:00 UTC.
base::Value serviceDate(const base::Dictionary& entity, std::string_view keyPath);
// The text at the key path as an RFC 3339 moment.
base::Value dateTime(const base::Dictionary& entity, std::string_view keyPath);
// The last four characters of the text at the key path (the whole text when shorter); a value that is not
// text as it is.
base::Value lastFour(const base::Dictionary& entity, std::string_view keyPath);

}  // namespace ZKPEntityValues
