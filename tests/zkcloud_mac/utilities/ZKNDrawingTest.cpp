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

}  // namespace
