#pragma once

#include <optional>
#include <string>

#include "ui/Rect.h"

// The size placed in the middle of the rectangle; a size that does not fit is scaled (sides rounded down)
// by the larger of the two ratios of rectangle to size.
ui::Rect RectByCenteringSizeInRect(ui::Size size, ui::Rect rect);
// The text, or "" for none.
std::string ZKNValueOrEmptyString(const std::optional<std::string>& text);
