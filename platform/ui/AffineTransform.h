#pragma once

#include <cmath>

#include "ui/Rect.h"

namespace ui {

// A 2-D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    bool operator==(const AffineTransform&) const = default;
    bool isTranslation() const { return a == 1 && b == 0 && c == 0 && d == 1; }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The smallest rectangle holding the transformed corners.
    Rect applyToBounds(const Rect& r) const {
        const Point corners[] = {apply({r.x, r.y}), apply({r.maxX(), r.y}), apply({r.x, r.maxY()}),
                                 apply({r.maxX(), r.maxY()})};
        double minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
        for (const Point& p : corners) {
            minX = std::fmin(minX, p.x), maxX = std::fmax(maxX, p.x);
            minY = std::fmin(minY, p.y), maxY = std::fmax(maxY, p.y);
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }
    // Moves the origin of the user space by (dx, dy) as measured in it.
    void translate(double dx, double dy) {
        tx += a * dx + c * dy;
        ty += b * dx + d * dy;
    }
    // Turns the user space by radians, counter-clockwise with y up.
    void rotate(double radians) {
        const double cs = std::cos(radians), sn = std::sin(radians);
        const AffineTransform t = *this;
        a = t.a * cs + t.c * sn;
        b = t.b * cs + t.d * sn;
        c = t.c * cs - t.a * sn;
        d = t.d * cs - t.b * sn;
    }
};

}  // namespace ui
