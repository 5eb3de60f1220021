#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ui/Event.h"
#include "ui/Font.h"
#include "ui/Rect.h"
#include "ui/View.h"
#include "ui/Window.h"

// The size placed in the middle of the rectangle; a size that does not fit is scaled (sides rounded down)
// by the larger of the two ratios of rectangle to size.
ui::Rect RectByCenteringSizeInRect(ui::Size size, ui::Rect rect);
// A screen point in the view's coordinates (through its window; from 0, 0 without one).
ui::Point GlobalPointToViewPoint(const ui::View& view, ui::Point screenPoint);
// The current mouse location (the application's, from the last mouse event) in the view's coordinates.
ui::Point GetViewPointFromCurrentMouse(const ui::View& view);
// The event's window location in the view's coordinates.
ui::Point LocationInViewFromEvent(const ui::View& view, const ui::Event& event);
// The deepest view of the window's content at the window point; null outside it.
std::shared_ptr<ui::View> GetViewFromWindowPoint(const ui::Window& window, ui::Point windowPoint);
// The base height plus the height of the text laid out in the available width less both margins, cut to
// a whole number; the base height for an empty text.
double calculateRowHeightForText(const std::string& text, const ui::Font& font, double availableWidth,
                                 std::int64_t horizontalMargin, std::int64_t baseHeight);
// The text, or "" for none.
std::string ZKNValueOrEmptyString(const std::optional<std::string>& text);
