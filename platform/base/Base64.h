#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Data.h"

namespace base {

// Standard Base64 (RFC 4648 alphabet) with "=" padding and no line breaks.
std::string base64Encode(std::string_view bytes);
std::string base64Encode(const Data& data);

// Characters outside the alphabet (white space, line breaks, anything else) are skipped. Absent when
// what is left cannot be Base64: a single character in the last group, or data after the padding.
// Padding is optional.
std::optional<Data> base64Decode(std::string_view text);

}  // namespace base
