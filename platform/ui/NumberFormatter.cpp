#include "ui/NumberFormatter.h"

namespace ui {

std::string NumberFormatter::stringForObjectValue(const base::Value& value) const {
    if (const auto* decimal = value.asDecimal()) return numbers_.stringFromDecimal(*decimal);
    if (value.isInteger()) return numbers_.stringFromInt64(value.integerValue());
    if (value.isDouble()) return numbers_.stringFromDouble(value.doubleValue());
    return value.stringValue();
}

std::optional<base::Value> NumberFormatter::objectValueForString(const std::string& text,
                                                                std::string* errorDescription) const {
    if (auto number = numbers_.decimalFromString(text)) return base::Value(*number);
    if (errorDescription) *errorDescription = "Invalid number";
    return std::nullopt;
}

}  // namespace ui
