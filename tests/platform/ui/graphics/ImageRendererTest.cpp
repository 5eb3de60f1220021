#include "ui/graphics/ImageRenderer.h"

#include <gtest/gtest.h>

#include "base/Clock.h"
#include "support/ImageAssertions.h"
#include "ui/View.h"

namespace {

using ui::RGBA;
using zktest::kBlue;
using zktest::kClear;
using zktest::kRed;
using zktest::regionIs;

// The toolkit's y axis points up: a rectangle at the bottom lands in the image's last rows.
TEST(ImageRenderer, RectanglesWithYUp) {
    ui::ImageRenderer renderer(10, 8);
    renderer.fillRect({0, 0, 10, 2}, {1, 0, 0, 1});
    renderer.strokeRect({4, 4, 4, 4}, {0, 0, 1, 1}, 1);  // the frame lies inside the rectangle
    const ui::Image image = renderer.image();
    EXPECT_TRUE(regionIs(image, 0, 6, 10, 8, kRed));
    EXPECT_TRUE(regionIs(image, 0, 4, 10, 6, kClear));
    EXPECT_EQ(image.pixel(4, 0), kBlue);
    EXPECT_EQ(image.pixel(7, 3), kBlue);
    EXPECT_EQ(image.pixel(5, 2), kClear);  // inside the frame
    EXPECT_EQ(image.pixel(8, 2), kClear);  // outside it
}

// Curves take their controls before their end; translucent colour comes back as drawn.
TEST(ImageRenderer, PathsAndTranslucentColour) {
    ui::ImageRenderer renderer(20, 20);
    ui::BezierPath path;  // a bottom edge and an arch over it through (10, 15)
    path.moveTo({0, 0});
    path.lineTo({20, 0});
    path.curveTo({0, 0}, {20, 20}, {0, 20});
    path.close();
    renderer.fillPath(path, {0, 0}, {0, 0, 1, 0.5});
    const ui::Image image = renderer.image();
    const RGBA inside = image.pixel(10, 19 - 13);  // (10, 13) with y up
    EXPECT_EQ(inside.b, 255);
    EXPECT_NEAR(inside.a, 128, 1);
    EXPECT_EQ(image.pixel(10, 19 - 17), kClear);  // above the arch
    EXPECT_EQ(image.pixel(1, 19 - 17), kClear);
    EXPECT_EQ(image.pixel(18, 19 - 17), kClear);
    EXPECT_EQ(image.pixel(10, 19), inside);

    ui::ImageRenderer moved(20, 20);
    moved.fillPath(ui::BezierPath::withRect({0, 0, 5, 5}), {10, 10}, {1, 0, 0, 1});
    EXPECT_TRUE(regionIs(moved.image(), 10, 5, 15, 10, kRed));
}

TEST(ImageRenderer, ViewsAndEmptySizes) {
    base::Clock::VirtualScope clock;
    class Filled : public ui::View {
    public:
        using View::View;
        ui::Color color{1, 0, 0, 1};
        void drawRect(ui::GraphicsContext& context, const ui::Rect& r) override { context.fillRect(r, color); }
    };
    auto root = std::make_shared<Filled>(ui::Rect{0, 0, 10, 10});
    auto child = std::make_shared<Filled>(ui::Rect{0, 0, 4, 4});
    child->color = {0, 0, 1, 1};
    root->addSubview(child);
    const ui::Image image = ui::ImageRenderer::imageOfView(*root);
    ASSERT_EQ(image.size(), (ui::Size{10, 10}));
    EXPECT_TRUE(regionIs(image, 0, 6, 4, 10, kBlue));
    EXPECT_TRUE(regionIs(image, 0, 0, 10, 6, kRed));

    EXPECT_TRUE(ui::ImageRenderer::imageOfView(*ui::View::make()).empty());
    ui::ImageRenderer none(0, 5);
    none.fillRect({0, 0, 1, 1}, {1, 0, 0, 1});
    EXPECT_TRUE(none.image().empty());
}

}  // namespace
