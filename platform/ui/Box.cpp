/*
 * Draws a box from filled rectangles alone: one thin line for a separator, otherwise up to four
 * edge strips, over a fill where there is one. The setters store a value and ask for a redraw, and
 * drawRect reads the values back when the view is next drawn.
 */
#include "ui/Box.h"

#include <algorithm>

#include "base/SequenceChecker.h"
#include "ui/GraphicsContext.h"

namespace ui {

std::shared_ptr<Box> Box::make(Rect frame, BoxType type) {
    auto box = std::make_shared<Box>(frame);
    box->setBoxType(type);
    return box;
}

void Box::setBoxType(BoxType type) {
    ZK_DCHECK_MAIN_THREAD();
    boxType_ = type;
    setNeedsDisplay();
}
void Box::setBorderType(BorderType type) {
    ZK_DCHECK_MAIN_THREAD();
    borderType_ = type;
    setNeedsDisplay();
}
void Box::setBorderColor(const Color& color) {
    ZK_DCHECK_MAIN_THREAD();
    borderColor_ = color;
    setNeedsDisplay();
}
void Box::setFillColor(std::optional<Color> color) {
    ZK_DCHECK_MAIN_THREAD();
    fillColor_ = color;
    setNeedsDisplay();
}
void Box::setBorderWidth(double width) {
    ZK_DCHECK_MAIN_THREAD();
    // A negative width becomes 0, which drawRect takes as no border.
    borderWidth_ = std::max(0.0, width);
    setNeedsDisplay();
}

void Box::drawRect(GraphicsContext& context, const Rect& dirtyRect) {
    ZK_DCHECK_MAIN_THREAD();
    const Rect b = bounds();
    auto fill = [&](const Rect& r, const Color& color) {
        // Only the part inside the dirty rectangle is painted; no overlap means no call to the
        // context.
        const Rect shown = r.intersection(dirtyRect);
        if (!shown.isEmpty()) context.fillRect(shown, color);
    };
    // A separator 100 wide and 5 high gets its line at b.y + 2, as (5 - 1) / 2 is 2. It returns
    // before the fill and border settings are looked at.
    if (boxType_ == BoxType::Separator) {
        // Along the longer side, through the middle.
        if (b.width >= b.height) fill({b.x, b.y + (b.height - 1) / 2, b.width, 1}, Color::gridColor());
        else fill({b.x + (b.width - 1) / 2, b.y, 1, b.height}, Color::gridColor());
        return;
    }
    if (fillColor_ && boxType_ == BoxType::Custom) fill(b, *fillColor_);
    if (borderType_ == BorderType::None || borderWidth_ <= 0) return;
    // The colour set by the owner counts for Custom only; other boxes keep the grid colour. Line,
    // Bezel and Groove are drawn alike.
    const Color edge = boxType_ == BoxType::Custom ? borderColor_ : Color::gridColor();
    // Held to the shorter side so that the strips stay within the bounds: a border of 10 on a box
    // 6 by 4 is drawn 4 wide.
    const double w = std::min({borderWidth_, b.width, b.height});
    fill({b.x, b.y, b.width, w}, edge);
    fill({b.x, b.y + b.height - w, b.width, w}, edge);
    fill({b.x, b.y, w, b.height}, edge);
    fill({b.x + b.width - w, b.y, w, b.height}, edge);
}

std::string Box::describe() const {
    ZK_DCHECK_MAIN_THREAD();
    std::string out = "Box " + formatRect(frame());
    if (boxType_ == BoxType::Custom) out += " border " + borderColor_.describe();
    return out;
}

}  // namespace ui
