/*
 * Checks that a StatusView covering its superview keeps the mouse-down and mouse-entered calls to
 * itself, while a mouse-up still travels on to the superview, whose counter shows what got
 * through.
 */
#include "reusable/StatusView.h"

#include <gtest/gtest.h>

namespace {

class Recorder : public ui::View {
public:
    using ui::View::View;
    void mouseDown(const ui::Event&) override { ++events; }
    void mouseEntered(const ui::Event&) override { ++events; }
    void mouseUp(const ui::Event&) override { ++events; }
    int events = 0;
};

// Clicks and hovering stop at the overlay; other events go on as usual.
TEST(StatusViewTest, SwallowsClicksAndHovering) {
    auto below = std::make_shared<Recorder>(ui::Rect{0, 0, 100, 100});
    auto overlay = std::make_shared<StatusView>(ui::Rect{0, 0, 100, 100});
    below->addSubview(overlay);
    const auto event = ui::Event::mouse(ui::EventType::LeftMouseDown, {10, 10}, nullptr);
    // The handlers are called directly, so the one left-mouse-down event serves for all three of
    // them.
    overlay->mouseDown(event);
    overlay->mouseEntered(event);
    EXPECT_EQ(below->events, 0);
    overlay->mouseUp(event);
    EXPECT_EQ(below->events, 1);
    EXPECT_EQ(overlay->className(), "StatusView");
}

}  // namespace
