#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/Color.h"

// Components from 0 to 255; a component above 255 counts as full.
ui::Color rgbColorWithRed(std::uint32_t red, std::uint32_t green, std::uint32_t blue, double alpha = 1.0);
// "#RRGGBB" or "RRGGBB" (a text of seven or more characters loses its first character); what the
// hexadecimal scan cannot read gives black. None for no text.
std::optional<ui::Color> rgbColorWithHexString(const std::optional<std::string>& text);
