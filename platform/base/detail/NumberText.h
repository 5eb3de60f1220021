#pragma once

#include <cstdint>
#include <string_view>

// How the coercions of Value and format read a number at the start of a text. Both ignore the process
// locale: "1.5" is one and a half whatever LC_NUMERIC says.
namespace base::detail {

// ASCII white space, an optional sign, decimal digits up to the first non-digit; 0 when there are none.
// Saturates at the int64 limits.
std::int64_t leadingInteger(std::string_view s);

// ASCII white space, then the longest decimal number ("-1.5e3", ".5", "inf", "nan"); 0 when there is
// none. Hexadecimal is not read ("0x10" is 0). Overflow gives ±HUGE_VAL, underflow ±0.
double leadingDouble(std::string_view s);

}  // namespace base::detail
