/*
 * Follows a quit through the application delegate into the opt-in alert and checks whether the
 * alert holds it up, what the alert shows and what each answer does. The delegate reaches the
 * alert through the handleOptInFlow service set in SetUp. An answer is stored as the opt-in state,
 * tracked, and followed by a second run of the quit, which then ends the application or leaves it
 * in the menu bar. State lives in shared objects (user defaults, the alert instance, the
 * application), so cases set their values first and clean the alert up afterwards.
 */
#include "sidelook/menubar/SidelookOptInAlertWindowController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/UserDefaults.h"
#include "sidelook/activity/FeedItem.h"
#include "sidelook/activity/ZKNNotificationsController.h"
#include "sidelook/menubar/StatusItemController.h"
#include "support/RunLoopPump.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/TextField.h"
#include "ui/User.h"
#include "ui/Window.h"
#include "zkcloud_mac/sidelook/menubar/menubarTestSupport.h"
#include "zkcloud_mac/uiNavigation/AppDelegateTestSupport.h"

namespace {

using Alert = SidelookOptInAlertWindowController;

// Opt-in state 1 shows the first message and text, state 3 the second pair.
const std::string kFirstMessage = "Keep Sidelook running?";
const std::string kFirstText =
    "Sidelook stays in the background and lets you know when you have new bank transactions, and other tasks "
    "that help you run your business.";
const std::string kSecondMessage =
    "Now that Sidelook is helping you get tasks done, would you like to keep it running in the background?";
const std::string kSecondText = "You can always change this later in your Zelkara preferences.";

// A Dock application quitting with one signed-in company window, the real companion (its drop-down
// window faked) and the opt-in alert in the delegate's quit road.
class SidelookOptInAlertWindowControllerTest : public menubartest::CompanionTest {
protected:
    void SetUp() override {
        CompanionTest::SetUp();
        // Events, with the tracker's "terminating" switch recorded in their order.
        ON_CALL(*recorder, setAppIsTerminating(true)).WillByDefault([this](bool) {
            recorder->events.push_back({"tracker", "terminating", std::nullopt});
        });
        // The recorder takes the place of the tracker in both spots, the fixture's own member and
        // the shared interface, so all checks read one list of events.
        tracker = recorder;
        ZKNAnalyticsWebTrackerInterface::setShared(recorder);
        ZKPNavigationCommand::setStarter({});  // commands run their real road
        ZKCloudAppDelegateServices::update([](ZKCloudAppDelegateServices& services) {
            services.handleOptInFlow = [] { return Alert::sharedInstance()->handleOptInFlow(); };
        });
        // The maker has to be set before makeCompanion, so that the companion gets the fake
        // drop-down instead of a real window.
        StatusItemWindowControllerInterface::setMaker([this](const std::string&) { return dropDown; });
        openWindow();
        makeCompanion(1);
        // Two plain items give the tracked SidelookNotificationCount its value of 2.
        companion->notificationsController()->setNotificationsArray(
            {std::make_shared<FeedItem>(), std::make_shared<FeedItem>()});
        defaults().setBool(true, "staySignedIn");
    }
    void TearDown() override {
        // The alert is a shared instance, so a window left open here would still show in the next
        // test.
        Alert::cleanup();
        CompanionTest::TearDown();
    }

    static base::UserDefaults& defaults() { return base::UserDefaults::standard(); }
    static std::int64_t optInState() { return defaults().integerForKey(kSidelookOptInStateKey); }
    static bool alertShows() {
        auto alert = Alert::sharedInstance();
        // Loading is tested first, so the window is never asked for when the alert has not loaded
        // it.
        return alert->isWindowLoaded() && alert->window()->isVisible();
    }
    // Quits as the Quit menu does; answers whether the application ended.
    bool quit() {
        delegate->tarskQuitAction(nullptr);
        // Runs the work the quit left pending, so the answer below reflects the finished quit.
        zktest::pumpPending();
        return ui::Application::shared().isTerminated();
    }
    void click(const std::string& title) {
        // Buttons may be null, so each is tested before its title is read. A title that matches
        // none is recorded as a failure instead of passing silently.
        auto alert = Alert::sharedInstance();
        for (const auto& button : {alert->yesButton(), alert->noButton(), alert->showMeButton()}) {
            if (button && button->title() == title) {
                ui::User::shared().click(button);
                zktest::pumpPending();
                return;
            }
        }
        ADD_FAILURE() << "no button " << title;
    }

    std::shared_ptr<delegatetest::Tracker> recorder = std::make_shared<delegatetest::Tracker>();
    std::shared_ptr<menubartest::FakeDropDown> dropDown = std::make_shared<menubartest::FakeDropDown>();
};

// The alert shows only when all of these hold: the companion has been introduced (app state 1 or 2
// here), its menu-bar icon is on, a company is signed in, and the opt-in state is 1 or 3. Each of
// the other rows breaks one condition and the quit goes through.
TEST_F(SidelookOptInAlertWindowControllerTest, QuitAsksOnlyWhenThereIsSomethingToAsk) {
    struct Case {
        const char* name;
        std::int64_t appState;
        bool showInMenuBar;
        bool signedIn;
        std::int64_t optIn;
        const char* message;  // none: no alert, the quit goes through
        const char* text;
    };
    const std::vector<Case> cases = {
        {"first form", 1, true, true, 1, kFirstMessage.c_str(), kFirstText.c_str()},
        {"second form", 2, true, true, 3, kSecondMessage.c_str(), kSecondText.c_str()},
        {"companion not introduced", 0, true, true, 1, nullptr, nullptr},
        {"no menu-bar icon", 1, false, true, 1, nullptr, nullptr},
        {"signed out", 1, true, false, 1, nullptr, nullptr},
        {"not to be asked yet", 1, true, true, 0, nullptr, nullptr},
        {"first form declined", 1, true, true, 2, nullptr, nullptr},
        {"second form declined", 1, true, true, 4, nullptr, nullptr},
        {"keeps running", 1, true, true, 5, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        defaults().setInteger(c.appState, kSidelookAppStateKey);
        defaults().setBool(c.showInMenuBar, kShowSidelookInMenuBar);
        defaults().setInteger(c.optIn, kSidelookOptInStateKey);
        front->setLoggedIn(c.signedIn);
        // Asks the delegate for its reply without carrying it out, so the application survives and
        // all rows run in one test.
        const auto reply = delegate->applicationShouldTerminate(ui::Application::shared());
        EXPECT_EQ(reply, c.message ? ui::TerminateReply::Cancel : ui::TerminateReply::Now) << c.name;
        EXPECT_EQ(alertShows(), c.message != nullptr) << c.name;
        if (c.message) {
            auto alert = Alert::sharedInstance();
            EXPECT_EQ(alert->messageTextField()->stringValue(), c.message) << c.name;
            EXPECT_EQ(alert->informativeTextField()->stringValue(), c.text) << c.name;
            // Show Me belongs to the first form only.
            EXPECT_EQ(alert->showMeButton()->isHidden(), c.optIn == 3) << c.name;
            EXPECT_EQ(alert->yesButton()->title(), "Sure!");
            EXPECT_EQ(alert->noButton()->title(), "Not Now");
            EXPECT_EQ(alert->showMeButton()->title(), "Show Me");
            EXPECT_EQ(alert->window()->animationBehavior(), ui::WindowAnimationBehavior::AlertPanel);
            EXPECT_TRUE(alert->window()->isKeyWindow()) << c.name;
        }
        // Asking by itself leaves the state alone; only an answer moves it.
        EXPECT_EQ(optInState(), c.optIn) << c.name;
        // Unloads the alert so that the next row cannot pass or fail because of a window from this
        // one.
        Alert::cleanup();
    }
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(SidelookOptInAlertWindowControllerTest, QuitWithNothingToAskTerminates) {
    defaults().setInteger(0, kSidelookAppStateKey);
    EXPECT_TRUE(quit());
    EXPECT_FALSE(Alert::sharedInstance()->isWindowLoaded());
}

// The application is ended or kept in the menu bar by the answer, which is stored and tracked.
class OptInAnswerTest : public SidelookOptInAlertWindowControllerTest,
                        public ::testing::WithParamInterface<std::tuple<std::int64_t, const char*>> {};

// Sure! leads to state 5 from either form, while Not Now adds one: 1 becomes 2 and 3 becomes 4.
// The table above shows that none of these results asks again, which is why the repeated quit gets
// through.
TEST_P(OptInAnswerTest, TheAnswerIsStoredAndTheQuitRunsAgain) {
    const auto [before, button] = GetParam();
    // The parameter is a C string, so it is turned into a std::string to compare the text and not
    // the pointers.
    const bool sure = std::string(button) == "Sure!";
    defaults().setInteger(before, kSidelookOptInStateKey);
    ASSERT_FALSE(quit());
    ASSERT_TRUE(alertShows());
    EXPECT_EQ(optInState(), before);

    click(button);
    EXPECT_EQ(optInState(), sure ? 5 : before + 1);
    EXPECT_FALSE(alertShows());
    EXPECT_EQ(defaults().boolForKey(kKeepSidelookRunning), sure);
    auto& app = ui::Application::shared();
    // With Sure! the repeated quit keeps the application alive as an accessory with its status
    // item; with Not Now it ends.
    EXPECT_EQ(app.isTerminated(), !sure);
    if (sure) {
        EXPECT_EQ(app.activationPolicy(), ui::ActivationPolicy::Accessory);
        EXPECT_TRUE(companion->isShowingStatusItem());
    }

    // State 1 comes from makeCompanion(1) in SetUp and is independent of the opt-in state, which
    // is 1 or 3 here.
    const base::Dictionary segments{
        {"UserProp", sure ? "enabled" : "disabled"},
        {"BPProp", "SidelookKeepRunning"},
        {"feature", "popup"},
        {"buttonClicked", sure ? "YES" : "NO"},
        {"SidelookState", std::int64_t{1}},
        {"SidelookNotificationCount", std::int64_t{2}},
    };
    // Not Now first switches the tracker to terminating, which takes index 0 and moves the
    // preference event to index 1. With Sure! the event itself is at index 0.
    const std::size_t first = sure ? 0 : 1;
    ASSERT_GT(recorder->events.size(), first);
    if (!sure) {
        EXPECT_EQ(recorder->names()[0], "tracker/terminating");  // before the event
    }
    EXPECT_EQ(recorder->names()[first], "Preferences/SidelookKeepRunning");
    EXPECT_EQ(recorder->events[first].segments, segments);
}

INSTANTIATE_TEST_SUITE_P(Answers, OptInAnswerTest,
                         ::testing::Values(std::tuple{std::int64_t{1}, "Not Now"}, std::tuple{std::int64_t{3}, "Not Now"},
                                           std::tuple{std::int64_t{1}, "Sure!"}, std::tuple{std::int64_t{3}, "Sure!"}));

// Show Me is not an answer: it toggles the drop-down once, leaves the alert up and the state at 1,
// and never marks the tracker as terminating.
TEST_F(SidelookOptInAlertWindowControllerTest, ShowMeTogglesTheCompanionAndKeepsAsking) {
    defaults().setInteger(1, kSidelookOptInStateKey);
    ASSERT_FALSE(quit());
    click("Show Me");
    EXPECT_EQ(dropDown->toggles, 1);
    EXPECT_TRUE(dropDown->showing);
    EXPECT_TRUE(alertShows());
    EXPECT_EQ(optInState(), 1);
    ASSERT_FALSE(recorder->events.empty());
    EXPECT_EQ(recorder->names()[0], "Preferences/OptInAlertShowMe");
    EXPECT_EQ(recorder->events[0].segments, (base::Dictionary{{"buttonClicked", "SHOWME"}}));
    for (const auto& name : recorder->names()) {
        EXPECT_NE(name, "tracker/terminating");
    }

    // A quit while the alert is up is held up again, the alert in front.
    dropDown->window_->makeKeyAndOrderFront();
    EXPECT_FALSE(quit());
    EXPECT_TRUE(alertShows());
    // The drop-down was made key just before, so this holds only if the second quit brought the
    // alert back to the front.
    EXPECT_TRUE(Alert::sharedInstance()->window()->isKeyWindow());
}

}  // namespace
