/*
 * Checks how a modal window controller styles its window and answers messages from its parent.
 * Rounding the corners also colours the content, but the content checks apply to a ColorView. The
 * window is made borderless with either kind of content. Messages are answered in place, on the
 * object that was passed in.
 */
#include "reusable/ZKNModalWindowController.h"

#include <gtest/gtest.h>

#include "base/Error.h"
#include "reusable/ColorView.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "uiNavigation/ZKNMessage.h"

namespace {

class ZKNModalWindowControllerTest : public ::testing::Test {
protected:
    void SetUp() override { ui::Application::reset(); }
    void TearDown() override { ui::Application::reset(); }
};

TEST_F(ZKNModalWindowControllerTest, RoundsAColorViewContentAndClearsTheWindow) {
    auto window = ui::Window::make("Modal", {0, 0, 300, 200});
    auto content = ColorView::make({0, 0, 300, 200});
    window->setContentView(content);
    // Any shared object will do as the parent here. The controller has to hand back the very same
    // pointer.
    auto parent = std::make_shared<int>(1);
    ZKNModalWindowController controller(window, parent);
    EXPECT_EQ(controller.parentController(), parent);
    controller.roundCornersAndClearBackground();
    EXPECT_EQ(content->backgroundColor(), (ui::Color{0.9, 0.9, 0.9, 0.98}));
    EXPECT_EQ(content->cornerRadius(), 2.5);
    EXPECT_FALSE(window->isOpaque());
    EXPECT_EQ(window->backgroundColor(), ui::Color::clear());
    EXPECT_TRUE(window->isBorderless());
    EXPECT_TRUE(window->isMovable());
    EXPECT_TRUE(window->isMovableByWindowBackground());
}

TEST_F(ZKNModalWindowControllerTest, OtherContentIsLeftAsItIs) {
    auto window = ui::Window::make("Modal", {0, 0, 300, 200});
    // A plain view has no corner radius or background to set, so the call must cope with it and
    // still restyle the window.
    window->setContentView(ui::View::make({0, 0, 300, 200}));
    ZKNModalWindowController controller(window, nullptr);
    controller.roundCornersAndClearBackground();
    EXPECT_TRUE(window->isBorderless());
}

TEST_F(ZKNModalWindowControllerTest, AnswersYesAndRefusesAMissingMessage) {
    ZKNModalWindowController controller;
    auto message = ZKNMessage::make(kWindowCanClose);
    // The same message object comes back, with the answer written into it, so the caller can read
    // the response from either pointer.
    EXPECT_EQ(controller.parentToChild(message), message);
    EXPECT_EQ(message->responseCode(), kResponseYES);
    try {
        (void)controller.parentToChild(nullptr);
        // FAIL returns from the test and does not throw, so the handler below cannot swallow it.
        FAIL() << "no exception";
    } catch (const base::InternalInconsistency& e) {
        // EXPECT_STREQ compares the characters. EXPECT_EQ on two C strings would compare their
        // addresses.
        EXPECT_STREQ(e.what(), "parentToChild: message cannot be nil");
    }
}

}  // namespace
