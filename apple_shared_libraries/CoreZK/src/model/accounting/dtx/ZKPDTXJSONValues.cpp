/*
 * Looks up one key in a JSON map and converts what it finds. A missing key gives an empty
 * optional, or false for a flag, so callers can assign the result straight to a field without
 * testing the key first.
 */
#include "model/accounting/dtx/ZKPDTXJSONValues.h"

#include "framework_extensions/DecimalNumber+ZKPExtensions.h"

namespace ZKPDTXJSONValues {

std::optional<std::string> textOf(const base::Dictionary& map, std::string_view key) {
    const base::Value* value = map.find(key);
    return value && value->asString() ? std::optional<std::string>(*value->asString()) : std::nullopt;
}

// Unlike textOf, this also takes a number: an id sent as 42 is read here, while textOf would give
// none.
std::optional<std::string> idOf(const base::Dictionary& map, std::string_view key) {
    const base::Value* value = map.find(key);
    if (!value) return std::nullopt;
    if (const std::string* text = value->asString()) return *text;
    if (value->isNumber()) return value->stringValue();
    return std::nullopt;
}

bool flagOf(const base::Dictionary& map, std::string_view key) {
    const base::Value* value = map.find(key);
    return value && value->boolValue();
}

std::optional<base::Decimal> amountOf(const base::Dictionary& map, std::string_view key) {
    const base::Value* value = map.find(key);
    return value ? decimalNumberFromZKWAmountOrQty(*value) : std::nullopt;
}

}  // namespace ZKPDTXJSONValues
