#include "preferences/SidelookPreferencesViewController.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "login/ZKNSignOnNotifications.h"
#include "login/ZKNSingleSignOnManager.h"
#include "preferences/ConfigurationPreferencesController.h"
#include "preferences/PreferencesWindowController.h"
#include "support/TestHome.h"
#include "ui/Button.h"
#include "ui/TabView.h"
#include "ui/TextField.h"
#include "zkcloud_mac/preferences/PreferencesTestSupport.h"

namespace {

using Pane = SidelookPreferencesViewController;
using Settings = ConfigurationPreferencesController;

// The pane of a signed-in front company, with the defaults the application delegate registers and the
// launcher program installed, so that the login item is a real autostart entry.
class SidelookPreferencesViewControllerTest : public preftest::PreferencesTest {
protected:
    void SetUp() override {
        PreferencesTest::SetUp();
        base::UserDefaults::standard().registerDefaults(base::Dictionary{{"ShowSidelookInMenuBar", base::Value(true)},
                                                                         {"SidelookRunInBackground", base::Value(false)},
                                                                         {"openSidelookOnOSXLogin", base::Value(false)},
                                                                         {"staySignedIn", base::Value(true)},
                                                                         {"SidelookOptInState", base::Value(std::int64_t{0})}});
        Settings::setLauncherPath(zktest::testHome() + "/bin/ZKW Launcher");
        const std::string path = Settings::launcherPath();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << "#!/bin/sh\n";
        ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
        company->setLoggedIn(true);
    }
    void TearDown() override {
        pane.reset();
        Settings::setSharedPreferencesController(nullptr);
        Settings::setLauncherPath(std::nullopt);
        PreferencesTest::TearDown();
    }
    std::shared_ptr<Pane> loadedPane() {
        pane = Pane::make();
        (void)pane->view();
        return pane;
    }
    static bool flag(std::string_view key) { return base::UserDefaults::standard().boolForKey(key); }
    static void set(std::string_view key, bool value) { base::UserDefaults::standard().setBool(value, key); }
    // Everything on: status item, keep running, start at login, with the login item registered.
    void turnEverythingOn() {
        pane->keepSidelookRunningCheckBox()->performClick();
        pane->startSidelookOnOSXLoginCheckBox()->performClick();
        ASSERT_TRUE(flag(Pane::kOpenSidelookOnOSXLoginKey));
        ASSERT_TRUE(Settings::opensOnOSXLogin());
    }

    std::shared_ptr<Pane> pane;
};

TEST_F(SidelookPreferencesViewControllerTest, ChecksBoxesFollowTheirDefaultsWithTheirTitles) {
    loadedPane();
    EXPECT_EQ(pane->showSidelookInMenuBarCheckBox()->title(), "Show Sidelook in the menu bar");
    EXPECT_EQ(pane->keepSidelookRunningCheckBox()->title(), "Keep Sidelook running in the background");
    EXPECT_EQ(pane->startSidelookOnOSXLoginCheckBox()->title(), "Start Sidelook when I log in to my computer");
    EXPECT_EQ(pane->infoTextField()->stringValue(),
              "To edit these preferences, sign out and check Stay Signed In on the login screen.");
    EXPECT_EQ(pane->showSidelookInMenuBarCheckBox()->state(), ui::ControlState::On);
    EXPECT_EQ(pane->keepSidelookRunningCheckBox()->state(), ui::ControlState::Off);
    EXPECT_TRUE(pane->infoTextField()->isHidden());
    EXPECT_TRUE(pane->keepSidelookRunningCheckBox()->isEnabled());
    // A default written elsewhere shows in its box.
    set(Pane::kSidelookRunInBackgroundKey, true);
    EXPECT_EQ(pane->keepSidelookRunningCheckBox()->state(), ui::ControlState::On);
}

TEST_F(SidelookPreferencesViewControllerTest, TurningTheStatusItemOffClearsBothAndRemovesTheLoginItem) {
    loadedPane();
    turnEverythingOn();
    pane->showSidelookInMenuBarCheckBox()->performClick();
    EXPECT_FALSE(flag(Settings::kShowSidelookInMenuBarKey));
    EXPECT_FALSE(flag(Pane::kSidelookRunInBackgroundKey));
    EXPECT_FALSE(flag(Pane::kOpenSidelookOnOSXLoginKey));
    EXPECT_FALSE(Settings::opensOnOSXLogin());
    EXPECT_EQ(pane->keepSidelookRunningCheckBox()->state(), ui::ControlState::Off);
    EXPECT_EQ(pane->startSidelookOnOSXLoginCheckBox()->state(), ui::ControlState::Off);
    EXPECT_TRUE(pane->infoTextField()->isHidden());
    ASSERT_FALSE(tracker->events.empty());
    const auto& last = tracker->events.back();
    EXPECT_EQ(last.category + "/" + last.action, "Preferences/SidelookShowInMenuBar");
    EXPECT_EQ(*last.segments, (base::Dictionary{{"UserProp", base::Value("disabled")},
                                                 {"BPProp", base::Value("SidelookShowInMenuBar")},
                                                 {"feature", base::Value("preferences")}}));
}

TEST_F(SidelookPreferencesViewControllerTest, KeepRunningOffAlsoTurnsStartAtLoginOff) {
    loadedPane();
    turnEverythingOn();
    tracker->events.clear();
    pane->keepSidelookRunningCheckBox()->performClick();
    EXPECT_FALSE(flag(Pane::kSidelookRunInBackgroundKey));
    EXPECT_FALSE(flag(Pane::kOpenSidelookOnOSXLoginKey));
    EXPECT_FALSE(Settings::opensOnOSXLogin());
    EXPECT_TRUE(flag(Settings::kShowSidelookInMenuBarKey));
    ASSERT_EQ(tracker->names(), (std::vector<std::string>{"Preferences/SidelookKeepRunning"}));
    EXPECT_EQ(tracker->events[0].segments->get("UserProp"), base::Value("disabled"));
}

TEST_F(SidelookPreferencesViewControllerTest, StaySignedInOffShowsTheInfoAndForcesBothOff) {
    loadedPane();
    turnEverythingOn();
    set(kStaySignedInKey, false);  // observed: the pane follows at once
    EXPECT_FALSE(pane->infoTextField()->isHidden());
    EXPECT_FALSE(flag(Pane::kSidelookRunInBackgroundKey));
    EXPECT_FALSE(flag(Pane::kOpenSidelookOnOSXLoginKey));
    EXPECT_FALSE(Settings::opensOnOSXLogin());
    // Without the status item the info stays hidden.
    set(Settings::kShowSidelookInMenuBarKey, false);
    pane->updateUI();
    EXPECT_TRUE(pane->infoTextField()->isHidden());
}

TEST_F(SidelookPreferencesViewControllerTest, SigningOutDisablesTheDependentBoxesAndSigningInEnablesThem) {
    loadedPane();
    company->setLoggedIn(false);
    base::NotificationCenter::defaultCenter().post(kZKPN_LOGOUT_SUCCESSFUL);
    EXPECT_FALSE(pane->keepSidelookRunningCheckBox()->isEnabled());
    EXPECT_FALSE(pane->startSidelookOnOSXLoginCheckBox()->isEnabled());
    EXPECT_TRUE(pane->showSidelookInMenuBarCheckBox()->isEnabled());
    company->setLoggedIn(true);
    base::NotificationCenter::defaultCenter().post(kZKPN_LOGIN_SUCCESSFUL);
    EXPECT_TRUE(pane->keepSidelookRunningCheckBox()->isEnabled());
    EXPECT_TRUE(pane->startSidelookOnOSXLoginCheckBox()->isEnabled());
}

TEST_F(SidelookPreferencesViewControllerTest, KeepRunningOnSetsTheOptInStateToFive) {
    for (std::int64_t before : {std::int64_t{0}, std::int64_t{3}, std::int64_t{7}}) {
        base::UserDefaults::standard().setInteger(before, Pane::kSidelookOptInStateKey);
        set(Pane::kSidelookRunInBackgroundKey, false);
        loadedPane();
        pane->keepSidelookRunningCheckBox()->performClick();
        EXPECT_EQ(base::UserDefaults::standard().integerForKey(Pane::kSidelookOptInStateKey), 5) << before;
        EXPECT_TRUE(flag(Pane::kSidelookRunInBackgroundKey));
        EXPECT_FALSE(Settings::opensOnOSXLogin());  // start-at-login is still off
        EXPECT_EQ(tracker->events.back().segments->get("UserProp"), base::Value("enabled"));
    }
}

TEST_F(SidelookPreferencesViewControllerTest, ThePreferencesWindowShowsThePaneInItsSidelookTab) {
    auto window = PreferencesWindowController::make();
    window->openPreferencesWindow();
    auto sidelook = window->sidelookPreferencesViewController();
    ASSERT_TRUE(sidelook);
    EXPECT_EQ(window->sidelookTab()->view(), sidelook->view());
    set(Pane::kSidelookRunInBackgroundKey, true);
    set(Pane::kOpenSidelookOnOSXLoginKey, true);  // written behind the pane: made consistent when it shows
    window->tabView()->selectTabViewItem(window->sidelookTab());
    EXPECT_TRUE(Settings::opensOnOSXLogin());
    // Opened again on that tab: the same.
    window->close();
    set(Pane::kSidelookRunInBackgroundKey, false);
    EXPECT_TRUE(Settings::opensOnOSXLogin());
    window->openPreferencesWindow();
    EXPECT_FALSE(Settings::opensOnOSXLogin());
    EXPECT_FALSE(flag(Pane::kOpenSidelookOnOSXLoginKey));
    window->close();
}

}  // namespace
