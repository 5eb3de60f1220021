/*
 * Exercises the status item view and its badge on their own, with a real status bar item and a
 * PressLog as delegate in place of the controller. Tests change the badge count, the badge
 * preferences or the flags, or send mouse events, then read back frames, icon states, drawn lines
 * and recorded presses. Some layout work is queued, so a test that changes preferences has to pump
 * the run loop before it looks at the result.
 */
#include "sidelook/menubar/StatusItemView.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "preferences/ConfigurationPreferencesController.h"
#include "sidelook/menubar/BadgeView.h"
#include "support/RunLoopPump.h"
#include "ui/Application.h"
#include "ui/ImageView.h"
#include "ui/StatusBar.h"
#include "ui/TextMeasurer.h"
#include "ui/User.h"
#include "utilities/Color+Helpers.h"
#include "zkcloud_mac/sidelook/menubar/menubarTestSupport.h"

namespace {

using menubartest::PressLog;

class StatusItemViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::reset();
        ui::User::shared().reset();
        // Set before the view is made, because the layout depends on these preferences: with both
        // off, a count above 0 would show no badge.
        setBadgePreferences(true);
        view = StatusItemView::make({0, 0, 26, ui::StatusBar::system().thickness()});
        view->setDelegate(log);
        item = ui::StatusBar::system().statusItemWithLength(ui::kVariableStatusItemLength);
        // View and item are tied together in both directions, so the item's width can follow the
        // view's layout.
        view->setStatusItem(item);
        item->setView(view);
    }
    void TearDown() override {
        view.reset();
        item.reset();
        // Pending work is run out here, after view and item are released, so that a layout still
        // queued does not reach the next test.
        zktest::pumpPending();
        ConfigurationPreferencesController::setSharedPreferencesController(nullptr);
        base::UserDefaults::resetStandardForTesting();
        ui::User::shared().reset();
        ui::Application::reset();
    }
    static void setBadgePreferences(bool on) {
        ConfigurationPreferencesController::setShowTransactionsOnBadge(on);
        ConfigurationPreferencesController::setShowAlertsOnBadge(on);
    }
    // Takes the width from the image itself, so the layout checks hold for an image of another
    // size. The image is dereferenced without a check, and the creation test asserts that state 0
    // has one.
    static double imageWidth() { return StatusItemView::statusImageForState(0)->size().width; }
    void mouse(ui::EventType type, std::int64_t clicks) {
        ui::Application::shared().dispatchEvent(ui::Event::mouse(type, view->centerInWindow(), item, clicks));
    }

    std::shared_ptr<PressLog> log = std::make_shared<PressLog>();
    std::shared_ptr<StatusItemView> view;
    std::shared_ptr<ui::StatusItem> item;
};

TEST_F(StatusItemViewTest, CreationShowsTheIconAndHidesTheBadge) {
    ASSERT_TRUE(StatusItemView::statusImageForState(0));
    for (std::int64_t state : {0, 1, 2}) EXPECT_TRUE(StatusItemView::statusImageForState(state)) << state;
    // Three states have an image. A number past them gives null, so callers have to be ready for
    // that.
    EXPECT_FALSE(StatusItemView::statusImageForState(3));
    EXPECT_FALSE(view->serverIsUnavailable());
    EXPECT_EQ(view->badgeCount(), 0u);
    EXPECT_TRUE(view->badgeView()->isHidden());
    EXPECT_EQ(view->badgeView()->frame().y, 2);
    EXPECT_EQ(view->badgeView()->frame().x, 12);
    EXPECT_EQ(view->imageView()->superview(), view);
    EXPECT_EQ(view->badgeView()->superview(), view);
}

TEST_F(StatusItemViewTest, TheLayoutFollowsTheCountAndTheBadgePreferences) {
    // Count 0: centred icon 8 points wider than the image; the view ends at the icon.
    EXPECT_EQ(view->imageView()->frame().width, imageWidth() + 8);
    EXPECT_EQ(view->imageView()->imageAlignment(), ui::ImageAlignment::Center);
    EXPECT_EQ(view->frame().width, view->imageView()->frame().x + view->imageView()->frame().width);

    // Count 7: right-aligned icon 4 points wider; the badge starts 3 points inside it; the view ends at the badge.
    view->setBadgeCount(7);
    const ui::Rect icon = view->imageView()->frame();
    EXPECT_EQ(icon.width, imageWidth() + 4);
    EXPECT_EQ(view->imageView()->imageAlignment(), ui::ImageAlignment::Right);
    const ui::Rect badge = view->badgeView()->frame();
    EXPECT_FALSE(view->badgeView()->isHidden());
    // With an image of width w the icon is w + 4 wide, so the badge starts at icon.x + w + 1,
    // overlapping the icon's last 3 points.
    EXPECT_EQ(badge.x, icon.x + icon.width - 3);
    EXPECT_EQ(view->frame().width, badge.x + badge.width);
    EXPECT_EQ(view->badgeView()->string(), "7");
    EXPECT_EQ(item->frame().width, view->frame().width);

    // Every badge preference off: the badge hides (after the queued layout), the icon keeps its frame.
    setBadgePreferences(false);
    // The preference change queues its layout instead of running it at once. Without the pump the
    // checks below would still see the old frames.
    zktest::pumpPending();
    EXPECT_TRUE(view->badgeView()->isHidden());
    EXPECT_EQ(view->imageView()->frame().width, imageWidth() + 4);
    // The hidden badge keeps its place but no longer counts towards the view's width, which now
    // ends at the icon.
    EXPECT_EQ(view->badgeView()->frame().x, badge.x);
    EXPECT_EQ(view->frame().width, icon.x + icon.width);
}

TEST_F(StatusItemViewTest, TheSameCountTwiceLaysOutOnce) {
    // Making the view has already laid it out, so the count is compared with this starting value
    // and not with zero. Setting 5 again adds no layout.
    const auto before = view->layoutCount();
    view->setBadgeCount(5);
    view->setBadgeCount(5);
    EXPECT_EQ(view->layoutCount(), before + 1);
}

TEST_F(StatusItemViewTest, AClickPressesOnceAndADragAwayCancels) {
    ui::User::shared().click(view);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"pressed"}));
    // The view stays highlighted after a complete click, since switching that off is left to the
    // code behind the delegate, and PressLog does not do it.
    EXPECT_TRUE(view->isHighlighted());

    log->calls.clear();
    mouse(ui::EventType::LeftMouseDown, 1);
    // The click count of 0 marks a release that does not complete a click. It adds the cancelled
    // call and clears the highlight.
    mouse(ui::EventType::LeftMouseUp, 0);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"pressed", "cancelled"}));
    EXPECT_FALSE(view->isHighlighted());
}

TEST_F(StatusItemViewTest, AccessibilityNamesTheViewAndPresses) {
    EXPECT_EQ(view->accessibilityTitle(), "Sidelook Status Item");
    EXPECT_EQ(view->accessibilityIdentifier(), "Sidelook Status Item");
    EXPECT_EQ(view->accessibilityLabel(), "Sidelook Status Item");
    EXPECT_EQ(view->accessibilityRole(), "AXButton");
    const auto names = view->accessibilityAttributeNames();
    for (auto name : {StatusItemView::kAccessibilityTitleAttribute, StatusItemView::kAccessibilityIdentifierAttribute})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    EXPECT_EQ(view->accessibilityAttributeValue(StatusItemView::kAccessibilityIdentifierAttribute).stringValue(),
              "Sidelook Status Item");
    EXPECT_EQ(view->accessibilityAttributeValue(StatusItemView::kAccessibilityRoleAttribute).stringValue(), "AXButton");
    // An accessibility press reaches the delegate through the same call as a mouse press, without
    // any mouse event.
    EXPECT_TRUE(view->accessibilityPerformPress());
    EXPECT_EQ(log->calls, (std::vector<std::string>{"pressed"}));
}

TEST_F(StatusItemViewTest, IconStatesAndDrawing) {
    view->setServerIsUnavailable(true);
    EXPECT_EQ(view->iconState(), StatusItemView::kStateServerUnavailable);
    view->setHighlighted(true);
    EXPECT_EQ(view->iconState(), StatusItemView::kStateHighlighted);
    ui::GraphicsContext context;
    view->display(context);
    const auto& lines = context.lines();
    // The background is always drawn unhighlighted.
    bool background = false;
    for (const auto& line : lines) {
        if (line.starts_with("status bar background")) {
            // Records that a background line was seen at all. Without the flag, the loop would
            // pass on a drawing that has no such line.
            background = true;
            EXPECT_EQ(line.find("highlighted"), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(background);
}

TEST_F(StatusItemViewTest, TheBadgeIsBlueRoundedAndMeasured) {
    auto badge = BadgeView::make({0, 0, 13, 15});
    EXPECT_EQ(badge->backgroundColor(), rgbColorWithRed(85, 136, 209));
    EXPECT_EQ(badge->cornerRadius(), 2.0);
    badge->setString("999");
    const ui::AttributedString& text = badge->attrString();
    // Asserted rather than expected, because the checks below read the first run and must not go
    // on without one.
    ASSERT_EQ(text.runs().size(), 1u);
    EXPECT_EQ(text.string(), "999");
    EXPECT_EQ(text.runs()[0].attributes.font, ui::Font::named("Helvetica", 11));
    EXPECT_EQ(text.runs()[0].attributes.foreground, ui::Color::white());
    EXPECT_EQ(text.runs()[0].attributes.alignment, ui::TextAlignment::Center);
    // The text is measured with 10000 points of width, so it stays on one line. The badge then
    // adds 6 points to the measured width and nothing to the height.
    const ui::Rect measured = ui::TextMeasurer::boundingRect(text, {10000, 15});
    EXPECT_EQ(badge->boundingRect().width, measured.width + 6);
    EXPECT_EQ(badge->boundingRect().height, measured.height);

    badge->setString("1");
    // A new string replaces the old one, and the attributed text is made anew to match.
    EXPECT_EQ(badge->attrString().string(), "1");
}

}  // namespace
