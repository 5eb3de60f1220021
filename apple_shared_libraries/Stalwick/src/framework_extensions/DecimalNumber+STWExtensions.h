#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Decimal.h"
#include "base/NumberFormatter.h"

// Extensions of the exact decimal number: comparisons with whole numbers, sign changes, power-of-ten
// scaling, the POSIX text bound into and read from SQL, and the compact display of large amounts.
// Arithmetic follows the default decimal handler (overflow raises base::DecimalException).

// The decimal text with "." as decimal point, no grouping and no exponent; "NaN" for not-a-number.
std::string sqdb_getPOSIXDescription(const base::Decimal& value);
// The number written by POSIX text; not-a-number for text that is no number.
base::Decimal sqdb_decimalNumberFromPOSIXDescription(std::string_view text);

// value × 10^power, exactly.
base::Decimal stw_decimalNumberByMultiplyingByPowerOf10(const base::Decimal& value, std::int32_t power);

// Compact text of at most 6 characters where it can be had: the full text, else without fraction digits,
// else the value divided by 1,000 as often as needed with one fraction digit and "k", "M" or "B" (no
// suffix after four or more divisions); in the divided texts the formatter's minimum fraction digits,
// clamped to 1, still apply. Division stops once the value is below 1, where the text cannot get shorter.
// Leaves the formatter's fraction digit settings as last set.
std::string iconDisplayAmount(const base::Decimal& value, base::NumberFormatter& formatter);

// Digits after the decimal point of the plain text ("12.345" → 3); 0 for whole numbers and not-a-number.
std::int64_t mantissaLength(const base::Decimal& value);

base::Decimal abs(const base::Decimal& value);
base::Decimal negativeOne();
base::Decimal negate(const base::Decimal& value);

// Exact ordering of the value against a whole number (not-a-number orders below every number).
std::weak_ordering compareWithInt(const base::Decimal& value, std::int32_t n);
bool isEqualToInt(const base::Decimal& value, std::int32_t n);
bool isNotEqualToInt(const base::Decimal& value, std::int32_t n);
bool isGreaterThanInt(const base::Decimal& value, std::int32_t n);
bool isGreaterThanOrEqualToInt(const base::Decimal& value, std::int32_t n);
bool isLessThanInt(const base::Decimal& value, std::int32_t n);
bool isLessThanOrEqualToInt(const base::Decimal& value, std::int32_t n);

// 0 ≤ value ≤ 100.
bool isValidNormalPercent(const base::Decimal& value);
// 0 ≤ value ≤ 1.
bool isValidDecimalPercent(const base::Decimal& value);

// How often the absolute value divides by 1,000 while it is at least 1,000.
std::int64_t countDecimalNumberDividedByThousand(const base::Decimal& value);
