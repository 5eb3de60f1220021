/*
 * Builds paths as a list of lettered elements with their points, and gives their bounds and a text
 * form. The shape factories go through the same moveTo, lineTo, curveTo and close that callers
 * use, so every path has the same kinds of element.
 */
#include "ui/BezierPath.h"

#include <algorithm>

#include "ui/GraphicsContext.h"

namespace ui {

BezierPath BezierPath::withRect(const Rect& r) {
    BezierPath path;
    path.moveTo({r.x, r.y});
    path.lineTo({r.maxX(), r.y});
    path.lineTo({r.maxX(), r.maxY()});
    path.lineTo({r.x, r.maxY()});
    path.close();
    return path;
}

BezierPath BezierPath::withRoundedRect(const Rect& r, double rx, double ry) {
    // Each radius is held to half its side so that the corners cannot overlap: with a width of 10,
    // an rx of 8 becomes 5 and the top edge shrinks to a point. The width and height must not be
    // negative, as std::clamp needs an upper limit no lower than 0.
    rx = std::clamp(rx, 0.0, r.width / 2);
    ry = std::clamp(ry, 0.0, r.height / 2);
    if (rx == 0 || ry == 0) return withRect(r);
    BezierPath path;
    path.moveTo({r.x + rx, r.y});
    path.lineTo({r.maxX() - rx, r.y});
    path.curveTo({r.maxX(), r.y + ry}, {r.maxX(), r.y}, {r.maxX(), r.y});
    path.lineTo({r.maxX(), r.maxY() - ry});
    path.curveTo({r.maxX() - rx, r.maxY()}, {r.maxX(), r.maxY()}, {r.maxX(), r.maxY()});
    path.lineTo({r.x + rx, r.maxY()});
    path.curveTo({r.x, r.maxY() - ry}, {r.x, r.maxY()}, {r.x, r.maxY()});
    path.lineTo({r.x, r.y + ry});
    path.curveTo({r.x + rx, r.y}, {r.x, r.y}, {r.x, r.y});
    path.close();
    return path;
}

BezierPath BezierPath::withOval(const Rect& r) { return withRoundedRect(r, r.width / 2, r.height / 2); }

void BezierPath::moveTo(Point p) { elements_.push_back({'M', {p}}); }
void BezierPath::lineTo(Point p) { elements_.push_back({'L', {p}}); }
// The end comes first in the call but last in the element, after both control points.
void BezierPath::curveTo(Point end, Point c1, Point c2) { elements_.push_back({'C', {c1, c2, end}}); }
void BezierPath::close() { elements_.push_back({'Z', {}}); }

// Counts control points too, so the result may be larger than the curve itself. A path without
// points gives an empty rectangle at the origin.
Rect BezierPath::bounds() const {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& e : elements_)
        for (const auto& p : e.points) {
            // The first point seeds the limits; starting from 0 would pull the origin into every
            // box. Points (2, 3) and (5, 7) give {2, 3, 3, 4}.
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::string BezierPath::describe() const {
    std::string out;
    for (const auto& e : elements_) {
        if (!out.empty()) out += ' ';
        out += e.kind;
        for (const auto& p : e.points) out += " " + formatNumber(p.x) + " " + formatNumber(p.y);
    }
    return out;
}

}  // namespace ui
