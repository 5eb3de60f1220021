#include "utilities/ZKNDrawing.h"

#include <numbers>

namespace {

// The cubic that best follows a quarter circle puts its controls this far along the tangents.
constexpr double kQuarterArc = 0.5522847498307936;

}  // namespace

ui::BezierPath CreateRectPath(const ui::Rect& rect) {
    return ui::BezierPath::withRect(rect);
}

ui::BezierPath CreateRoundedRectPath(const ui::Rect& rect, double ovalWidth, double ovalHeight) {
    if (ovalWidth == 0 || ovalHeight == 0) return CreateRectPath(rect);
    // Drawn in units of the oval, from the rectangle's minimum corner, with corners of radius 1.
    auto at = [&](double x, double y) { return ui::Point{rect.x + x * ovalWidth, rect.y + y * ovalHeight}; };
    const double fw = rect.width / ovalWidth;
    const double fh = rect.height / ovalHeight;
    ui::BezierPath path;
    // A tangent arc of radius 1 through the corner (cx, cy): in along (ix, iy), out along (ox, oy).
    auto corner = [&](double cx, double cy, double ix, double iy, double ox, double oy) {
        path.lineTo(at(cx - ix, cy - iy));
        path.curveTo(at(cx + ox, cy + oy), at(cx - ix * (1 - kQuarterArc), cy - iy * (1 - kQuarterArc)),
                     at(cx + ox * (1 - kQuarterArc), cy + oy * (1 - kQuarterArc)));
    };
    path.moveTo(at(fw, fh / 2));
    corner(fw, fh, 0, 1, -1, 0);
    corner(0, fh, -1, 0, 0, -1);
    corner(0, 0, 0, -1, 1, 0);
    corner(fw, 0, 1, 0, 0, 1);
    path.close();
    return path;
}

void addRoundedRectToPath(ui::GraphicsContext& context, const ui::Rect& rect, double ovalWidth, double ovalHeight) {
    context.addPath(CreateRoundedRectPath(rect, ovalWidth, ovalHeight));
}

void rotateAboutCenter(ui::GraphicsContext& context, const ui::Rect& rect, double degrees) {
    context.translate(rect.width / 2, rect.height / 2);
    context.rotate(degrees * std::numbers::pi / 180);
}

void fillRoundedRect(ui::GraphicsContext& context, const ui::Rect& rect, double ovalWidth, double ovalHeight,
                     const ui::Color& color) {
    context.beginPath();
    addRoundedRectToPath(context, rect, ovalWidth, ovalHeight);
    context.fillCurrentPath(color);
}

void strokeRoundedRect(ui::GraphicsContext& context, const ui::Rect& rect, double ovalWidth, double ovalHeight,
                       const ui::Color& color) {
    context.beginPath();
    addRoundedRectToPath(context, rect, ovalWidth, ovalHeight);
    context.strokeCurrentPath(color);
}

void frameRect(ui::GraphicsContext& context, const ui::Rect& rect, const ui::Color& color) {
    context.strokeRect(rect, color);
}

void paintRect(ui::GraphicsContext& context, const ui::Rect& rect, const ui::Color& color) {
    context.fillRect(rect, color);
}
