#pragma once

#include <optional>
#include <string>

#include "base/Decimal.h"

#include "ui/TextField.h"

// The field's text trimmed of white space and line breaks.
std::string stringFromTextField(const ui::TextField& field);
// With a number formatter on the field: the trimmed text read as a decimal number (zero when it is none);
// without one: none.
std::optional<base::Decimal> valueFromTextField(const ui::TextField& field);
