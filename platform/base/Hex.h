#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Data.h"

namespace base {

// Two hexadecimal digits per byte, lower case unless asked.
std::string hexEncode(std::string_view bytes, bool upperCase = false);
std::string hexEncode(const Data& data, bool upperCase = false);
// Digits in either case; absent for an odd count or any other character.
std::optional<Data> hexDecode(std::string_view text);

}  // namespace base
