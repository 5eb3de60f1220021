#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Decimal.h"
#include "base/Value.h"

// Readers of the bank-feed service's JSON maps.
namespace ZKPDTXJSONValues {

// The text under `key`; none when missing or not a text.
std::optional<std::string> textOf(const base::Dictionary& map, std::string_view key);
// An id under `key`: a text as it is, a number as its text; none otherwise.
std::optional<std::string> idOf(const base::Dictionary& map, std::string_view key);
// The flag under `key`; NO when missing.
bool flagOf(const base::Dictionary& map, std::string_view key);
// The amount under `key` as decimalNumberFromZKWAmountOrQty reads it; none when missing.
std::optional<base::Decimal> amountOf(const base::Dictionary& map, std::string_view key);

}  // namespace ZKPDTXJSONValues
