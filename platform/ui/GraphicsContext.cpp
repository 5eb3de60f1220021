/*
 * Turns drawing calls into text lines and, when there is a painter, into the matching painter
 * calls. Both get coordinates with the current transform already applied, except that under a
 * plain translation the painter receives a path untouched together with the offset. Once the
 * transform does more than translate, rectangles become paths, and paths are transformed point by
 * point and go through the device-path methods. The current path takes that last route too, since
 * its points are transformed when added. Saved states hold transform and path together.
 */
#include "ui/GraphicsContext.h"

#include <algorithm>

#include <cstdio>

#include "ui/graphics/Image.h"

namespace ui {

std::string formatNumber(double v) {
    // Negative zero compares equal to 0, so this replaces it with plain zero. "%g" keeps six
    // significant digits, so 0.5 gives "0.5" and 1234567 gives "1.23457e+06".
    if (v == 0) v = 0;  // no "-0"
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string formatRect(const Rect& r) {
    return "{" + formatNumber(r.x) + ", " + formatNumber(r.y) + ", " + formatNumber(r.width) + ", " +
           formatNumber(r.height) + "}";
}

void GraphicsContext::fillRect(const Rect& rect, const Color& color) {
    // A turned rectangle is no longer a Rect, so it is drawn as a path and recorded as "fill path"
    // with the path's bounds. After translate(10, 20), {0, 0, 5, 5} stays a rectangle and is
    // recorded as {10, 20, 5, 5}.
    if (!state_.transform.isTranslation()) return fillPath(BezierPath::withRect(rect), color);
    lines_.push_back("fill " + formatRect(moved(rect)) + " " + color.describe());
    if (painter_) painter_->fillRect(moved(rect), color);
}

void GraphicsContext::strokeRect(const Rect& rect, const Color& color, double lineWidth) {
    if (!state_.transform.isTranslation()) {
        BezierPath path = BezierPath::withRect(rect);
        path.setLineWidth(lineWidth);
        return strokePath(path, color);
    }
    lines_.push_back("stroke " + formatRect(moved(rect)) + " " + color.describe() + " width " + formatNumber(lineWidth));
    if (painter_) painter_->strokeRect(moved(rect), color, lineWidth);
}

void GraphicsContext::fillPath(const BezierPath& path, const Color& color) {
    if (!state_.transform.isTranslation()) return fillDevicePath(transformed(path), color);
    lines_.push_back("fill path " + formatRect(moved(path.bounds())) + " " + color.describe());
    // The path goes out unmoved with the offset beside it; moving its points here as well would
    // shift it twice.
    if (painter_) painter_->fillPath(path, offset(), color);
}

void GraphicsContext::strokePath(const BezierPath& path, const Color& color) {
    if (!state_.transform.isTranslation()) return strokeDevicePath(transformed(path), color);
    lines_.push_back("stroke path " + formatRect(moved(path.bounds())) + " " + color.describe() + " width " +
                     formatNumber(path.lineWidth()));
    if (painter_) painter_->strokePath(path, offset(), color);
}

void GraphicsContext::fillDevicePath(const BezierPath& path, const Color& color) {
    lines_.push_back("fill path " + formatRect(path.bounds()) + " " + color.describe());
    // The points are already in the recording's coordinates, hence the zero offset whatever the
    // current transform is.
    if (painter_) painter_->fillPath(path, {0, 0}, color);
}

void GraphicsContext::strokeDevicePath(const BezierPath& path, const Color& color) {
    lines_.push_back("stroke path " + formatRect(path.bounds()) + " " + color.describe() + " width " +
                     formatNumber(path.lineWidth()));
    if (painter_) painter_->strokePath(path, {0, 0}, color);
}

// Rebuilds the path with each point transformed. The line width is copied as it is, so the
// transform does not affect it. Elements keep a curve's end point last while curveTo takes it
// first, which is why index 2 leads.
BezierPath GraphicsContext::transformed(const BezierPath& path) const {
    BezierPath out;
    out.setLineWidth(path.lineWidth());
    const AffineTransform& t = state_.transform;
    for (const auto& element : path.elements()) {
        switch (element.kind) {
            case 'M': out.moveTo(t.apply(element.points.at(0))); break;
            case 'L': out.lineTo(t.apply(element.points.at(0))); break;
            case 'C':
                // stored as control 1, control 2, end
                out.curveTo(t.apply(element.points.at(2)), t.apply(element.points.at(0)), t.apply(element.points.at(1)));
                break;
            case 'Z': out.close(); break;
        }
    }
    return out;
}

void GraphicsContext::restoreGState() {
    if (saved_.empty()) return;  // unbalanced: the state stays
    // The path comes back with the transform, so pieces added to the current path since the
    // matching save are dropped.
    state_ = std::move(saved_.back());
    saved_.pop_back();
}

void GraphicsContext::addPath(const BezierPath& path) {
    // Transformed now, so a later translate or rotate does not move what is already in the current
    // path. The loop below must therefore not transform the points again.
    const BezierPath added = transformed(path);
    for (const auto& element : added.elements()) {
        switch (element.kind) {
            case 'M': state_.path.moveTo(element.points.at(0)); break;
            case 'L': state_.path.lineTo(element.points.at(0)); break;
            case 'C': state_.path.curveTo(element.points.at(2), element.points.at(0), element.points.at(1)); break;
            case 'Z': state_.path.close(); break;
        }
    }
}

void GraphicsContext::fillCurrentPath(const Color& color) {
    // An empty path records nothing. The device version is used because the stored points are
    // already transformed.
    if (!state_.path.isEmpty()) fillDevicePath(state_.path, color);
    beginPath();
}

void GraphicsContext::strokeCurrentPath(const Color& color) {
    if (!state_.path.isEmpty()) strokeDevicePath(state_.path, color);
    beginPath();
}

void GraphicsContext::drawImage(const std::string& name, const Rect& rect, double opacity) {
    lines_.push_back("image \"" + name + "\" " + formatRect(moved(rect)) + " opacity " + formatNumber(opacity));
    if (painter_) painter_->drawImage(name, moved(rect), opacity);
}

void GraphicsContext::drawImage(const Image& image, const Rect& rect, double opacity) {
    lines_.push_back("image " + std::to_string(image.width()) + "x" + std::to_string(image.height()) + " " +
                     formatRect(moved(rect)));
    if (painter_) painter_->drawImage(image, moved(rect), opacity);
}

void GraphicsContext::drawThreePartImage(const Rect& rect, const std::string& start, const std::string& middle,
                                         const std::string& end, bool vertical, double opacity, bool flipped) {
    const Rect r = moved(rect);
    lines_.push_back("three-part \"" + start + "\" \"" + middle + "\" \"" + end + "\" " + formatRect(r) +
                     " opacity " + formatNumber(opacity) + (vertical ? " vertical" : "") + (flipped ? " flipped" : ""));
    if (!painter_) return;
    if (!vertical) {
        // The cap is as long as the rect is high, but at most half its width, so the caps never
        // overlap. A 100 by 20 rect gets caps of 20 and a middle of 60; a 30 by 20 rect gets caps
        // of 15 and a middle of 0.
        double cap = std::min(r.height, r.width / 2);
        painter_->drawImage(start, {r.x, r.y, cap, r.height}, opacity);
        painter_->drawImage(middle, {r.x + cap, r.y, r.width - 2 * cap, r.height}, opacity);
        painter_->drawImage(end, {r.maxX() - cap, r.y, cap, r.height}, opacity);
    } else {
        double cap = std::min(r.width, r.height / 2);
        // Down the rect, start sits at the high y end and end at the low one.
        painter_->drawImage(start, {r.x, r.maxY() - cap, r.width, cap}, opacity);
        painter_->drawImage(middle, {r.x, r.y + cap, r.width, r.height - 2 * cap}, opacity);
        painter_->drawImage(end, {r.x, r.y, r.width, cap}, opacity);
    }
}

void GraphicsContext::drawText(const AttributedString& text, const Rect& rect) {
    // The line names only the first run's font and colour, or the defaults for empty text; the
    // painter gets every run.
    const TextAttributes first = text.empty() ? TextAttributes{} : text.runs().front().attributes;
    lines_.push_back("text \"" + text.string() + "\" " + formatRect(moved(rect)) + " " + first.font.name + " " +
                     formatNumber(first.font.size) + " " + first.foreground.describe());
    if (painter_) painter_->drawText(text, moved(rect));
}

void GraphicsContext::drawText(const std::string& text, const Rect& rect, const TextAttributes& attributes) {
    drawText(AttributedString(text, attributes), rect);
}

}  // namespace ui
