#include "utilities/ZKNGeometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/Clock.h"
#include "ui/Application.h"

namespace {

// A size that fits is centred (offsets rounded down); one that does not is scaled by the larger ratio,
// so that it covers the rectangle, and keeps the rectangle's origin on the axis that overflows.
TEST(ZKNGeometryTest, RectByCenteringSizeInRect) {
    struct Case {
        const char* name;
        ui::Size size;
        ui::Rect rect;
        ui::Rect expected;
    };
    const std::vector<Case> cases = {
        {"fits", {20, 10}, {0, 0, 100, 50}, {40, 20, 20, 10}},
        {"odd difference rounds down", {21, 11}, {0, 0, 100, 50}, {39, 19, 21, 11}},
        {"keeps the rectangle's origin", {20, 10}, {10, 5, 100, 50}, {50, 25, 20, 10}},
        {"same size", {100, 50}, {3, 4, 100, 50}, {3, 4, 100, 50}},
        {"too wide: scaled to the height", {200, 50}, {0, 0, 100, 100}, {0, 0, 400, 100}},
        {"too tall: scaled to the width", {50, 200}, {0, 0, 100, 100}, {0, 0, 100, 400}},
        {"too large both ways: shrunk", {400, 200}, {10, 10, 100, 100}, {10, 10, 200, 100}},
        {"scaled sides round down", {30, 8}, {0, 0, 20, 20}, {0, 0, 75, 20}},
        {"zero width is never scaled", {0, 10}, {0, 0, 100, 50}, {50, 20, 0, 10}},
        {"zero height too tall is kept", {0, 80}, {0, 0, 100, 50}, {50, 0, 0, 80}},
    };
    for (const auto& c : cases) {
        const auto r = RectByCenteringSizeInRect(c.size, c.rect);
        EXPECT_EQ(r, c.expected) << c.name << ": " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
}

// A content view filling a window at (100, 200) on the screen, and a view inside it.
class ZKNPointTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::reset();
        window->setContentView(content);
        content->addSubview(inner);
    }
    void TearDown() override { ui::Application::reset(); }
    base::Clock::VirtualScope clock;
    std::shared_ptr<ui::Window> window = ui::Window::make("W", {100, 200, 400, 300});
    std::shared_ptr<ui::View> content = ui::View::make({0, 0, 400, 300});
    std::shared_ptr<ui::View> inner = ui::View::make({10, 20, 50, 40});
};

TEST_F(ZKNPointTest, ScreenAndWindowPointsInViews) {
    EXPECT_EQ(GlobalPointToViewPoint(*inner, {120, 230}), (ui::Point{10, 10}));
    EXPECT_EQ(GlobalPointToViewPoint(*content, {120, 230}), (ui::Point{20, 30}));
    auto loose = ui::View::make({10, 20, 5, 5});
    EXPECT_EQ(GlobalPointToViewPoint(*loose, {120, 230}), (ui::Point{-10, -20}));  // no window: from 0, 0

    EXPECT_EQ(LocationInViewFromEvent(*inner, ui::Event::mouse(ui::EventType::LeftMouseDown, {15, 25}, window)),
              (ui::Point{5, 5}));

    EXPECT_EQ(GetViewFromWindowPoint(*window, {20, 30}), inner);
    EXPECT_EQ(GetViewFromWindowPoint(*window, {300, 250}), content);
    EXPECT_EQ(GetViewFromWindowPoint(*window, {500, 250}), nullptr);
}

// The mouse location is the last mouse event's, in screen coordinates, whichever window it came from;
// key events leave it.
TEST_F(ZKNPointTest, ViewPointFromCurrentMouse) {
    auto& app = ui::Application::shared();
    EXPECT_EQ(GetViewPointFromCurrentMouse(*inner), (ui::Point{-110, -220}));  // no mouse event yet: (0, 0)
    app.dispatchEvent(ui::Event::mouse(ui::EventType::MouseMoved, {15, 25}, window));
    EXPECT_EQ(app.mouseLocation(), (ui::Point{115, 225}));
    EXPECT_EQ(GetViewPointFromCurrentMouse(*inner), (ui::Point{5, 5}));
    app.dispatchEvent(ui::Event::keyDown("a", 0, window));
    EXPECT_EQ(GetViewPointFromCurrentMouse(*inner), (ui::Point{5, 5}));
    auto other = ui::Window::make("Other", {0, 0, 100, 100});
    app.dispatchEvent(ui::Event::mouse(ui::EventType::LeftMouseDragged, {150, 240}, other));
    EXPECT_EQ(GetViewPointFromCurrentMouse(*inner), (ui::Point{40, 20}));
    app.dispatchEvent(ui::Event::mouse(ui::EventType::ScrollWheel, {130, 250}, nullptr));  // already on screen
    EXPECT_EQ(GetViewPointFromCurrentMouse(*content), (ui::Point{30, 50}));
}

// The measurer's metric: characters advance half the font size, lines are 1.2 times it.
TEST(ZKNGeometryTest, RowHeightForText) {
    const auto font = ui::Font::system(10);
    EXPECT_EQ(calculateRowHeightForText("", font, 100, 5, 17), 17);
    EXPECT_EQ(calculateRowHeightForText("aaaa bbbb", font, 100, 0, 10), 22);
    EXPECT_EQ(calculateRowHeightForText("aaaa bbbb", font, 50, 5, 10), 34);  // 40 wide: two lines
    EXPECT_EQ(calculateRowHeightForText("a", ui::Font::system(13), 100, 0, 10), 25);  // 25.6 cut
}

TEST(ZKNGeometryTest, ValueOrEmptyString) {
    EXPECT_EQ(ZKNValueOrEmptyString(std::nullopt), "");
    EXPECT_EQ(ZKNValueOrEmptyString(std::string("x")), "x");
}

}  // namespace
