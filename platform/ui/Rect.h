#pragma once

namespace ui {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

// A frame in screen points; the origin is the bottom-left corner.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const Rect&) const = default;

    Point origin() const { return {x, y}; }
    Size size() const { return {width, height}; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // Bottom and left edges inside, top and right edges outside.
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    // The common part; the zero rectangle when they do not overlap.
    Rect intersection(const Rect& o) const {
        const double left = x > o.x ? x : o.x, bottom = y > o.y ? y : o.y;
        const double right = maxX() < o.maxX() ? maxX() : o.maxX(), top = maxY() < o.maxY() ? maxY() : o.maxY();
        if (right <= left || top <= bottom) return {};
        return {left, bottom, right - left, top - bottom};
    }
};

}  // namespace ui
