/*
 * Drives the two window classes with synthetic mouse events and checks where the windows end up. A
 * drag helper feeds press, drag and release events through the shared ui::Application, converting
 * each screen point to window coordinates on the way. The drag test changes the screen layout as
 * it goes, so the fixture puts back a single screen after each test. The last test stands outside
 * the fixture and does its own resets.
 */
#include "reusable/ZKNFramelessWindow.h"

#include <gtest/gtest.h>

#include "reusable/ZKNWindow.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/User.h"
#include "ui/View.h"

namespace {

class ZKNFramelessWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::reset();
    }
    void TearDown() override {
        ui::Screen::setFrames({{0, 0, 1440, 900}});
        ui::Application::reset();
    }
    // A press at a point of the window, then drags to screen points.
    static void drag(const std::shared_ptr<ui::Window>& window, ui::Point pressedAt, std::initializer_list<ui::Point> to) {
        auto& app = ui::Application::shared();
        app.dispatchEvent(ui::Event::mouse(ui::EventType::LeftMouseDown, pressedAt, window));
        for (ui::Point screen : to) {
            // The frame is read again for each point because the previous drag event may have
            // moved the window. With a frame captured once, the second point would be converted
            // against a stale origin.
            const ui::Rect f = window->frame();
            app.dispatchEvent(ui::Event::mouse(ui::EventType::LeftMouseDragged, {screen.x - f.x, screen.y - f.y}, window));
        }
        app.dispatchEvent(ui::Event::mouse(ui::EventType::LeftMouseUp, pressedAt, window));
    }
};

TEST_F(ZKNFramelessWindowTest, IsBorderlessClearAndCanBecomeKey) {
    auto window = ZKNFramelessWindow::make({100, 100, 300, 200}, ui::kWindowStyleStandard);
    EXPECT_TRUE(window->isBorderless());
    EXPECT_FALSE(window->isOpaque());
    EXPECT_TRUE(window->hasShadow());
    EXPECT_EQ(window->backgroundColor(), ui::Color::clear());
    EXPECT_TRUE(window->canBecomeKeyWindow());
    EXPECT_TRUE(window->acceptsFirstResponder());
}

TEST_F(ZKNFramelessWindowTest, DraggingUpwardsStopsAtTheTopOfTheVisibleArea) {
    auto window = ZKNFramelessWindow::make({100, 100, 300, 200});
    auto content = ui::View::make({0, 0, 300, 200});
    window->setContentView(content);
    window->makeKeyAndOrderFront();
    // Pressed at (50, 150) of the window (screen 150, 250); the pointer goes up by 400, then into the menu
    // bar, outside every visible area (the last screen's is taken: the main one alone here).
    ui::Screen::setFrames({{0, 0, 1440, 900}});
    // The origin follows the pointer minus the press offset. 650 - 150 = 500 puts the top edge at
    // 700, which fits. 890 - 150 = 740 would put it at 940, so it is held at 878 and the origin
    // becomes 878 - 200 = 678.
    drag(window, {50, 150}, {{150, 650}, {150, 890}});
    EXPECT_EQ(window->initialLocation(), (ui::Point{50, 150}));
    EXPECT_EQ(window->frame(), (ui::Rect{100, 678, 300, 200}));  // top edge at 878
    // Down and sideways are free, also onto the other screen.
    ui::Screen::setFrames({{0, 0, 1440, 900}, {1440, 0, 1000, 700}});
    // 1700 - 50 = 1650 and 300 - 150 = 150. The top edge, at 350, is well below any limit, so
    // nothing is clamped.
    drag(window, {50, 150}, {{1700, 300}});
    EXPECT_EQ(window->frame(), (ui::Rect{1650, 150, 300, 200}));
    // An unmovable window stays.
    window->setMovable(false);
    // A movable window would go to (350, 250) here.
    drag(window, {50, 150}, {{400, 400}});
    EXPECT_EQ(window->frame(), (ui::Rect{1650, 150, 300, 200}));
}

TEST(ZKNWindowTest, ADisallowedWindowStaysBehindOnAClick) {
    ui::Application::reset();
    auto front = ui::Window::make("Front", {0, 0, 300, 200});
    auto company = ZKNWindow::make("Company", {50, 50, 300, 200});
    auto content = ui::View::make({0, 0, 300, 200});
    company->setContentView(content);
    company->orderFront();
    // Ordered in after the other window, so it starts both key and frontmost, and a click that
    // raised the other would show in both checks.
    front->makeKeyAndOrderFront();
    company->setKeyWindowIsDisallowed(true);
    EXPECT_FALSE(company->canBecomeKeyWindow());
    ui::User::shared().click(content);
    EXPECT_TRUE(front->isKeyWindow());
    EXPECT_EQ(ui::Application::shared().windows().front(), front);
    // The same click with the flag off is the control: it shows that the flag, not the click, kept
    // the window back.
    company->setKeyWindowIsDisallowed(false);
    ui::User::shared().click(content);
    EXPECT_TRUE(company->isKeyWindow());
    EXPECT_EQ(ui::Application::shared().windows().front(), std::static_pointer_cast<ui::Window>(company));
    ui::Application::reset();
}

}  // namespace
