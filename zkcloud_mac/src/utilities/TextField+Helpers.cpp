#include "utilities/TextField+Helpers.h"

#include "base/Strings.h"
#include "ui/NumberFormatter.h"

std::string stringFromTextField(const ui::TextField& field) {
    return std::string(base::trimWhiteSpaceAndNewlines(field.stringValue()));
}

std::optional<base::Decimal> valueFromTextField(const ui::TextField& field) {
    if (!dynamic_cast<const ui::NumberFormatter*>(field.formatter().get())) return std::nullopt;
    base::Decimal value = base::Decimal::fromString(stringFromTextField(field));
    return value.isNaN() ? base::Decimal() : value;
}
