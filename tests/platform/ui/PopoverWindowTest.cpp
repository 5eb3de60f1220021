/*
 * Checks the balloon window that points at a spot in a parent window, the controller that shows,
 * moves and closes it, and the loading of a window controller's window. Points are given in the
 * parent's coordinates and frames come out in screen coordinates. The fade runs on a virtual
 * clock, so the tests decide when it ends.
 */
#include "ui/PopoverWindow.h"

#include <gtest/gtest.h>

#include "base/Clock.h"
#include "ui/Application.h"

namespace {

using namespace ui;

class PopoverWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::reset();
        parent = Window::make("Parent", {100, 200, 800, 600});
        parent->makeKeyAndOrderFront();
    }
    void TearDown() override { Application::reset(); }
    std::shared_ptr<Window> parent;
};

// The parent is at {100, 200}, so the point {50, 40} is {150, 240} on screen. The middle of the
// named side lands there: Left gives x = 150 and y = 240 - 10 = 230, while Right moves x back by
// the full width to 110.
TEST_F(PopoverWindowTest, ArrowTipLandsOnThePoint) {
    struct Case {
        PopoverArrowSide side;
        Rect frame;
    } cases[] = {
        {PopoverArrowSide::Left, {150, 230, 40, 20}},
        {PopoverArrowSide::Right, {110, 230, 40, 20}},
        {PopoverArrowSide::Top, {130, 220, 40, 20}},
        {PopoverArrowSide::Bottom, {130, 240, 40, 20}},
    };
    for (const auto& c : cases) {
        auto balloon = PopoverWindow::make({0, 0, 40, 20});
        balloon->setArrowSide(c.side);
        EXPECT_EQ(balloon->frameForPointInParent({50, 40}, *parent), c.frame) << int(c.side);
    }
}

TEST_F(PopoverWindowTest, ControllerShowsMovesAndClosesWithOrWithoutTheFade) {
    base::Clock::VirtualScope clock;
    auto balloon = PopoverWindow::make({0, 0, 40, 20});
    auto controller = std::make_shared<PopoverWindowController>(balloon);
    controller->displayPopoverInWindow(parent, {50, 40});
    EXPECT_TRUE(balloon->isVisible());
    EXPECT_EQ(balloon->attachedParentWindow(), parent);
    EXPECT_EQ(Application::shared().windows().front(), balloon);
    controller->movePopoverToPoint({60, 40});
    // The new point is {160, 240} on screen. With no arrow side set, the frame matches the Bottom
    // case: x = 160 - 20 = 140, y = 240.
    EXPECT_EQ(balloon->frame(), (Rect{140, 240, 40, 20}));
    EXPECT_EQ(controller->popoverPoint(), (Point{60, 40}));

    controller->closePopover();  // fades
    EXPECT_TRUE(balloon->isVisible());
    // The balloon stays visible through the fade and is hidden once the virtual clock has passed
    // its full duration.
    base::Clock::advance(PopoverWindowController::kCloseDuration);
    EXPECT_FALSE(balloon->isVisible());

    controller->setAnimates(false);
    controller->displayPopoverInWindow(parent, {50, 40});
    // Without animation the balloon is hidden by the time this returns, with no advance of the
    // clock.
    controller->closePopover();
    EXPECT_FALSE(balloon->isVisible());

    controller->setAnimates(true);
    controller->displayPopoverInWindow(parent, {50, 40});
    controller->closePopover();
    // The clock has not moved since the close, so the fade is still under way when the controller
    // goes. The test holds the balloon itself and can still ask whether it is visible.
    controller.reset();  // a fade that cannot end hides at once
    EXPECT_FALSE(balloon->isVisible());
}

TEST_F(PopoverWindowTest, WindowControllerLoadsOnce) {
    struct Loading : WindowController {
        void loadWindow() override {
            ++loads;
            setWindow(Window::make("Loaded"));
        }
        void windowDidLoad() override { ++didLoads; }
        int loads = 0, didLoads = 0;
    };
    Loading controller;
    EXPECT_FALSE(controller.isWindowLoaded());
    // The first call to window() loads the window and then reports windowDidLoad; later calls
    // return the same one, so both counters stay at 1.
    auto w = controller.window();
    EXPECT_EQ(controller.window(), w);
    EXPECT_EQ(controller.loads, 1);
    EXPECT_EQ(controller.didLoads, 1);
    controller.showWindow();
    EXPECT_TRUE(w->isKeyWindow());
}

}  // namespace
