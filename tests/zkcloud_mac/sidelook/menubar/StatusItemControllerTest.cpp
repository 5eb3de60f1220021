/*
 * Drives a StatusItemController from outside, with stored states, preference changes,
 * notifications, presses and a virtual clock, and checks what follows: the item in the status bar,
 * the Dock label, the stored keys and the notifications it posts. A test body seeds its
 * surroundings and then calls makeCompanion, because what is in place at that moment, such as the
 * stored state or an open company window, shapes what the controller starts with. The fixture's
 * observers write into vectors that the tests compare, and a faked drop-down window records how it
 * is shown and hidden. Timed behaviour runs through advance, so no test waits in real time.
 */
#include "sidelook/menubar/StatusItemController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Stalwick/utilities/LogCapture.h"
#include "app/ZKPUserCompanyContext.h"
#include "base/Clock.h"
#include "base/NotificationCenter.h"
#include "base/Timer.h"
#include "base/UserDefaults.h"
#include "login/ZKNSignOnNotifications.h"
#include "login/ZKNSingleSignOnManager.h"
#include "preferences/ConfigurationPreferencesController.h"
#include "sidelook/activity/ZKNNotificationsController.h"
#include "sidelook/menubar/StatusItemView.h"
#include "support/RunLoopPump.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/StatusBar.h"
#include "uiNavigation/ZKNAppModeController.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKWAuthHandlerInterface.h"
#include "zkcloud_mac/sidelook/menubar/menubarTestSupport.h"
#include "zkcloud_mac/uiNavigation/AppDelegateTestSupport.h"
#include "zkw/ZKWStatusNotification.h"
#include "zkw/ZKWWebStatusRequest.h"

namespace {

using menubartest::FakeDropDown;
using menubartest::advance;

// The drop-down window faked; each test makes the companion in the state it sets first.
class StatusItemControllerTest : public menubartest::CompanionTest {
protected:
    void SetUp() override {
        CompanionTest::SetUp();
        // The maker goes in before a test makes the companion, since the controller asks for its
        // window while it is being created. The same fake is returned for every request, so a test
        // can inspect through dropDown exactly what the controller uses.
        StatusItemWindowControllerInterface::setMaker([this](const std::string& nib) {
            nibNames.push_back(nib);
            return dropDown;
        });
        auto& center = base::NotificationCenter::defaultCenter();
        // Observing starts before the companion exists, so posts made during its creation are
        // recorded too. The null object sets no filter: the sign-out test records a notification
        // whose object is front.
        for (auto name : {SidelookAppStateChangedNotification, SidelookLoggedInNotification, SidelookLoggedOutNotification}) {
            tokens.push_back(center.addObserver(name, nullptr, [this](const base::Notification& n) {
                posted.push_back(n.name);
                // The object is dereferenced without a check, so a state change posted by a test
                // must carry a base::Value.
                if (n.name == SidelookAppStateChangedNotification) states.push_back(n.objectAs<base::Value>()->integerValue());
                if (n.name == SidelookLoggedOutNotification) loggedOut.push_back(n);
            }));
        }
    }
    void TearDown() override {
        // The observers capture this and write into the fixture's vectors, so their tokens go
        // first. The base teardown then cleans up the companion without its posts being recorded.
        tokens.clear();
        ui::Screen::setFrames(screens);
        CompanionTest::TearDown();
    }

    // Sends a message along the same notification path as a web page's status, so tests drive the
    // companion without calling its handlers by name.
    static void status(const std::string& message) {
        base::NotificationCenter::defaultCenter().post(kZKWStatusNotification, std::make_shared<ZKWWebStatusRequest>(message));
    }
    static std::int64_t stored(std::string_view key) { return base::UserDefaults::standard().integerForKey(key); }
    // Totals run from SetUp to the end of the test, because posted is not cleared in between. An
    // expectation of 1 therefore also rules out an earlier post.
    std::size_t countOf(std::string_view name) const { return std::count(posted.begin(), posted.end(), name); }
    std::size_t eventCount(const std::string& name) const {
        // The names are kept in a local so that begin and end belong to the same container.
        auto names = tracker->names();
        return std::count(names.begin(), names.end(), name);
    }
    // Plants a label that the companion did not set. If it reads as empty afterwards, the
    // companion cleared the Dock tile; if the planted text is still there, the tile was left
    // alone.
    static void setDockBadge(std::string label) { ui::Application::shared().dockTile().setBadgeLabel(std::move(label)); }

    std::shared_ptr<FakeDropDown> dropDown = std::make_shared<FakeDropDown>();
    std::vector<std::string> nibNames;
    std::vector<std::string> posted;
    std::vector<std::int64_t> states;
    std::vector<base::Notification> loggedOut;
    std::vector<base::ObserverToken> tokens;
    const std::vector<ui::Rect> screens = ui::Screen::frames();  // restored: one test adds a screen
};

// Checks the links made at creation in both directions: item to view and view to item, controller
// to window and window back to controller. The fake keeps only a weak pointer to the controller,
// so that link does not keep it alive.
TEST_F(StatusItemControllerTest, CreationSharesTheControllerAndBuildsItsParts) {
    makeCompanion(1);
    EXPECT_EQ(StatusItemController::sharedMenuBarController(), companion);
    EXPECT_EQ(StatusItemControllerInterface::sharedMenuBarController(), companion);
    EXPECT_EQ(nibNames, (std::vector<std::string>{"StatusItemWindow"}));
    EXPECT_EQ(dropDown->controller.lock(), companion);
    ASSERT_TRUE(companion->notificationsController());
    ASSERT_TRUE(companion->statusItem());
    EXPECT_EQ(companion->statusItem()->view(), companion->statusItemView());
    EXPECT_EQ(companion->statusItemView()->statusItem(), companion->statusItem());
    EXPECT_TRUE(companion->statusItem()->highlightMode());
    EXPECT_EQ(companion->statusItem()->length(), ui::kVariableStatusItemLength);
    EXPECT_EQ(companion->statusItemView()->frame().height, ui::StatusBar::system().thickness());
    EXPECT_TRUE(companion->isShowingStatusItem());

    companion->cleanup();
    // cleanup gives up the shared pointer while the test's own still holds the object. The status
    // bar is checked after that one is released as well.
    EXPECT_FALSE(StatusItemController::sharedMenuBarController());
    companion.reset();
    EXPECT_TRUE(ui::StatusBar::system().items().empty());
}

// Two conditions must hold for an item to exist: a state other than 0 and the menu icon setting
// switched on. State 0 takes away the view together with the item, and with the setting off even
// state 1 shows nothing.
TEST_F(StatusItemControllerTest, StatesDecideWhetherTheItemShows) {
    makeCompanion(0);
    EXPECT_FALSE(companion->statusItem());
    companion->configureForSidelookAppState(2);
    EXPECT_TRUE(companion->statusItem());
    companion->configureForSidelookAppState(0);
    EXPECT_FALSE(companion->statusItem());
    EXPECT_FALSE(companion->statusItemView());

    ConfigurationPreferencesController::setShowMenuIcon(false);
    companion->configureForSidelookAppState(1);
    EXPECT_FALSE(companion->statusItem());
}

// The setting is never written here, so its registered default applies. It has to act like a
// stored yes, both for showing the item and for clearing the Dock label on a badge update.
TEST_F(StatusItemControllerTest, TheRegisteredMenuIconDefaultCountsAsOn) {
    makeCompanion(1);
    EXPECT_TRUE(companion->statusItem());  // showMenuIcon

    setDockBadge("5");
    companion->setNumberOfUnviewedNotifications(3);
    EXPECT_EQ(ui::Application::shared().dockTile().badgeLabel(), "");

    // Holding the old item keeps it alive, so the new one cannot be given the same address and the
    // inequality below really means a new item.
    auto old = companion->statusItem();
    companion->_debugLoseStatusItem();
    base::NotificationCenter::defaultCenter().post(kProcessTypeDidTransformNotification,
                                                   std::make_shared<base::Value>(kProcessTypeUIElement));
    ASSERT_TRUE(companion->statusItem());
    EXPECT_NE(companion->statusItem(), old);
    EXPECT_EQ(companion->statusItem()->view(), companion->statusItemView());

    // The label is planted again because the earlier badge update emptied it. This time the change
    // to a foreground process has to clear it.
    setDockBadge("5");
    base::NotificationCenter::defaultCenter().post(kProcessTypeDidTransformNotification,
                                                   std::make_shared<base::Value>(kProcessTypeForeground));
    EXPECT_EQ(ui::Application::shared().dockTile().badgeLabel(), "");
}

// The companion is not told about the change directly: writing the preference is enough to remove
// or add its item. Switching the icon on also clears a Dock label that was set while it was off.
TEST_F(StatusItemControllerTest, TheMenuIconSettingAddsAndRemovesTheItem) {
    makeCompanion(2);
    ConfigurationPreferencesController::setShowMenuIcon(false);
    EXPECT_FALSE(companion->statusItem());
    setDockBadge("5");
    ConfigurationPreferencesController::setShowMenuIcon(true);
    EXPECT_TRUE(companion->statusItem());
    EXPECT_EQ(ui::Application::shared().dockTile().badgeLabel(), "");

    // Stored as NO, the badge update leaves the Dock tile alone.
    ConfigurationPreferencesController::setShowMenuIcon(false);
    setDockBadge("5");
    companion->setNumberOfUnviewedNotifications(1);
    EXPECT_EQ(ui::Application::shared().dockTile().badgeLabel(), "5");
}

// A second page-ready must not restart the delay or add another timer, which would introduce the
// companion late or twice. The same timer object before and after shows this.
TEST_F(StatusItemControllerTest, PageReadyTwiceSchedulesOneTimer) {
    makeCompanion(0);
    status("page-ready");
    auto timer = companion->startupTimer();
    ASSERT_TRUE(timer);
    status("PAGE-READY");
    EXPECT_EQ(companion->startupTimer(), timer);
    advance(2.9);
    EXPECT_TRUE(states.empty());
    // The clock now stands at 2.9 + 0.2 = 3.1 seconds. Nothing had been posted at 2.9, so the
    // delay ends between the two readings, and a single change to state 1 follows.
    advance(0.2);
    EXPECT_EQ(states, (std::vector<std::int64_t>{1}));
    EXPECT_EQ(stored(kSidelookAppStateKey), 1);
    EXPECT_EQ(stored(kSidelookOptInStateKey), 1);
    EXPECT_TRUE(companion->statusItem());
}

TEST_F(StatusItemControllerTest, ADrawerOpenedWithinTheDelayHoldsTheIntroUntilItCloses) {
    makeCompanion(0);
    status("page-ready");
    advance(1);
    status("trowser-will-show");
    auto timer = companion->startupTimer();
    ASSERT_TRUE(timer);
    // The drawer invalidates the timer, but the controller keeps the pointer. The page-ready below
    // finds it still set and schedules nothing, so ten more seconds pass with the state still 0.
    EXPECT_FALSE(timer->isValid());
    status("page-ready");
    EXPECT_EQ(companion->startupTimer(), timer);
    advance(10);
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(stored(kSidelookAppStateKey), 0);

    status("trowser-will-hide");
    // The clock is not moved here: closing the drawer introduces the companion at once rather than
    // starting a new delay.
    EXPECT_EQ(states, (std::vector<std::int64_t>{1}));
    EXPECT_EQ(stored(kSidelookAppStateKey), 1);
}

TEST_F(StatusItemControllerTest, ADrawerClosingWithoutPageReadyIntroducesAtOnce) {
    // Opened before the companion is made, so that the controller picks up the company context at
    // creation. That context is why the introduction below is followed by a logged-in
    // notification.
    openWindow();
    makeCompanion(0);
    ASSERT_TRUE(companion->userCompanyContext());
    status("trowser-will-hide");
    EXPECT_EQ(states, (std::vector<std::int64_t>{1}));
    EXPECT_EQ(stored(kSidelookOptInStateKey), 1);
    EXPECT_EQ(countOf(SidelookLoggedInNotification), 1u);
    EXPECT_TRUE(companion->statusItem());

    // Introduced: status messages change nothing more.
    status("trowser-will-hide");
    status("page-ready");
    EXPECT_EQ(states.size(), 1u);
    EXPECT_FALSE(companion->startupTimer());
}

// State 1 turns into 2 on the first press, which also logs the first use. The opt-in key stays 0
// because the test seeds state 1 in the defaults instead of going through the introduction that
// writes the key.
TEST_F(StatusItemControllerTest, TheFirstPressMarksTheCompanionUsed) {
    makeCompanion(1);
    companion->statusItemPressed(nullptr);
    EXPECT_EQ(states, (std::vector<std::int64_t>{2}));
    EXPECT_EQ(eventCount("Sidelook/StatusIconClicked"), 1u);
    EXPECT_EQ(eventCount("Sidelook/FirstUse"), 1u);
    EXPECT_EQ(stored(kSidelookAppStateKey), 2);
    EXPECT_EQ(stored(kSidelookOptInStateKey), 0);
    EXPECT_TRUE(dropDown->showing);

    // In state 2: no first use; a press on the showing window only hides it, without a click event.
    companion->statusItemPressed(nullptr);
    EXPECT_FALSE(dropDown->showing);
    EXPECT_EQ(eventCount("Sidelook/StatusIconClicked"), 1u);
    companion->statusItemPressed(nullptr);
    EXPECT_EQ(eventCount("Sidelook/StatusIconClicked"), 2u);
    EXPECT_EQ(eventCount("Sidelook/FirstUse"), 1u);
    // Of three presses the first and third opened the window, giving two click events, while the
    // change to state 2 was posted once.
    EXPECT_EQ(states.size(), 1u);
}

TEST_F(StatusItemControllerTest, AnItemWhoseViewLostItsSizeIsRebuilt) {
    makeCompanion(2);
    struct Case {
        ui::Size size;
        bool rebuilt;
    };
    const double bar = ui::StatusBar::system().thickness();
    // One odd side is not enough for a rebuild: 40 wide at full bar height keeps the item, and so
    // does 26 by 10. With 40 by 10 both sides are off, and a new item is made.
    for (const Case& c : {Case{{40, bar}, false}, Case{{26, 10}, false}, Case{{40, 10}, true}}) {
        auto item = companion->statusItem();
        companion->statusItemView()->setFrameSize(c.size);
        // Frame and bounds get the same size, so the case holds whichever of the two the
        // controller measures.
        companion->statusItemView()->setBounds({0, 0, c.size.width, c.size.height});
        companion->ensureStatusItemIsShowing();
        ASSERT_TRUE(companion->statusItem());
        EXPECT_EQ(companion->statusItem() != item, c.rebuilt) << c.size.width << " x " << c.size.height;
    }
    // An item without a view is rebuilt on the next press.
    companion->_debugLoseStatusItem();
    auto lost = companion->statusItem();
    companion->statusItemPressed(nullptr);
    EXPECT_NE(companion->statusItem(), lost);
    EXPECT_TRUE(companion->statusItem()->view());
}

TEST_F(StatusItemControllerTest, TheWindowOpensUnderTheItemKeptInsideTheRightEdge) {
    // The second screen starts where the first one ends. A limit taken from both together would be
    // 2440, so the result below shows that the edge of the first screen, 1440, is the one used.
    ui::Screen::setFrames({{0, 0, 1440, 900}, {1440, 0, 1000, 900}});
    makeCompanion(2);
    const ui::Rect item = companion->statusItem()->frame();
    ASSERT_EQ(item.y, 900 - ui::StatusBar::system().thickness());

    // Wider than the room to the right of the item: the right edge meets the first screen's.
    ui::Point origin = companion->calculateMainWindowOrigin();
    EXPECT_EQ(origin.x, 1440 - 300);
    // Coordinates grow upwards, so the origin is the window's lower left corner. Subtracting its
    // height of 400 puts its top edge at the item's bottom.
    EXPECT_EQ(origin.y, item.y - 400);

    // Room enough: centred under the item; nothing keeps the left edge on the screen.
    companion->statusItem()->setFrame({100, item.y, 20, item.height});
    origin = companion->calculateMainWindowOrigin();
    // The item's centre is 100 + 20 / 2 = 110 and half the window is 150, so the origin is -40, to
    // the left of the screen.
    EXPECT_EQ(origin.x, 110 - 150);

    // The item's window moves: a showing window follows it.
    companion->statusItemPressed(nullptr);
    companion->statusItem()->setFrame({500, item.y, 20, item.height});
    // The new centre is 510, so the window moves to 360 without another press.
    EXPECT_EQ(dropDown->window()->frame().x, 510 - 150);
}

TEST_F(StatusItemControllerTest, HydrationSignsInOnlyInMenuBarOnlyMode) {
    makeCompanion(1);
    // Opened after the companion is made, so the companion starts without a context and the
    // hydration post is its one chance to get one. The Regular policy ignores that post, while
    // Accessory takes the context and announces it once.
    openWindow();
    ASSERT_FALSE(companion->userCompanyContext());
    auto context = front->userCompanyContext();
    ASSERT_TRUE(context);
    // As the hydration handler posts it: the context, untyped.
    auto post = [&] {
        base::NotificationCenter::defaultCenter().post(kZKW_HYDRATION_SUCCESSFUL, std::static_pointer_cast<void>(context));
    };

    ui::Application::shared().setActivationPolicy(ui::ActivationPolicy::Regular);
    post();
    EXPECT_FALSE(companion->userCompanyContext());
    EXPECT_EQ(countOf(SidelookLoggedInNotification), 0u);

    ui::Application::shared().setActivationPolicy(ui::ActivationPolicy::Accessory);
    post();
    EXPECT_EQ(companion->userCompanyContext(), context);
    EXPECT_EQ(countOf(SidelookLoggedInNotification), 1u);
}

TEST_F(StatusItemControllerTest, SignInAndCompanyOpenTakeTheContext) {
    openWindow();
    makeCompanion(0);
    EXPECT_EQ(companion->userCompanyContext(), front->userCompanyContext());
    EXPECT_TRUE(companion->isLoggedIn());
    // State 0: the context is taken, but nothing is announced.
    companion->companyWillSwitch({});
    base::NotificationCenter::defaultCenter().post(kCompanyOpenedNotification, front);
    EXPECT_EQ(companion->userCompanyContext(), front->userCompanyContext());
    EXPECT_EQ(countOf(SidelookLoggedInNotification), 0u);

    // The state goes into the defaults alone, without a state notification. The next company
    // opening already announces the sign-in, so the stored value is what counts at that moment.
    base::UserDefaults::standard().setInteger(1, kSidelookAppStateKey);
    base::NotificationCenter::defaultCenter().post(kCompanyOpenedNotification, front);
    EXPECT_EQ(countOf(SidelookLoggedInNotification), 1u);

    front->setLoggedIn(false);
    // No notification is sent for this: the companion's answer follows the login state of front
    // directly.
    EXPECT_FALSE(companion->isLoggedIn());
}

TEST_F(StatusItemControllerTest, SignOutAndReloginClearTheContextAlike) {
    openWindow();
    makeCompanion(2);
    for (auto name : {kZKPN_LOGOUT_SUCCESSFUL, kReloginStateEnteredNotification}) {
        // Both notifications run through the same steps, so context, count and Dock label are put
        // back at the start of each round, the previous round having cleared them.
        companion->setUserCompanyContext(front->userCompanyContext());
        companion->setNumberOfUnviewedNotifications(4);
        ASSERT_EQ(companion->statusItemView()->badgeCount(), 4u);
        setDockBadge("4");
        loggedOut.clear();
        base::Dictionary info;
        info.set("reason", base::Value(std::string(name)));
        // The object and the user info must arrive unchanged in the logged-out notification, so
        // that its observers still learn who signed out and why.
        base::NotificationCenter::defaultCenter().post(name, front, info);
        EXPECT_FALSE(companion->userCompanyContext()) << name;
        ASSERT_EQ(loggedOut.size(), 1u) << name;
        EXPECT_EQ(loggedOut[0].object, std::static_pointer_cast<void>(front)) << name;
        EXPECT_EQ(loggedOut[0].userInfo.get("reason").stringValue(), name);
        EXPECT_EQ(companion->statusItemView()->badgeCount(), 0u) << name;
        EXPECT_EQ(ui::Application::shared().dockTile().badgeLabel(), "") << name;
    }

    // A company switch clears the same, without a logged-out notification.
    companion->setUserCompanyContext(front->userCompanyContext());
    companion->setNumberOfUnviewedNotifications(4);
    loggedOut.clear();
    base::NotificationCenter::defaultCenter().post(ZKPN_COMPANY_WILL_SWITCH);
    EXPECT_FALSE(companion->userCompanyContext());
    EXPECT_EQ(companion->statusItemView()->badgeCount(), 0u);
    EXPECT_TRUE(loggedOut.empty());

    // The company controller's sign-out.
    companion->setUserCompanyContext(front->userCompanyContext());
    companion->didLogOut();
    EXPECT_FALSE(companion->userCompanyContext());
}

TEST_F(StatusItemControllerTest, AnUnknownStateIsLoggedAndStillStored) {
    makeCompanion(1);
    zktest::LogCapture log;
    base::NotificationCenter::defaultCenter().post(SidelookAppStateChangedNotification, std::make_shared<base::Value>(std::int64_t{7}));
    EXPECT_NE(log.text().find("unknown state: 7"), std::string::npos);
    // An unknown state is reported but not rejected: 7 is written to the defaults, and the item
    // that state 1 had put up stays.
    EXPECT_EQ(stored(kSidelookAppStateKey), 7);
    EXPECT_TRUE(companion->statusItem());

    // Not a number: ignored.
    base::NotificationCenter::defaultCenter().post(SidelookAppStateChangedNotification, std::make_shared<base::Value>(std::string("2")));
    EXPECT_EQ(stored(kSidelookAppStateKey), 7);
}

TEST_F(StatusItemControllerTest, TheBadgeIsCappedAndTheToolTipTellsTheFeedsCount) {
    makeCompanion(2);
    companion->notificationsController()->setUnviewedNotificationsCount(1234);
    companion->setNumberOfUnviewedNotifications(1234);
    EXPECT_EQ(companion->statusItemView()->badgeCount(), 999u);
    // The tool tip takes its number from the notifications controller, so it tells 1234 while the
    // badge stops at 999. The second line's time comes from the faked window.
    EXPECT_EQ(companion->statusItemView()->toolTip(), "New Notifications: 1234\nLast Update: Just now");
    companion->setNumberOfUnviewedNotifications(0);
    EXPECT_EQ(companion->statusItemView()->badgeCount(), 0u);
}

TEST_F(StatusItemControllerTest, TheViewsPressesReachTheWindow) {
    makeCompanion(2);
    auto view = companion->statusItemView();
    EXPECT_EQ(view->accessibilityTitle(), "Sidelook Status Item");
    EXPECT_EQ(view->accessibilityAttributeValue(StatusItemView::kAccessibilityTitleAttribute).stringValue(),
              "Sidelook Status Item");
    EXPECT_TRUE(view->accessibilityPerformPress());
    EXPECT_TRUE(dropDown->showing);
    EXPECT_TRUE(view->accessibilityPerformPress());
    EXPECT_FALSE(dropDown->showing);

    // A click shows the window highlighted; the window's show switches the highlight off.
    ui::User::shared().click(view);
    EXPECT_TRUE(dropDown->showing);
    EXPECT_TRUE(view->isHighlighted());
    EXPECT_EQ(view->iconState(), StatusItemView::kStateHighlighted);
    // The fake does not post this notification when it is shown, so the test posts it to bring
    // about the change of highlight.
    base::NotificationCenter::defaultCenter().post(SidelookWindowStateChangedNotification, std::make_shared<base::Value>(true));
    EXPECT_FALSE(view->isHighlighted());

    // A cancelled press hides it.
    companion->statusItemCancelledPress(view);
    EXPECT_FALSE(dropDown->showing);
    // One hide came from the second accessibility press, which toggled the showing window, and one
    // from the cancelled press.
    EXPECT_EQ(dropDown->hides, 2);
}

TEST_F(StatusItemControllerTest, OfflineShowsTheServerUnavailableIcon) {
    makeCompanion(2);
    auto view = companion->statusItemView();
    base::NotificationCenter::defaultCenter().post(ZKPN_APP_IS_OFFLINE);
    EXPECT_TRUE(view->serverIsUnavailable());
    EXPECT_EQ(view->iconState(), StatusItemView::kStateServerUnavailable);
    view->setHighlighted(true);
    // The highlight outranks the unavailable server. It is switched off again before the app comes
    // online, so the final normal icon shows that the server flag was cleared.
    EXPECT_EQ(view->iconState(), StatusItemView::kStateHighlighted);
    view->setHighlighted(false);
    base::NotificationCenter::defaultCenter().post(ZKPN_APP_IS_ONLINE);
    EXPECT_EQ(view->iconState(), StatusItemView::kStateNormal);
}

}  // namespace
