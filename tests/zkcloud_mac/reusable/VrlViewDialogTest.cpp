/*
 * Drives VrlViewDialog inside a real window: showing it puts a cover over the whole content view,
 * which takes the focus and blocks the mouse, and a button, cancelDialog or terminate removes that
 * cover again. Result codes arrive through the callback given when showing and are collected in a
 * list, so that both their values and their number can be checked. Windows and events go through
 * the shared application object, which the fixture resets before and after each dialog test. The
 * button cell is tested by itself, for its title attributes and the images it draws.
 */
#include "reusable/VrlViewDialog.h"

#include <gtest/gtest.h>

#include "reusable/VrlButtonCell.h"
#include "reusable/VrlViewCoverView.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Layer.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace {

class VrlViewDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::reset();
        window = ui::Window::make("Company", {100, 100, 1000, 800});
        window->setContentView(ui::View::make({0, 0, 1000, 800}));
        client = ui::View::make({500, 300, 400, 300});  // right of the window's middle
        window->contentView()->addSubview(client);
        window->makeKeyAndOrderFront();
        dialog = VrlViewDialog::make();
        dialog->setMessageText("Delete this?");
        dialog->setPrimaryButtonTitle("Delete");
        dialog->setSecondaryButtonTitle("Keep");
    }
    void TearDown() override { ui::Application::reset(); }

    void show() {
        // The callback captures the fixture, and each call adds one entry, so a second call for
        // the same dialog would show up as an extra element.
        dialog->showDialogInView(client, [this](std::uint64_t code) { results.push_back(code); });
    }
    // The events go through the application to the point at the view's centre, not to the view
    // itself, so whatever lies on top there receives them. That is what lets a test see the cover
    // block a click.
    void click(const std::shared_ptr<ui::View>& view) {
        ui::Application::shared().dispatchEvent(
            ui::Event::mouse(ui::EventType::LeftMouseDown, view->centerInWindow(), window));
        ui::Application::shared().dispatchEvent(
            ui::Event::mouse(ui::EventType::LeftMouseUp, view->centerInWindow(), window));
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> client;
    std::shared_ptr<VrlViewDialog> dialog;
    std::vector<std::uint64_t> results;
};

TEST_F(VrlViewDialogTest, ShowsTitleAndButtonsOnACoverThatKeepsTheFocus) {
    show();
    auto cover = dialog->coverView();
    ASSERT_TRUE(cover);
    // The last subview is the topmost one, so the cover must be at the back of the list to lie
    // over the client view.
    EXPECT_EQ(window->contentView()->subviews().back(), cover);
    EXPECT_EQ(cover->frame(), (ui::Rect{0, 0, 1000, 800}));
    EXPECT_EQ(window->firstResponder(), cover);
    EXPECT_EQ(dialog->titleField()->stringValue(), "Delete this?");
    EXPECT_EQ(dialog->titleField()->font(), ui::Font::named("HelveticaNeue-Light", 18));
    EXPECT_EQ(dialog->titleField()->textAttributes().foreground.describe(), "#404040FF");
    EXPECT_EQ(dialog->primaryButton()->title(), "Delete");
    EXPECT_EQ(dialog->secondaryButton()->title(), "Keep");
    auto primaryCell = std::dynamic_pointer_cast<VrlButtonCell>(dialog->primaryButton()->cell());
    auto secondaryCell = std::dynamic_pointer_cast<VrlButtonCell>(dialog->secondaryButton()->cell());
    EXPECT_EQ(primaryCell->imagePrefix(), "VrlLightBgBtn");
    EXPECT_EQ(secondaryCell->imagePrefix(), "VrlStdLiteBgBtn");
    EXPECT_EQ(dialog->view()->layer()->backgroundColor(), ui::Color::white());
}

TEST_F(VrlViewDialogTest, IsCentredOverTheClientViewNotTheWindow) {
    show();
    auto container = dialog->view()->superview();
    EXPECT_EQ(container->frame(), (ui::Rect{500, 300, 400, 300}));
    const ui::Rect& d = dialog->view()->frame();
    // The dialog's own frame is relative to its container, so the centre is worked out in window
    // coordinates: 500 + 400 / 2 = 700 and 300 + 300 / 2 = 450. The middle of the window would be
    // 500, 400.
    ui::Rect inWindow = dialog->view()->frameInWindow();
    EXPECT_DOUBLE_EQ(inWindow.x + d.width / 2, 700);
    EXPECT_DOUBLE_EQ(inWindow.y + d.height / 2, 450);
}

TEST_F(VrlViewDialogTest, ButtonTagsGiveAlertReturnCodes) {
    struct Case {
        std::int64_t tag;
        std::uint64_t code;
    } cases[] = {{0, 1000}, {1, 1001}, {2, 1002}, {3, 0}, {-1, 0}};
    for (const auto& c : cases) {
        results.clear();
        // The same dialog is shown again in each round, so ending it must leave it ready for
        // another showing with a new callback.
        show();
        auto button = ui::Button::make("x");
        button->setTag(c.tag);
        // This button is not part of the dialog, which shows that the code comes from the sender's
        // tag alone.
        dialog->buttonAction(button.get());
        EXPECT_EQ(results, std::vector<std::uint64_t>{c.code}) << c.tag;
        // The cover object can still be reached after the end; what shows that the dialog is gone
        // is its missing superview.
        EXPECT_FALSE(dialog->coverView()->superview()) << c.tag;
    }
}

TEST_F(VrlViewDialogTest, ClickingAButtonEndsAndClicksElsewhereAreBlocked) {
    auto below = ui::Button::make("Below", {10, 10, 80, 30});
    int belowClicks = 0;
    auto target = std::make_shared<ui::ActionTarget>();
    target->setActionHandler("press:", [&](ui::UserInterfaceItem*) { ++belowClicks; });
    below->setTarget(target);
    below->setAction("press:");
    // The button is added before the dialog is shown, so the cover ends up above it and catches
    // the click.
    window->contentView()->addSubview(below);
    show();
    click(below);
    EXPECT_EQ(belowClicks, 0);
    EXPECT_TRUE(results.empty());
    dialog->primaryButton()->performClick();
    EXPECT_EQ(results, std::vector<std::uint64_t>{1000});
}

TEST_F(VrlViewDialogTest, CancelCallsBackWithZeroOnceAndTerminateNotAtAll) {
    show();
    dialog->cancelDialog();
    // The second cancel finds the dialog already ended and must not call back again.
    dialog->cancelDialog();
    EXPECT_EQ(results, std::vector<std::uint64_t>{0});
    show();
    dialog->terminate();
    EXPECT_FALSE(dialog->coverView()->superview());
    // The list still holds just the 0 from the first showing, so terminate added nothing.
    EXPECT_EQ(results, std::vector<std::uint64_t>{0});
}

TEST(VrlButtonCellTest, TitleColourFollowsThePrefix) {
    VrlButtonCell cell;
    cell.awakeFromNib();
    cell.setTitle("OK");
    auto run = cell.attributedTitle().runs().at(0);
    EXPECT_EQ(run.attributes.foreground.describe(), "#404040FF");
    EXPECT_EQ(run.attributes.font, ui::Font::named("HelveticaNeue-Light", 14));
    EXPECT_EQ(run.attributes.alignment, ui::TextAlignment::Center);
    cell.setImagePrefix("VrlLightBgBtn");
    // The title is set again after the prefix, so the white colour is checked on a title made
    // under the new prefix.
    cell.setTitle("OK");
    EXPECT_EQ(cell.attributedTitle().runs().at(0).attributes.foreground, ui::Color::white());
}

TEST(VrlButtonCellTest, DrawsTheStateImagesThenTheTitleAboveTheDefault) {
    struct Case {
        bool enabled, highlighted;
        const char* state;
    } cases[] = {{true, false, "Default"}, {true, true, "Hit"}, {false, false, "Disabled"}, {false, true, "Disabled"}};
    for (const auto& c : cases) {
        VrlButtonCell cell;
        cell.setTitle("Go");
        cell.setEnabled(c.enabled);
        cell.setHighlighted(c.highlighted);
        ui::GraphicsContext context;
        cell.drawWithFrame(context, {0, 0, 100, 30}, nullptr);
        // No prefix is set, so the names start with the default one; the highlighted row, for
        // example, needs "VrlStdLiteBgBtnHitLeftcap", then the Middle and Rightcap images.
        std::string p = std::string("VrlStdLiteBgBtn") + c.state;
        ASSERT_EQ(context.lines().size(), 2u) << c.state;
        EXPECT_EQ(context.lines()[0], "three-part \"" + p + "Leftcap\" \"" + p + "Middle\" \"" + p +
                                          "Rightcap\" {0, 0, 100, 30} opacity 1 flipped");
        EXPECT_EQ(context.lines()[1].rfind("text \"Go\"", 0), 0u) << context.lines()[1];
    }
    VrlButtonCell cell;
    // The origin 5, 5 is not carried over: the title rectangle starts at 0, -4 and is 4 higher
    // than the bounds, 34 instead of 30.
    EXPECT_EQ(cell.titleRectForBounds({5, 5, 100, 30}), (ui::Rect{0, -4, 100, 34}));
}

}  // namespace
