#pragma once

#include <string>
#include <string_view>

#include "ui/Rect.h"

namespace ui {

// "{{x, y}, {width, height}}".
std::string stringFromRect(const Rect& rect);
// Reads the first four numbers of the text in that order; missing ones are 0, so unreadable text gives
// the empty rectangle.
Rect rectFromString(std::string_view text);

}  // namespace ui
