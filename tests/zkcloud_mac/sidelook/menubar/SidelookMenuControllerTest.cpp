/*
 * Drives the Go To and settings menus of the real drop-down window the way a user would, choosing
 * items by title and then looking at the commands, tracker events and application state that
 * result. Each test calls makeCompanion before it touches a menu, because the controller and both
 * menus are reached through it. Tests of the signed-in state call openWindow first. Delays are
 * stepped with advance, so the checks on both sides of a fade do not wait in real time.
 */
#include "sidelook/menubar/SidelookMenuController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "sidelook/menubar/CompanyPopupMenuController.h"
#include "sidelook/menubar/SidelookPreferencesMenuController.h"
#include "sidelook/menubar/StatusItemController.h"
#include "sidelook/window/StatusItemWindowController.h"
#include "support/RunLoopPump.h"
#include "support/TestBundle.h"
#include "ui/Application.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/StatusBar.h"
#include "ui/User.h"
#include "uiNavigation/OpenZKWWindowNavigationCommand.h"
#include "uiNavigation/SignOutNavigationCommand.h"
#include "zkcloud_mac/sidelook/menubar/menubarTestSupport.h"
#include "zkcloud_mac/uiNavigation/AppDelegateTestSupport.h"

namespace {

using menubartest::advance;

// The companion (state 2, status item shown) with its real window and menus.
class SidelookMenuControllerTest : public menubartest::CompanionTest {
protected:
    // The real window has to be installed before makeCompanion runs, since the cast there expects
    // a StatusItemWindowController. The handler collects refused user actions, which lets a test
    // count them.
    void SetUp() override {
        CompanionTest::SetUp();
        menubartest::installRealDropDown();
        ui::User::shared().setUnexpectedHandler([this](const std::string& what) { unexpected.push_back(what); });
    }
    void TearDown() override {
        // Drops the test's own hold on the window controller before the base fixture takes the
        // companion down.
        controller.reset();
        CompanionTest::TearDown();
    }
    // Hides the base method of the same name and fixes its argument at 2. A failed ASSERT returns
    // only from this helper, leaving controller null.
    void makeCompanion() {
        CompanionTest::makeCompanion(2);
        controller = std::dynamic_pointer_cast<StatusItemWindowController>(companion->statusItemWindowController());
        ASSERT_TRUE(controller);
    }
    std::shared_ptr<ui::Menu> goTo() const { return controller->companyPopupMenuController()->menu(); }
    std::shared_ptr<ui::Menu> settings() const { return controller->preferencesPopupMenuController()->menu(); }
    // Skips separators only, so disabled and hidden items still appear in the list.
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (const auto& item : goTo()->items())
            if (!item->isSeparatorItem()) out.push_back(item->title());
        return out;
    }

    std::shared_ptr<StatusItemWindowController> controller;
    std::vector<std::string> unexpected;
};

// The order matters: the smart link test pairs entry i with itemSpecs()[i], and the terminology
// test replaces entry 6, Expense Transactions. A new menu item needs its title at the matching
// place.
const std::vector<std::string> kDefaultTitles = {
    "Home", "Customers", "Vendors", "Employees", "Banking Transactions", "Sales Transactions",
    "Expense Transactions", "Registers", "Print Checks", "Reports", "Taxes", "App Center"};

TEST_F(SidelookMenuControllerTest, SignedOutOffersOnlySignInAndTheApplication) {
    makeCompanion();
    EXPECT_EQ(controller->companyPopupMenuController()->nibName(), "CompanyPopupMenu");
    EXPECT_EQ(controller->preferencesPopupMenuController()->statusItemWindowController(), controller);
    EXPECT_EQ(titles(), kDefaultTitles);
    for (const auto& item : goTo()->items())
        if (!item->isSeparatorItem()) {
            EXPECT_FALSE(item->isEnabled()) << item->title();
        }
    EXPECT_FALSE(ui::User::shared().chooseMenuItem({"Home"}, goTo()));

    auto prefs = controller->preferencesPopupMenuController();
    EXPECT_EQ(prefs->signInSignOutMenuItem()->title(), "Sign In");
    EXPECT_FALSE(ui::User::shared().chooseMenuItem({"Accounts and Settings"}, settings()));
    // One report for each refused choice: Home, then Accounts and Settings.
    EXPECT_EQ(unexpected.size(), 2u);
    EXPECT_FALSE(prefs->companySettingsMenuItem()->isEnabled());
    EXPECT_TRUE(prefs->applicationSettingsMenuItem()->isEnabled());
    EXPECT_EQ(prefs->applicationSettingsMenuItem()->title(), "Application Settings");

    // Signing in from the menu brings the company forward.
    tracker->events.clear();
    EXPECT_TRUE(ui::User::shared().chooseMenuItem({"Sign In"}, settings()));
    EXPECT_EQ(tracker->names(), (std::vector<std::string>{"Sidelook/SignInClicked"}));
}

TEST_F(SidelookMenuControllerTest, SignedInEveryItemOpensItsSmartLink) {
    openWindow();
    makeCompanion();
    // Rebuilt by hand so that the menu reflects the signed-in window before its items are chosen.
    controller->companyPopupMenuController()->rebuildMenus();
    const auto& specs = CompanyPopupMenuController::itemSpecs();
    ASSERT_EQ(specs.size(), 12u);
    for (std::size_t i = 0; i < specs.size(); ++i) {
        ASSERT_TRUE(ui::User::shared().chooseMenuItem({kDefaultTitles[i]}, goTo()));
        auto command = lastStarted<OpenZKWWindowNavigationCommand>();
        ASSERT_TRUE(command) << kDefaultTitles[i];
        // The link also proves that a new command was started: one left over from the item before
        // would carry the link of entry i - 1.
        EXPECT_EQ(command->zkwSmartLink(), std::optional<std::string>(std::string(specs[i].smartLink)));
    }
    EXPECT_TRUE(unexpected.empty());

    controller->preferencesPopupMenuController()->rebuildMenus();
    EXPECT_EQ(controller->preferencesPopupMenuController()->signInSignOutMenuItem()->title(), "Sign Out");
    ASSERT_TRUE(ui::User::shared().chooseMenuItem({"Accounts and Settings"}, settings()));
    auto command = lastStarted<OpenZKWWindowNavigationCommand>();
    ASSERT_TRUE(command);
    EXPECT_EQ(command->zkwSmartLink(), std::optional<std::string>("homepage"));
    // The settings page takes two parts, the homepage smart link and a deep link on top of it,
    // unlike the Go To items, which are checked by smart link alone.
    EXPECT_EQ(command->zkwDeepLink(), std::optional<std::string>("settings"));
}

TEST_F(SidelookMenuControllerTest, TerminologyRetitlesAndACountryChangeRestores) {
    makeCompanion();
    auto& center = base::NotificationCenter::defaultCenter();
    center.post(kZKW_TOKEN_DATA_DID_UPDATE);  // no labels: nothing changes
    EXPECT_EQ(titles(), kDefaultTitles);
    center.post(kZKW_TOKEN_DATA_DID_UPDATE,
                std::make_shared<base::Value>(base::Dictionary{{"Expenses", base::Value("Costs")}, {"Vendors", base::Value("Suppliers")}}));
    auto expected = kDefaultTitles;
    // The Expenses label replaces the whole title Expense Transactions, while the Vendors label
    // leaves its item as it was. The country change then brings back the default titles.
    expected[6] = "Costs";
    EXPECT_EQ(titles(), expected);
    center.post(ZKP_COMPANY_COUNTRY_CHANGED);
    EXPECT_EQ(titles(), kDefaultTitles);
}

TEST_F(SidelookMenuControllerTest, AppCenterIsHiddenInTheAppStoreChannel) {
    struct Case {
        const char* channel;
        bool hidden;
    };
    for (const auto& c : {Case{"AppStore", true}, Case{"Retail", false}}) {
        // The bundle must be in place before the companion is made, and it lasts until the end of
        // the pass. The cleanup below ends this companion before the next channel builds its own.
        zktest::TestBundle bundle({{"Channel", base::Value(c.channel)}});
        makeCompanion();
        EXPECT_EQ(controller->companyPopupMenuController()->appsMenuItem()->isHidden(), c.hidden) << c.channel;
        companion->cleanup();
    }
}

TEST_F(SidelookMenuControllerTest, QuitRemovesTheStatusItemInADockApplicationAndTerminatesInTheMenuBar) {
    makeCompanion();
    ASSERT_TRUE(companion->statusItem());
    controller->showWindowUsingFrameOrigin({0, 0}, false);
    ASSERT_TRUE(ui::User::shared().chooseMenuItem({"Quit Sidelook"}, settings()));
    // The window counts as closed at once, but the status item stays for the fade: still there
    // after 0.15 seconds, gone after 0.17.
    EXPECT_FALSE(controller->isWindowShowing());
    advance(0.15);
    EXPECT_TRUE(companion->statusItem()) << "the window fades out first";
    advance(0.02);
    EXPECT_FALSE(companion->statusItem());
    EXPECT_FALSE(ui::Application::shared().isTerminated());

    // The same menu item now ends the application, and no time has to be advanced for it.
    ui::Application::shared().setActivationPolicy(ui::ActivationPolicy::Accessory);
    ASSERT_TRUE(ui::User::shared().chooseMenuItem({"Quit Sidelook"}, settings()));
    EXPECT_TRUE(ui::Application::shared().isTerminated());
}

TEST_F(SidelookMenuControllerTest, SignOutAndPreferencesWaitForTheFade) {
    openWindow();
    makeCompanion();
    controller->preferencesPopupMenuController()->rebuildMenus();
    tracker->events.clear();
    ASSERT_TRUE(ui::User::shared().chooseMenuItem({"Sign Out"}, settings()));
    EXPECT_EQ(tracker->names(), (std::vector<std::string>{"Sidelook/SignOutClicked"}));
    // The click is tracked at once, but the command is held back until the fade is over, so it
    // must not exist yet.
    EXPECT_FALSE(lastStarted<SignOutNavigationCommand>());
    advance(0.16);
    EXPECT_TRUE(lastStarted<SignOutNavigationCommand>());

    ASSERT_TRUE(ui::User::shared().chooseMenuItem({"Application Settings"}, settings()));
    // The application comes forward immediately, whereas the preferences open half a second after
    // the click: nothing at 0.49, the general pane at 0.50.
    EXPECT_TRUE(ui::Application::shared().lastActivationIgnoredOtherApps());
    advance(0.49);
    EXPECT_TRUE(preferences->opened.empty());
    advance(0.01);
    EXPECT_EQ(preferences->opened, (std::vector<std::string>{"general"}));
}

}  // namespace
