#pragma once

#include <string>

#include "ui/AttributedString.h"
#include "ui/GraphicsContext.h"
#include "ui/Rect.h"

// The look the rounded text field cells share.
namespace ZKNTextFieldCellStyle {

// "HelveticaNeue-LightItalic" 14 in #B8B8B8.
ui::AttributedString placeholder(const std::string& text);
// A rounded 1-point border (corner radii 4) half a point inside frame: #D52B1E with a validation error,
// else #C7C7C7.
void drawBorder(ui::GraphicsContext& context, const ui::Rect& frame, bool valError);
// Bounds inset by 6 on every side.
ui::Rect interiorRect(const ui::Rect& frame);
// Bounds inset by 6 on every side and moved by (1, 1).
ui::Rect titleRect(const ui::Rect& bounds);

}  // namespace ZKNTextFieldCellStyle
