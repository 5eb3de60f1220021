/*
 * Drives the real drop-down window controller: showing and hiding, the fades, the badge,
 * refreshing, smart links, the last-updated line, the menus and the drag bar. The window is hidden
 * by hideWindow(), by the loss of key or by the main menu, and it stays on screen until its fade
 * is over. The tests move time with advance(), so they can look at a point in the middle of a
 * fade. Window-state changes, tracking events and started commands are recorded along the way and
 * compared afterwards.
 */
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
#include "base/DateFormatter.h"
#include "oauth/OAuthRealmInfo.h"
#include "reusable/ColorView.h"
#include "sidelook/menubar/CompanyPopupMenuController.h"
#include "sidelook/menubar/SidelookPreferencesMenuController.h"
#include "sidelook/window/HoverButton.h"
#include "sidelook/window/WindowDragBarView.h"
#include "ui/MenuItem.h"
#include "ui/PopUpButton.h"
#include "ui/User.h"
#include "support/RunLoopPump.h"
#include "ui/Alert.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Menu.h"
#include "ui/ProgressIndicator.h"
#include "ui/TextField.h"
#include "uiNavigation/OpenZKWWindowNavigationCommand.h"
#include "zkcloud_mac/sidelook/menubar/menubarTestSupport.h"
#include "zkcloud_mac/uiNavigation/AppDelegateTestSupport.h"
#include "zkw/activityFeed/v1/ZKWMacActivityFeedService.h"

namespace {

using menubartest::advance;

// The companion (state 2, status item shown) with its real drop-down window controller.
class StatusItemWindowControllerTest : public menubartest::CompanionTest {
protected:
    void SetUp() override {
        CompanionTest::SetUp();
        // The failure flag is static and outlives the controller, so it is cleared both before and
        // after a test; a leftover true would change the last-updated line of the next one.
        StatusItemWindowController::setLastSyncFailed(false);
        menubartest::installRealDropDown();
        token = base::NotificationCenter::defaultCenter().addObserver(
            SidelookWindowStateChangedNotification, nullptr,
            [this](const base::Notification& n) { states.push_back(n.objectAs<base::Value>()->boolValue()); });
    }
    void TearDown() override {
        // The observer captures this, so the token is released first and a state change during the
        // rest of the teardown no longer reaches the list.
        token = {};
        StatusItemWindowController::setLastSyncFailed(false);
        CompanionTest::TearDown();
    }
    // Hides the base class version, fixes the state at 2 and hands out the window controller
    // instead. The result is null if the drop-down is not the real one.
    std::shared_ptr<StatusItemWindowController> makeCompanion() {
        return std::dynamic_pointer_cast<StatusItemWindowController>(
            CompanionTest::makeCompanion(2)->statusItemWindowController());
    }
    // Nothing is pumped here, so a check right after the call sees what the observers did during
    // the post itself.
    static void postCount(std::uint64_t count) {
        base::NotificationCenter::defaultCenter().post(ZKN_UNVIEWED_NOTIFICATION_COUNT_CHANGED,
                                                       std::make_shared<base::Value>(static_cast<std::int64_t>(count)));
    }
    std::vector<std::string> actions() const {
        std::vector<std::string> names;
        for (const auto& event : tracker->events) names.push_back(event.category + "/" + event.action);
        return names;
    }

    std::vector<bool> states;
    base::ObserverToken token;
};

TEST_F(StatusItemWindowControllerTest, SetUpMakesAnInvisibleMenuLevelPanel) {
    auto controller = makeCompanion();
    ASSERT_TRUE(controller);
    auto window = controller->window();
    EXPECT_TRUE(std::dynamic_pointer_cast<StatusItemWindow>(window));
    // Set-up leaves the window fully transparent; the alpha becomes 1 with the first show.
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

    // The controller counts as hidden from here on, though the window stays on screen while it
    // fades. The timer is what orders it out at the end.
    controller->hideWindow();
    EXPECT_FALSE(controller->isWindowShowing());
    EXPECT_TRUE(controller->restoreKeyWindowTimer());
    advance(0.1);
    controller->showWindowUsingFrameOrigin({100, 500}, true);
    // Showing again has to cancel the pending timer, or it would order out a window that is meant
    // to stay. The check a full second later lies well past the end of the first fade and would
    // notice.
    EXPECT_FALSE(controller->restoreKeyWindowTimer());
    advance(0.1);
    EXPECT_EQ(states, (std::vector<bool>{true, true, false}));  // the NO of the hide comes after the YES
    advance(1);
    EXPECT_TRUE(window->isVisible());

    // An uninterrupted hide orders the window out after the fade.
    controller->hideWindow();
    // The window leaves the screen between 0.15 and 0.17 seconds after the hide, and the timer is
    // gone by then.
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
    // With the window hidden, the drop from 5 to 2 is held back: the controller knows 2 while the
    // badge still shows 5. The rise to 5 above went through at once.
    postCount(2);
    EXPECT_EQ(view->badgeCount(), 5u);
    EXPECT_EQ(controller->numberOfUnviewedNotifications(), 2u);
    controller->showWindowUsingFrameOrigin({0, 0}, false);
    EXPECT_EQ(view->badgeCount(), 5u);  // on the next turn
    // Showing queues the badge update instead of doing it within the call, so the old 5 stands
    // until the queue runs.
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
    // Menus are told apart by the object of the notification, so tracking in a menu that is not
    // the application's main menu leaves the window alone.
    center.post(ui::kMenuDidBeginTrackingNotification, popUp);
    EXPECT_TRUE(controller->isWindowShowing());
    center.post(ui::kMenuDidBeginTrackingNotification, main);
    EXPECT_FALSE(controller->isWindowShowing());
}

TEST_F(StatusItemWindowControllerTest, LosingKeyHidesAndASheetHoldsTheWindow) {
    auto controller = makeCompanion();
    auto window = controller->window();
    controller->showWindowUsingFrameOrigin({0, 0}, true);
    // An attached sheet makes hideWindow() leave the window showing. It is taken off again so that
    // the loss of key further down can hide the window.
    window->setAttachedSheet(ui::Alert::make());
    controller->hideWindow();
    EXPECT_TRUE(controller->isWindowShowing());
    window->setAttachedSheet(nullptr);

    // The window that lost key is compared with the controller's own, so another window's loss
    // changes nothing.
    base::NotificationCenter::defaultCenter().post(ui::kWindowDidResignKeyNotification, ui::Window::make("Other"));
    EXPECT_TRUE(controller->isWindowShowing());
    base::NotificationCenter::defaultCenter().post(ui::kWindowDidResignKeyNotification, window);
    EXPECT_FALSE(controller->isWindowShowing());
}

TEST_F(StatusItemWindowControllerTest, RefreshWhileSignedOutOnlyRecordsTheClick) {
    auto controller = makeCompanion();
    const auto line = controller->lastUpdatedTextField()->stringValue();
    // Events from the set-up are dropped, so the list holds just what the click causes.
    tracker->events.clear();
    controller->refreshNowAction();
    EXPECT_EQ(actions(), (std::vector<std::string>{"Sidelook/RefreshClicked"}));
    EXPECT_FALSE(controller->progressIndicator()->isAnimating());
    EXPECT_FALSE(controller->refreshButton()->isHidden());
    EXPECT_EQ(controller->lastUpdatedTextField()->stringValue(), line);
}

TEST_F(StatusItemWindowControllerTest, RefreshWhileSignedInSpinsUntilTheFeedAnswers) {
    // The open company window is the difference from the test before: signed in, the click really
    // starts a refresh.
    openWindow();
    auto controller = makeCompanion();
    controller->refreshNowAction();
    EXPECT_TRUE(controller->progressIndicator()->isAnimating());
    EXPECT_TRUE(controller->refreshButton()->isHidden());
    EXPECT_EQ(controller->lastUpdatedTextField()->stringValue(), "Refreshing...");
    // The failure is posted by hand. The spinner stops and the button returns within the post,
    // with no pumping.
    base::NotificationCenter::defaultCenter().post(ZKN_NOTIFICATIONS_SYNC_FAILED);
    EXPECT_FALSE(controller->progressIndicator()->isAnimating());
    EXPECT_FALSE(controller->refreshButton()->isHidden());
    EXPECT_EQ(controller->lastUpdatedTextField()->stringValue(), "Unable to refresh Sidelook.");
    // A completed sync clears the static flag that the failed one set.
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
    // Accessory is the menu bar mode, where following a link also counts as a start of the app, so
    // an AppStart event precedes the click. Under the regular policy the same link records the
    // click alone.
    for (const auto& c : {Case{ui::ActivationPolicy::Accessory, {"AppStart/AppStartedSidelookMenu", "Sidelook/NavigationClicked"}},
                          Case{ui::ActivationPolicy::Regular, {"Sidelook/NavigationClicked"}}}) {
        ui::Application::shared().setActivationPolicy(c.policy);
        tracker->events.clear();
        // Without this the command of the first pass could be taken for that of the second. The
        // window is shown again in each pass because following a link hides it.
        started.clear();
        controller->showWindowUsingFrameOrigin({0, 0}, false);
        controller->goToSmartLink(std::string("banking"));
        EXPECT_EQ(actions(), c.expected);
        // These two checks stop the test before back() is called on an empty list or find() on
        // missing segments.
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
    // Signed in but with no sync date stored, the line is empty, whereas the tooltip of the status
    // item says Never.
    EXPECT_EQ(controller->getLastUpdatedString(), "");

    base::NotificationCenter::defaultCenter().post(ZKN_NOTIFICATIONS_SYNC_FAILED);
    EXPECT_EQ(controller->lastUpdatedTextField()->stringValue(), "Unable to refresh Sidelook.");
    // Flags of 0 make the internet target unreachable. The failure flag from the post above is
    // still set, so the new text shows that an unreachable network outranks a failed sync.
    script->setFlags(apptest::kInternetTarget, 0);
    EXPECT_EQ(controller->getLastUpdatedString(), "Zelkara is unavailable.");
}

TEST_F(StatusItemWindowControllerTest, OwnPopUpsKeepTheWindowAndTheMainMenuHidesIt) {
    auto controller = makeCompanion();
    auto target = std::make_shared<ui::ActionTarget>();
    // The action does nothing; the item is there so that a choice from the main menu can be played
    // through at the end.
    target->setActionHandler("noop:", [](ui::UserInterfaceItem*) {});
    auto main = ui::Menu::make("Main");
    auto file = main->addItem("File", "");
    file->setSubmenu(ui::Menu::make("File"));
    file->submenu()->addItem("Noop", "noop:")->setTarget(target);
    ui::Application::shared().setMainMenu(main);
    controller->showWindowUsingFrameOrigin({0, 0}, false);

    // A press on the go-to button (a current event): the menu pops up at the button.
    ui::User::shared().click(controller->companyButton());
    auto goTo = controller->companyPopupMenuController()->menu();
    ASSERT_EQ(ui::Menu::openPopUpMenu(), goTo);
    // The place is given in the coordinates of the button's superview, so the x of the menu equals
    // the x of the button's own frame.
    EXPECT_EQ(goTo->popUpPlacement()->view.lock(), controller->companyButton()->superview());
    EXPECT_EQ(goTo->popUpPlacement()->location.x, controller->companyButton()->frame().x);
    EXPECT_TRUE(controller->isWindowShowing());
    goTo->closeMenu();

    // Sent without an event: a copy with an empty title item, through the hidden pop-up button, a moment later.
    controller->preferencesButtonAction();
    // Nothing is open until the delay has run. Advancing by the controller's own constant keeps
    // the test right if the delay changes.
    EXPECT_FALSE(ui::Menu::openPopUpMenu());
    advance(StatusItemWindowController::kHiddenPopUpDelay);
    auto hidden = controller->preferencesHiddenPopUpButton();
    ASSERT_EQ(ui::Menu::openPopUpMenu(), hidden->menu());
    EXPECT_TRUE(hidden->pullsDown());
    // A pull-down button uses item 0 as its title and not as a choice, hence the empty item in
    // front and a count one higher than in the original menu.
    auto titleItem = hidden->menu()->itemAtIndex(0);
    EXPECT_EQ(titleItem->title(), "");
    EXPECT_EQ(titleItem->keyEquivalent(), "");
    EXPECT_EQ(titleItem->action(), "");
    EXPECT_EQ(hidden->menu()->numberOfItems(), controller->preferencesPopupMenuController()->menu()->numberOfItems() + 1);
    EXPECT_TRUE(controller->isWindowShowing());
    hidden->menu()->closeMenu();

    // Choosing from the menu bar starts tracking in the main menu, which hides the window although
    // neither pop-up did.
    EXPECT_TRUE(ui::User::shared().chooseMenuItem({"File", "Noop"}));
    EXPECT_FALSE(controller->isWindowShowing());
}

TEST_F(StatusItemWindowControllerTest, HoverButtonsShowTheirHoverImageWhileThePointerIsOver) {
    auto controller = makeCompanion();
    controller->showWindowUsingFrameOrigin({0, 0}, false);
    struct Case {
        std::shared_ptr<HoverButton> button;
        std::string image;
        std::string toolTip;
    };
    // The three image names share a stem: icon_site becomes icon_site_hover under the pointer and
    // has icon_site_pressed as its active image. Moving the pointer out has to bring the plain
    // name back.
    for (const auto& c : {Case{controller->companyButton(), "icon_site", "Click here to execute common commands."},
                          Case{controller->preferencesButton(), "icon_sl_settings", "Click here to view your preferences."},
                          Case{controller->refreshButton(), "icon_refresh", "Click here to synchronize your data with Zelkara."}}) {
        EXPECT_EQ(c.button->imageName(), c.image);
        EXPECT_EQ(c.button->activeImage(), c.image + "_pressed");
        EXPECT_EQ(c.button->toolTip(), c.toolTip);
        ui::User::shared().hover(c.button);
        EXPECT_EQ(c.button->imageName(), c.image + "_hover");
        ui::User::shared().moveOut(c.button);
        EXPECT_EQ(c.button->imageName(), c.image);
    }
    auto background = controller->backgroundView();
    ASSERT_TRUE(background);
    EXPECT_EQ(background->cornerRadius(), 4.5);
    EXPECT_TRUE(background->isBordered());
}

TEST_F(StatusItemWindowControllerTest, TheWindowFadesInAndOut) {
    auto controller = makeCompanion();
    auto window = controller->window();
    controller->showWindowUsingFrameOrigin({0, 0}, true);
    advance(0.05);
    // The presentation value follows the animation, while alphaValue() can already hold the end
    // value. The fade in lasts 0.1 seconds, so 0.05 gives a half.
    EXPECT_NEAR(window->presentationAlphaValue(), 0.5, 1e-3);
    advance(0.05);
    EXPECT_EQ(window->presentationAlphaValue(), 1.0);
    controller->hideWindow();
    advance(0.08);
    // Fading out is slower: half the alpha is left after 0.08 seconds, so the whole takes about
    // 0.16, and the check at 0.17 lies just past the end.
    EXPECT_NEAR(window->presentationAlphaValue(), 0.5, 1e-3);
    EXPECT_TRUE(window->isVisible());
    advance(0.09);
    EXPECT_EQ(window->presentationAlphaValue(), 0.0);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(StatusItemWindowControllerTest, ADateOlderThanTwoDaysTakesTheFixedFormat) {
    openWindow();
    auto controller = makeCompanion();
    auto realm = std::make_shared<OAuthRealmInfo>();
    realm->setId("9130");
    front->userCompanyContext()->setCurrentAuthId("4411");
    front->userCompanyContext()->setCurrentRealm(realm);
    // The companion shares the front window's context, so the controller reads the dates that the
    // loop below writes there.
    companion->setUserCompanyContext(front->userCompanyContext());
    base::DateFormatter fixed;
    // Text in single quotes is literal, and the space at the end is part of the expected line.
    fixed.setDateFormat("'Updated' MM/dd/yyyy 'at' h:mm a ");
    struct Case {
        double age;
        const char* relativePrefix;  // none: the fixed form
    };
    // Two days are 2 times 86400, or 172800 seconds. That age still takes the relative form and
    // one second more takes the fixed one, so the limit itself belongs to the relative side.
    for (const auto& c : {Case{60, "Updated Today at "}, Case{172800, "Updated "}, Case{172801, nullptr}}) {
        const auto date = base::Date::fromTimeIntervalSince1970(base::Clock::now().timeIntervalSince1970() - c.age);
        ASSERT_TRUE(front->userCompanyContext()->writeUserCompanyData(base::Value(date), FEED_LAST_UPDATED_DATE));
        const auto line = controller->getLastUpdatedString();
        if (!c.relativePrefix) {
            EXPECT_EQ(line, fixed.stringFromDate(date));
        } else {
            // The prefix of the middle case would match the fixed form as well, so this comparison
            // is what tells the two apart. Below, rfind with position 0 asks whether the line
            // starts with the prefix.
            EXPECT_NE(line, fixed.stringFromDate(date)) << c.age;
            EXPECT_EQ(line.rfind(c.relativePrefix, 0), 0u) << line;
            EXPECT_NE(line.find(" at "), std::string::npos) << line;
        }
    }
}

TEST_F(StatusItemWindowControllerTest, TheDragBarReadsTheDragAndMovesNothing) {
    auto controller = makeCompanion();
    controller->showWindowUsingFrameOrigin({100, 500}, false);
    auto window = controller->window();
    std::shared_ptr<WindowDragBarView> bar;
    for (const auto& view : controller->backgroundView()->subviews())
        if (auto found = std::dynamic_pointer_cast<WindowDragBarView>(view)) bar = found;
    ASSERT_TRUE(bar);
    auto& app = ui::Application::shared();
    const auto at = bar->centerInWindow();
    // The drags and the release are queued before the press is dispatched, because the bar reads
    // the events itself from the press up to the release.
    app.postEvent(ui::Event::mouse(ui::EventType::LeftMouseDragged, {at.x + 5, at.y}, window));
    app.postEvent(ui::Event::mouse(ui::EventType::LeftMouseDragged, {at.x + 50, at.y - 20}, window));
    app.postEvent(ui::Event::mouse(ui::EventType::LeftMouseUp, {at.x + 50, at.y - 20}, window));
    app.dispatchEvent(ui::Event::mouse(ui::EventType::LeftMouseDown, at, window));
    // Two drags read and nothing pending: the release was taken from the queue too and is not left
    // for a later dispatch.
    EXPECT_EQ(bar->dragsRead(), 2u);
    EXPECT_EQ(app.pendingEventCount(), 0u);
    // The pointer moved by 50 and -20 in all, yet the origin is still the 100, 500 given when the
    // window was shown.
    EXPECT_EQ(window->frame().x, 100);
    EXPECT_EQ(window->frame().y, 500);
    EXPECT_TRUE(bar->acceptsFirstMouse(nullptr));
}

}  // namespace
