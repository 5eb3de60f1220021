#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Decimal.h"
#include "base/Value.h"

// Crossings between exact decimals and the other forms amounts come in: text typed by a user, numbers of
// the service's JSON, and the text under which the cache's full-text search finds an amount. The texts
// follow the current locale through the shared formatters.

// The number in the text after every character but the decimal digits, the current locale's decimal
// separator and the default decimal formatter's minus sign is removed ("$1,234.50" is 1234.5; parentheses
// do not make it negative). Not-a-number when no number is left.
base::Decimal decimalNumberFromAmountString(std::string_view text);

// A number of the service's JSON taken from its exact text and rounded plainly to 7 fraction digits; none
// when the value is no number (missing, text, null).
std::optional<base::Decimal> decimalNumberFromZKWAmountOrQty(const base::Value& value);

// "  F  G": the amount with exactly two fraction digits and grouping separators, then the same without
// them; for amounts below 1 (every negative one too) followed by "  F0  G0", the same with a leading zero
// (".50" and "0.50" both find 0.5). The empty text for no amount.
std::string searchableTwoDecimals(const std::optional<base::Decimal>& amount);
// The same with two to seven fraction digits (unit prices and rates).
std::string searchableSevenDecimals(const std::optional<base::Decimal>& amount);
