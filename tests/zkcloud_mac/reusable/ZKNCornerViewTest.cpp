/*
 * Draws a 12 x 20 corner view and checks it at two levels: the context's lines give the bounds of
 * the filled path, while a painter behind the context keeps the path's own description.
 */
#include "reusable/ZKNCornerView.h"

#include <gtest/gtest.h>

#include "ui/GraphicsContext.h"

namespace {

class PathPainter : public ui::GraphicsContext::Painter {
public:
    void fillRect(const ui::Rect&, const ui::Color&) override {}
    void strokeRect(const ui::Rect&, const ui::Color&, double) override {}
    void fillPath(const ui::BezierPath& path, ui::Point, const ui::Color&) override { filled = path.describe(); }
    void strokePath(const ui::BezierPath&, ui::Point, const ui::Color&) override {}
    void drawImage(const std::string&, const ui::Rect&, double) override {}
    void drawText(const ui::AttributedString&, const ui::Rect&) override {}
    std::string filled;
};

TEST(ZKNCornerViewTest, FillsTheTopLeftCornerOutsideTheCurve) {
    ZKNCornerView view(ui::Rect{0, 0, 12, 20});
    PathPainter painter;
    ui::GraphicsContext context(&painter);
    view.drawRect(context, view.bounds());
    // r = 12 x 0.8333333333 = 10
    EXPECT_EQ(context.lines(), (std::vector<std::string>{"fill path {0, 10, 10, 10} #FF0000FF"}));
    // The path starts in the corner itself, (0, 20), as y grows upwards. Each control point lies a
    // third of the radius from its end of the curve: 10 - 3.33333 = 6.66667 and 10 + 3.33333 =
    // 13.3333.
    EXPECT_EQ(painter.filled, "M 0 20 L 10 20 C 6.66667 20 0 13.3333 0 10 Z");
}

}  // namespace
