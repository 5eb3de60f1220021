/*
 * Places rectangles, converts points between screen, window and view, and measures text rows.
 * Screen points pass through window coordinates first, because the view converts only from its
 * window.
 */
#include "utilities/ZKNGeometry.h"

#include <algorithm>
#include <cmath>

#include "ui/Application.h"
#include "ui/AttributedString.h"
#include "ui/TextMeasurer.h"

ui::Rect RectByCenteringSizeInRect(ui::Size size, ui::Rect rect) {
    double dx = rect.width - size.width;
    double dy = rect.height - size.height;
    // Both sides must be above zero here, since the scale divides by them; an empty size is placed
    // unscaled.
    if (size.width > 0 && size.height > 0 && (dx < 0 || dy < 0)) {
        const double scale = std::max(rect.height / size.height, rect.width / size.width);
        size.width = std::floor(size.width * scale);
        size.height = std::floor(size.height * scale);
        dx = rect.width - size.width;
        dy = rect.height - size.height;
    }
    ui::Rect result{rect.x, rect.y, size.width, size.height};
    // Only spare room moves the origin, by whole units: a 10 x 10 size in a 25 x 20 rectangle
    // shifts by 7 and 5.
    if (dx > 0) result.x += std::floor(dx / 2);
    if (dy > 0) result.y += std::floor(dy / 2);
    return result;
}

ui::Point GlobalPointToViewPoint(const ui::View& view, ui::Point screenPoint) {
    ui::Point inWindow{0, 0};
    // With the window's origin at (100, 50), screen point (130, 70) becomes (30, 20). Without a
    // window the screen point is not used.
    if (auto window = view.window()) inWindow = {screenPoint.x - window->frame().x, screenPoint.y - window->frame().y};
    return view.convertPointFromWindow(inWindow);
}

ui::Point GetViewPointFromCurrentMouse(const ui::View& view) {
    return GlobalPointToViewPoint(view, ui::Application::shared().mouseLocation());
}

ui::Point LocationInViewFromEvent(const ui::View& view, const ui::Event& event) {
    return view.convertPointFromWindow(event.locationInWindow);
}

std::shared_ptr<ui::View> GetViewFromWindowPoint(const ui::Window& window, ui::Point windowPoint) {
    auto content = window.contentView();
    return content ? content->hitTest(content->convertPointFromWindow(windowPoint)) : nullptr;
}

double calculateRowHeightForText(const std::string& text, const ui::Font& font, double availableWidth,
                                 std::int64_t horizontalMargin, std::int64_t baseHeight) {
    if (text.empty()) return static_cast<double>(baseHeight);
    // The margin counts on both sides: 200 wide with margin 10 leaves 180 for text.
    const double width = availableWidth - 2.0 * static_cast<double>(horizontalMargin);
    ui::TextAttributes attributes;
    attributes.font = font;
    const double used = ui::TextMeasurer::heightForWidth(ui::AttributedString(text, attributes), width);
    // The fraction is dropped after adding: base 20 and text 33.6 give 53.
    return std::trunc(static_cast<double>(baseHeight) + used);
}

std::string ZKNValueOrEmptyString(const std::optional<std::string>& text) {
    return text.value_or(std::string());
}
