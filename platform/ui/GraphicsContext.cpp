#include "ui/GraphicsContext.h"

#include <cstdio>

namespace ui {

std::string formatNumber(double v) {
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
    lines_.push_back("fill " + formatRect(moved(rect)) + " " + color.describe());
    if (painter_) painter_->fillRect(moved(rect), color);
}

void GraphicsContext::strokeRect(const Rect& rect, const Color& color, double lineWidth) {
    lines_.push_back("stroke " + formatRect(moved(rect)) + " " + color.describe() + " width " + formatNumber(lineWidth));
    if (painter_) painter_->strokeRect(moved(rect), color, lineWidth);
}

void GraphicsContext::fillPath(const BezierPath& path, const Color& color) {
    lines_.push_back("fill path " + formatRect(moved(path.bounds())) + " " + color.describe());
    if (painter_) painter_->fillPath(path, offset(), color);
}

void GraphicsContext::strokePath(const BezierPath& path, const Color& color) {
    lines_.push_back("stroke path " + formatRect(moved(path.bounds())) + " " + color.describe() + " width " +
                     formatNumber(path.lineWidth()));
    if (painter_) painter_->strokePath(path, offset(), color);
}

void GraphicsContext::drawImage(const std::string& name, const Rect& rect, double opacity) {
    lines_.push_back("image \"" + name + "\" " + formatRect(moved(rect)) + " opacity " + formatNumber(opacity));
    if (painter_) painter_->drawImage(name, moved(rect), opacity);
}

void GraphicsContext::drawText(const AttributedString& text, const Rect& rect) {
    const TextAttributes first = text.empty() ? TextAttributes{} : text.runs().front().attributes;
    lines_.push_back("text \"" + text.string() + "\" " + formatRect(moved(rect)) + " " + first.font.name + " " +
                     formatNumber(first.font.size) + " " + first.foreground.describe());
    if (painter_) painter_->drawText(text, moved(rect));
}

void GraphicsContext::drawText(const std::string& text, const Rect& rect, const TextAttributes& attributes) {
    drawText(AttributedString(text, attributes), rect);
}

}  // namespace ui
