#include "sidelook/window/StatusItemWindowController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ZKPUserCompanyContext.h"
#include "base/Clock.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "sidelook/activity/ZKNNotificationsController.h"
#include "sidelook/menubar/StatusItemController.h"
#include "sidelook/menubar/StatusItemView.h"
#include "sidelook/window/HoverButton.h"
#include "support/RunLoopPump.h"
#include "ui/Alert.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Menu.h"
#include "ui/ProgressIndicator.h"
#include "ui/TextField.h"
#include "uiNavigation/OpenZKWWindowNavigationCommand.h"
#include "zkcloud_mac/uiNavigation/AppDelegateTestSupport.h"
#include "zkw/activityFeed/v1/ZKWMacActivityFeedService.h"

namespace {

// The companion (state 2, status item shown) with its real drop-down window controller.
class StatusItemWindowControllerTest : public delegatetest::DelegateTest {
protected:
    void SetUp() override {
        DelegateTest::SetUp();
        StatusItemWindowController::setLastSyncFailed(false);
        StatusItemWindowControllerInterface::setMaker([](const std::string& nib) {
            return std::static_pointer_cast<StatusItemWindowControllerInterface>(StatusItemWindowController::make(nib));
        });
        token = base::NotificationCenter::defaultCenter().addObserver(
            SidelookWindowStateChangedNotification, nullptr,
            [this](const base::Notification& n) { states.push_back(n.objectAs<base::Value>()->boolValue()); });
    }
    void TearDown() override {
        token = {};
        if (companion) companion->cleanup();
        companion.reset();
        StatusItemWindowControllerInterface::setMaker({});
        StatusItemWindowController::setLastSyncFailed(false);
        DelegateTest::TearDown();
    }
    std::shared_ptr<StatusItemWindowController> makeCompanion() {
        base::UserDefaults::standard().setInteger(2, kSidelookAppStateKey);
        companion = StatusItemController::make();
        return std::dynamic_pointer_cast<StatusItemWindowController>(companion->statusItemWindowController());
    }
    static void advance(double seconds) {
        base::Clock::advance(seconds);
        zktest::pumpPending();
    }
    static void postCount(std::uint64_t count) {
        base::NotificationCenter::defaultCenter().post(ZKN_UNVIEWED_NOTIFICATION_COUNT_CHANGED,
                                                       std::make_shared<base::Value>(static_cast<std::int64_t>(count)));
    }
    std::vector<std::string> actions() const {
        std::vector<std::string> names;
        for (const auto& event : tracker->events) names.push_back(event.category + "/" + event.action);
        return names;
    }

    std::shared_ptr<StatusItemController> companion;
    std::vector<bool> states;
    base::ObserverToken token;
};

TEST_F(StatusItemWindowControllerTest, SetUpMakesAnInvisibleMenuLevelPanel) {
    auto controller = makeCompanion();
    ASSERT_TRUE(controller);
    auto window = controller->window();
    EXPECT_TRUE(std::dynamic_pointer_cast<StatusItemWindow>(window));
    EXPECT_EQ(window->alphaValue(), 0);
    EXPECT_EQ(window->level(), ui::kMainMenuWindowLevel);
    EXPECT_EQ(window->collectionBehavior(), ui::kWindowCollectionBehaviorMoveToActiveSpace);
    EXPECT_TRUE(window->canBecomeKeyWindow());
    EXPECT_FALSE(window->canHide());
    EXPECT_FALSE(window->isOpaque());
    EXPECT_FALSE(controller->isWindowShowing());
    EXPECT_FALSE(controller->restoreKeyWindowTimer());
}

TEST_F(StatusItemWindowControllerTest, ShowingAgainDuringTheFadeKeepsTheWindowOnScreen) {
    auto controller = makeCompanion();
    controller->toggleDisplay(nullptr, {100, 500});
    auto window = controller->window();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_EQ(window->alphaValue(), 1.0);
    EXPECT_EQ(window->frame().x, 100);
    EXPECT_EQ(states, (std::vector<bool>{true}));

    controller->hideWindow();
    EXPECT_FALSE(controller->isWindowShowing());
    EXPECT_TRUE(controller->restoreKeyWindowTimer());
    advance(0.1);
    controller->showWindowUsingFrameOrigin({100, 500}, true);
    EXPECT_FALSE(controller->restoreKeyWindowTimer());
    advance(0.1);
    EXPECT_EQ(states, (std::vector<bool>{true, true, false}));  // the NO of the hide comes after the YES
    advance(1);
    EXPECT_TRUE(window->isVisible());

    // An uninterrupted hide orders the window out after the fade.
    controller->hideWindow();
    advance(0.15);
    EXPECT_TRUE(window->isVisible());
    advance(0.02);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(controller->restoreKeyWindowTimer());
}

TEST_F(StatusItemWindowControllerTest, ALowerCountWaitsForTheNextShow) {
    auto controller = makeCompanion();
    auto view = companion->statusItemView();
    postCount(5);
    EXPECT_EQ(view->badgeCount(), 5u);
    postCount(2);
    EXPECT_EQ(view->badgeCount(), 5u);
    EXPECT_EQ(controller->numberOfUnviewedNotifications(), 2u);
    controller->showWindowUsingFrameOrigin({0, 0}, false);
    EXPECT_EQ(view->badgeCount(), 5u);  // on the next turn
    zktest::pumpPending();
    EXPECT_EQ(view->badgeCount(), 2u);
    postCount(1);  // showing: at once
    EXPECT_EQ(view->badgeCount(), 1u);
}

TEST_F(StatusItemWindowControllerTest, OnlyTheMainMenuHidesTheWindow) {
    auto controller = makeCompanion();
    auto main = ui::Menu::make("Main");
    ui::Application::shared().setMainMenu(main);
    auto popUp = ui::Menu::make("Go to");
    auto& center = base::NotificationCenter::defaultCenter();
    center.post(ui::kMenuDidBeginTrackingNotification, main);  // hidden: nothing to do
    controller->showWindowUsingFrameOrigin({0, 0}, true);
    center.post(ui::kMenuDidBeginTrackingNotification, popUp);
    EXPECT_TRUE(controller->isWindowShowing());
    center.post(ui::kMenuDidBeginTrackingNotification, main);
    EXPECT_FALSE(controller->isWindowShowing());
}

TEST_F(StatusItemWindowControllerTest, LosingKeyHidesAndASheetHoldsTheWindow) {
    auto controller = makeCompanion();
    auto window = controller->window();
    controller->showWindowUsingFrameOrigin({0, 0}, true);
    window->setAttachedSheet(ui::Alert::make());
    controller->hideWindow();
    EXPECT_TRUE(controller->isWindowShowing());
    window->setAttachedSheet(nullptr);

    base::NotificationCenter::defaultCenter().post(ui::kWindowDidResignKeyNotification, ui::Window::make("Other"));
    EXPECT_TRUE(controller->isWindowShowing());
    base::NotificationCenter::defaultCenter().post(ui::kWindowDidResignKeyNotification, window);
    EXPECT_FALSE(controller->isWindowShowing());
}

TEST_F(StatusItemWindowControllerTest, RefreshWhileSignedOutOnlyRecordsTheClick) {
    auto controller = makeCompanion();
    const auto line = controller->lastUpdatedTextField()->stringValue();
    tracker->events.clear();
    controller->refreshNowAction();
    EXPECT_EQ(actions(), (std::vector<std::string>{"Sidelook/RefreshClicked"}));
    EXPECT_FALSE(controller->progressIndicator()->isAnimating());
    EXPECT_FALSE(controller->refreshButton()->isHidden());
    EXPECT_EQ(controller->lastUpdatedTextField()->stringValue(), line);
}

TEST_F(StatusItemWindowControllerTest, RefreshWhileSignedInSpinsUntilTheFeedAnswers) {
    openWindow();
    auto controller = makeCompanion();
    controller->refreshNowAction();
    EXPECT_TRUE(controller->progressIndicator()->isAnimating());
    EXPECT_TRUE(controller->refreshButton()->isHidden());
    EXPECT_EQ(controller->lastUpdatedTextField()->stringValue(), "Refreshing...");
    base::NotificationCenter::defaultCenter().post(ZKN_NOTIFICATIONS_SYNC_FAILED);
    EXPECT_FALSE(controller->progressIndicator()->isAnimating());
    EXPECT_FALSE(controller->refreshButton()->isHidden());
    EXPECT_EQ(controller->lastUpdatedTextField()->stringValue(), "Unable to refresh Sidelook.");
    base::NotificationCenter::defaultCenter().post(ZKN_NOTIFICATIONS_DID_SYNC);
    EXPECT_FALSE(StatusItemWindowController::lastSyncFailed());
}

TEST_F(StatusItemWindowControllerTest, SmartLinksRecordTheMenuStartInMenuBarMode) {
    openWindow();
    auto controller = makeCompanion();
    struct Case {
        ui::ActivationPolicy policy;
        std::vector<std::string> expected;
    };
    for (const auto& c : {Case{ui::ActivationPolicy::Accessory, {"AppStart/AppStartedSidelookMenu", "Sidelook/NavigationClicked"}},
                          Case{ui::ActivationPolicy::Regular, {"Sidelook/NavigationClicked"}}}) {
        ui::Application::shared().setActivationPolicy(c.policy);
        tracker->events.clear();
        controller->showWindowUsingFrameOrigin({0, 0}, false);
        controller->goToSmartLink(std::string("banking"));
        EXPECT_EQ(actions(), c.expected);
        ASSERT_FALSE(tracker->events.empty());
        ASSERT_TRUE(tracker->events.back().segments);
        EXPECT_EQ(tracker->events.back().segments->find("feature")->stringValue(), "banking");
        EXPECT_FALSE(controller->isWindowShowing());
        auto command = lastStarted<OpenZKWWindowNavigationCommand>();
        ASSERT_TRUE(command);
        EXPECT_EQ(command->zkwSmartLink(), std::optional<std::string>("banking"));
        EXPECT_EQ(command->windowInitiator(), std::optional<std::string>("SidelookMenu"));
        EXPECT_TRUE(command->makeWindowKey());
        EXPECT_TRUE(command->okToOpenExisting());
    }
}

TEST_F(StatusItemWindowControllerTest, TheLastUpdatedLineTakesTheFirstRuleThatApplies) {
    auto controller = makeCompanion();
    EXPECT_EQ(controller->getLastUpdatedString(), "Please sign in again.");
    openWindow();
    companion->setUserCompanyContext(front->userCompanyContext());
    EXPECT_EQ(controller->getLastUpdatedString(), "");

    base::NotificationCenter::defaultCenter().post(ZKN_NOTIFICATIONS_SYNC_FAILED);
    EXPECT_EQ(controller->lastUpdatedTextField()->stringValue(), "Unable to refresh Sidelook.");
    script->setFlags(apptest::kInternetTarget, 0);
    EXPECT_EQ(controller->getLastUpdatedString(), "Zelkara is unavailable.");
}

}  // namespace
