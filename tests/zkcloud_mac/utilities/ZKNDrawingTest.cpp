#include "utilities/ZKNDrawing.h"

#include <gtest/gtest.h>

namespace {

// The four sides run straight between corner arcs of oval width by oval height.
TEST(ZKNDrawingTest, RoundedRectPath) {
    const ui::Rect rect{10, 20, 100, 50};
    const auto path = CreateRoundedRectPath(rect, 10, 10);
    EXPECT_EQ(path.bounds(), rect);
    // Each corner: controls 0.5523 of the radius from the corner's ends, then the end.
    EXPECT_EQ(path.describe(),
              "M 110 45 L 110 60 C 110 65.5228 105.523 70 100 70 L 20 70 C 14.4772 70 10 65.5228 10 60 "
              "L 10 30 C 10 24.4772 14.4772 20 20 20 L 100 20 C 105.523 20 110 24.4772 110 30 Z");

    EXPECT_EQ(CreateRoundedRectPath(rect, 0, 10).describe(), CreateRectPath(rect).describe());
    EXPECT_EQ(CreateRoundedRectPath(rect, 10, 0).describe(), CreateRectPath(rect).describe());
}

TEST(ZKNDrawingTest, FillsAndStrokes) {
    ui::GraphicsContext context;
    const ui::Color red{1, 0, 0, 1};
    paintRect(context, {0, 0, 4, 4}, red);
    frameRect(context, {1, 1, 2, 2}, red);
    fillRoundedRect(context, {0, 0, 4, 4}, 0, 0, red);
    strokeRoundedRect(context, {0, 0, 4, 4}, 1, 1, red);
    ASSERT_EQ(context.lines().size(), 4u);
    EXPECT_EQ(context.lines()[0], "fill {0, 0, 4, 4} #FF0000FF");
    EXPECT_EQ(context.lines()[1], "stroke {1, 1, 2, 2} #FF0000FF width 1");
    EXPECT_EQ(context.lines()[2], "fill path {0, 0, 4, 4} #FF0000FF");  // paths record their bounds
    EXPECT_EQ(context.lines()[3], "stroke path {0, 0, 4, 4} #FF0000FF width 1");
}

// The path is added where the context's transform puts it and stays until it is drawn; a fill begins anew.
TEST(ZKNDrawingTest, RoundedRectInTheCurrentPath) {
    ui::GraphicsContext context;
    context.translate(5, 5);
    context.addPath(CreateRectPath({0, 0, 1, 1}));
    addRoundedRectToPath(context, {10, 20, 100, 50}, 10, 10);
    EXPECT_EQ(context.currentPath().bounds(), (ui::Rect{5, 5, 110, 70}));
    EXPECT_TRUE(context.lines().empty());

    fillRoundedRect(context, {0, 0, 4, 4}, 1, 1, ui::Color::black());
    ASSERT_EQ(context.lines().size(), 1u);
    EXPECT_EQ(context.lines()[0], "fill path {5, 5, 4, 4} #000000FF");  // without the earlier shapes
    EXPECT_TRUE(context.currentPath().isEmpty());
}

// Turns about the rectangle's half size from the current origin, not about the rectangle's centre.
TEST(ZKNDrawingTest, RotateAboutCenter) {
    ui::GraphicsContext context;
    rotateAboutCenter(context, {100, 100, 40, 20}, 90);
    const auto& t = context.currentTransform();
    const ui::Point p = t.apply({10, 0});
    EXPECT_NEAR(p.x, 20, 1e-9);
    EXPECT_NEAR(p.y, 20, 1e-9);

    context.fillRect({0, 0, 10, 2}, ui::Color::black());  // a turned rectangle is drawn as a path
    EXPECT_EQ(context.lines().back(), "fill path {18, 10, 2, 10} #000000FF");

    ui::GraphicsContext turned;
    rotateAboutCenter(turned, {0, 0, 0, 0}, 180);
    const ui::Point q = turned.currentTransform().apply({1, 2});
    EXPECT_NEAR(q.x, -1, 1e-9);
    EXPECT_NEAR(q.y, -2, 1e-9);
}

}  // namespace
