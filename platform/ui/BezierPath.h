#pragma once

#include <string>
#include <vector>

#include "ui/Rect.h"

namespace ui {

// A path of straight and curved segments.
class BezierPath {
public:
    static BezierPath withRect(const Rect& rect);
    static BezierPath withRoundedRect(const Rect& rect, double xRadius, double yRadius);
    static BezierPath withOval(const Rect& rect);

    void moveTo(Point p);
    void lineTo(Point p);
    void curveTo(Point end, Point control1, Point control2);
    void close();
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width) { lineWidth_ = width; }
    // The smallest rectangle holding every point given.
    Rect bounds() const;
    bool isEmpty() const { return elements_.empty(); }
    // "M 0 0 L 10 0 C ... Z", for tests.
    std::string describe() const;

    struct Element {
        char kind;  // 'M', 'L', 'C' (points: control 1, control 2, end), 'Z'
        std::vector<Point> points;
    };
    const std::vector<Element>& elements() const { return elements_; }

private:
    std::vector<Element> elements_;
    double lineWidth_ = 1;
};

}  // namespace ui
