#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Locale.h"
#include "base/NotificationCenter.h"
#include "config/ZKPAppConfig.h"
#include "net/URLCache.h"
#include "support/TestBundle.h"
#include "zkcloud_mac/uiNavigation/AppDelegateTestSupport.h"
#include "utilities/ZKNAnalyticsCommonProperties.h"
#include "utilities/ZKPUtilities.h"
#include "zkw/ZKTContext.h"

namespace {

using delegatetest::DelegateTest;

class ObserversTest : public DelegateTest {
protected:
    void SetUp() override {
        DelegateTest::SetUp();
        turnAwayObservation = base::NotificationCenter::defaultCenter().addObserver(
            "APP_TURN_AWAY_DID_CHANGE_NOTIFICATION", nullptr,
            [this](const base::Notification& n) { turnAwayPosts.push_back(n.userInfo); });
    }
    void TearDown() override {
        turnAwayObservation = {};
        base::Locale::setCurrentForTesting(std::nullopt);
        DelegateTest::TearDown();
    }
    // A configuration whose turn-away entry for the channel is `properties` (none: no entry).
    static base::Dictionary withTurnAway(std::optional<base::Dictionary> properties) {
        base::Dictionary section;
        if (properties) section.set("APP_TURN_AWAY_PROPERTIES_Retail", base::Value(*properties));
        return base::Dictionary{{"ZKCloudAppDelegate", section}};
    }
    void changeConfiguration(base::Dictionary sections) {
        installConfiguration(std::move(sections));
        base::NotificationCenter::defaultCenter().post(ZKWConfigDidChangeNotification);
    }

    zktest::TestBundle bundle{{{"Channel", "Retail"}}};
    std::vector<base::Dictionary> turnAwayPosts;
    base::ObserverToken turnAwayObservation;
};

// ---- Configuration and turn-away ------------------------------------------------------------------

TEST_F(ObserversTest, NoTurnAwayEntryChangesNothing) {
    delegate->registerForNotifications();
    changeConfiguration(withTurnAway(std::nullopt));
    EXPECT_TRUE(tracker->events.empty());
    EXPECT_TRUE(turnAwayPosts.empty());
    EXPECT_EQ(statusItemsMade, 0);
    EXPECT_FALSE(delegate->statusItemController());
}

TEST_F(ObserversTest, TurnAwayClosesTheClientAndLiftingItBringsTheCompanionBack) {
    delegate->registerForNotifications();
    const base::Dictionary on{{"IS_TURN_AWAY_ON", true}, {"MESSAGE", "Please use the new client"}};
    changeConfiguration(withTurnAway(on));
    EXPECT_TRUE(delegate->isAppTurnedAway());
    EXPECT_EQ(tracker->names(), std::vector<std::string>{"General/AppTurnedAway"});
    ASSERT_EQ(turnAwayPosts.size(), 1u);
    EXPECT_EQ(turnAwayPosts[0], on);
    EXPECT_FALSE(delegate->statusItemController());
    // A turned-away client quits without asking about unsaved edits.
    EXPECT_EQ(delegate->applicationShouldTerminate(ui::Application::shared()), ui::TerminateReply::Now);

    changeConfiguration(withTurnAway(on));  // the same again: nothing
    EXPECT_EQ(turnAwayPosts.size(), 1u);

    changeConfiguration(withTurnAway(base::Dictionary{{"IS_TURN_AWAY_ON", false}}));
    EXPECT_FALSE(delegate->isAppTurnedAway());
    EXPECT_EQ(tracker->names(), (std::vector<std::string>{"General/AppTurnedAway", "General/AppTurnAwayLifted"}));
    EXPECT_EQ(turnAwayPosts.size(), 2u);
    EXPECT_TRUE(delegate->statusItemController());
}

TEST_F(ObserversTest, SilentTurnAwayOnlyMovesTheCompanion) {
    installConfiguration(withTurnAway(base::Dictionary{{"IS_TURN_AWAY_ON", false}}));
    delegate->setupTurnAwayProperties(true);
    EXPECT_TRUE(tracker->events.empty());
    EXPECT_TRUE(turnAwayPosts.empty());
    EXPECT_EQ(statusItemsMade, 1);
}

TEST_F(ObserversTest, ConfigurationFillsTheTagSets) {
    delegate->registerForNotifications();
    changeConfiguration({{"ZKPBrevonMenu", base::Dictionary{{"12", 1}}},
                         {"ZKPBrevonMarlectMenu", base::Dictionary{{"13", 1}, {"14", 1}}},
                         {"ZKPPayrollMenu", base::Dictionary{{"15", 1}}},
                         {"ZKPAccountantMenu", base::Dictionary{{"211", 1}}}});
    EXPECT_EQ(delegate->zkwBrevonOnlyMenuItems(), (ZKCloudAppDelegate::TagSet{"12"}));
    EXPECT_EQ(delegate->zkwBVAndMarlectOnlyMenuItems(), (ZKCloudAppDelegate::TagSet{"13", "14"}));
    EXPECT_EQ(delegate->zkwPayrollOnlyMenuItems(), (ZKCloudAppDelegate::TagSet{"15"}));
    EXPECT_TRUE(delegate->zkwNotPayrollOnlyMenuItems().empty());
    EXPECT_EQ(delegate->zkwAccountantMenuItems(), (ZKCloudAppDelegate::TagSet{"211"}));
    changeConfiguration({});
    EXPECT_TRUE(delegate->zkwAccountantMenuItems().empty());
}

TEST_F(ObserversTest, LocaleAlertOnlyOnTheFirstLaunch) {
    base::Locale::setCurrentForTesting(base::Locale("en_GB"));
    const base::Dictionary locales{
        {"GB", base::Dictionary{{"ENGLISH_LANGUAGE_TYPE", "UK"}, {"REGION_NAME", "United Kingdom"}}}};
    const base::Dictionary sections{{"ZKWFTUWindowController", base::Dictionary{{"ALERT_DIALOG_LOCALE_CONFIGURATIONS", locales}}}};
    delegate->registerForNotifications();

    // A later launch (a normal quit happened): never shown.
    base::UserDefaults::standard().setBool(false, "FirstTimeLaunch");
    changeConfiguration(sections);
    EXPECT_TRUE(ui::User::shared().records().empty());

    base::UserDefaults::standard().setBool(true, "FirstTimeLaunch");
    ui::User::shared().willClick("Cancel");
    changeConfiguration(sections);
    ASSERT_EQ(ui::User::shared().records().size(), 1u);
    const auto& shown = ui::User::shared().records()[0];
    EXPECT_EQ(shown.messageText,
              "Let’s quickly customize Zelkara for your region. Go to your system preferences, and set the primary "
              "language to English (UK) and the region to United Kingdom");
    EXPECT_EQ(shown.buttons, (std::vector<std::string>{"Open Preferences", "Cancel"}));
    EXPECT_EQ(tracker->names(), std::vector<std::string>{"AppStart/AppChangeLocaleDialogShown"});
    EXPECT_FALSE(tracker->events[0].segments);
    EXPECT_FALSE(ui::Application::shared().isTerminated());
}

// ---- Version change, status messages, accountant ------------------------------------------------

TEST_F(ObserversTest, NewServiceVersionRefreshesEveryWindow) {
    openWindow();
    std::vector<base::Dictionary> refreshes;
    auto observation = base::NotificationCenter::defaultCenter().addObserver(
        "WEBVIEWS_MUST_REFRESH_NOTIFICATION", nullptr, [&](const base::Notification& n) {
            EXPECT_EQ(n.object, std::static_pointer_cast<void>(front->userCompanyContext()));
            refreshes.push_back(n.userInfo);
        });
    int wipes = 0;
    ZKCloudAppDelegateServices::update([&](ZKCloudAppDelegateServices& services) {
        services.wipeOutAllZKWCacheFolders = [&] { ++wipes; };
    });
    delegate->registerForNotifications();
    window->messages.clear();
    base::NotificationCenter::defaultCenter().post(ZKPN_ZKW_VERSION_CHANGED);
    EXPECT_EQ(wipes, 1);
    EXPECT_EQ(window->messages, std::vector<std::int64_t>{kZKWVersionDidChange});
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(refreshes[0], (base::Dictionary{{"FULL_REFRESH_REQUIRED", true}}));
}

TEST_F(ObserversTest, PageLoadRecordsAreSplitIntoResourcesAndThePage) {
    const base::Array entries{
        base::Dictionary{{"action", "a.js"}, {"metaData", base::Dictionary{{"x", 1}, {"s", "home"}}}},
        base::Dictionary{{"action", "first"}, {"metaData", base::Dictionary{{"st", 1}}}},
        base::Value("not a record"),
        base::Dictionary{{"action", "home"}, {"metaData", base::Dictionary{{"st", 2}}}},
    };
    auto page = delegate->getPageLoadObj(entries);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->get("action"), base::Value("home"));
    EXPECT_FALSE(delegate->getPageLoadObj(base::Array{entries[0]}));
}

TEST_F(ObserversTest, AccountantStatusSetsTheFlag) {
    delegate->registerForNotifications();
    auto context = std::make_shared<ZKTContext>();
    struct Step {
        std::int64_t status;
        bool accountant;
    };
    for (const auto& step : {Step{1, true}, Step{-1, true}, Step{0, false}, Step{1, true}}) {
        context->setAccountantStatus(step.status);
        zktest::pumpPending();
        EXPECT_EQ(delegate->isAccountant(), step.accountant) << step.status;
    }
}

// ---- Menu tracking ---------------------------------------------------------------------------------

class MenuTrackingTest : public ObserversTest {
protected:
    void SetUp() override {
        ObserversTest::SetUp();
        auto main = ui::Menu::make("Main");
        auto edit = ui::MenuItem::make("Edit");
        edit->setSubmenu(ui::Menu::make("Edit"));
        main->addItem(edit);
        auto find = ui::MenuItem::make("Find");
        find->setSubmenu(ui::Menu::make("Find"));
        edit->submenu()->addItem(find);
        findNext = find->submenu()->addItem("Find Next", "performFindPanelAction:", "g");
        auto reports = ui::MenuItem::make("Reports");
        reports->setSubmenu(ui::Menu::make("Sales_Reports"));
        main->addItem(reports);
        reports->submenu()->addItem("By Customer", "OpenReportsMenuAction:");
        ui::Application::shared().setMainMenu(main);
        ui::Application::shared().setActionHandler("performFindPanelAction:", [](ui::UserInterfaceItem*) {});
        delegate->registerForNotifications();
    }
    std::shared_ptr<ui::MenuItem> findNext;
};

TEST_F(MenuTrackingTest, ClickTracksThePathOfTheItem) {
    ASSERT_TRUE(ui::User::shared().chooseMenuItem({"Edit", "Find", "Find Next"}));
    ASSERT_EQ(tracker->events.size(), 1u);
    EXPECT_EQ(tracker->events[0].category, "Menu");
    EXPECT_EQ(tracker->events[0].action, "ItemSelected");
    EXPECT_EQ(tracker->events[0].segments,
              (base::Dictionary{{"menuItem", "Edit > Find > Find Next"}, {"feature", "Find Next"}}));
}

TEST_F(MenuTrackingTest, KeyEquivalentIsAShortcutAndUnderscoresBecomeSteps) {
    ui::User::shared().pressKey("g", ui::kEventModifierFlagCommand);
    ASSERT_EQ(tracker->events.size(), 1u);
    EXPECT_EQ(tracker->events[0].category, "Shortcut");

    openWindow();
    ASSERT_TRUE(ui::User::shared().chooseMenuItem({"Reports", "By Customer"}));
    ASSERT_EQ(tracker->events.size(), 2u);
    EXPECT_EQ(tracker->events[1].segments->get("menuItem"), base::Value("Sales > Reports > By Customer"));
}

TEST_F(MenuTrackingTest, ContextMenuItemTracksTheLink) {
    openWindow();
    window->trackingFeature = "invoice";
    auto menu = ui::Menu::make("Context");
    auto item = menu->addItem("Open_Link", "forwardContextMenuAction:");
    item->setRepresentedObject(base::Value(base::Dictionary{{"WebElementLinkURL", "https://x.example/app/invoice"}}));
    ui::Application::shared().setActionHandler("forwardContextMenuAction:", [](ui::UserInterfaceItem*) {});
    ASSERT_TRUE(menu->performActionForItemAtIndex(0));
    ASSERT_EQ(tracker->events.size(), 2u);
    EXPECT_EQ(tracker->names(), (std::vector<std::string>{"ContextualMenu/ItemSelected", "NewWindow/LoadPage"}));
    EXPECT_EQ(tracker->events[0].segments, (base::Dictionary{{"menuItem", "Open > Link"}, {"feature", "invoice"}}));
    EXPECT_EQ(tracker->events[1].segments, (base::Dictionary{{"initiator", "ContextualMenu"}, {"feature", "invoice"}}));
}

// ---- Analytics hooks -------------------------------------------------------------------------------

TEST_F(ObserversTest, LaunchTrackingNoticesARunThatDidNotQuit) {
    openWindow();
    window->trackingFeature = "home";
    delegate->trackAppLaunchAndCheckForCrash();
    EXPECT_EQ(tracker->names(), std::vector<std::string>{"AppStart/AppLaunched"});
    EXPECT_EQ(tracker->events[0].segments, (base::Dictionary{{"feature", "home"}}));
    EXPECT_EQ(base::UserDefaults::standard().integerForKey("AppLaunchQuitState"), 1);
    tracker->events.clear();
    delegate->trackAppLaunchAndCheckForCrash();  // no normal quit in between
    EXPECT_EQ(tracker->names(), (std::vector<std::string>{"AppStart/AppLaunched", "AppStart/AppMayHaveCrashed"}));
}

TEST_F(ObserversTest, AnalyticsSetUpAndSignupOrigin) {
    std::shared_ptr<ZKNAnalyticsCommonProperties> common;
    EXPECT_CALL(*tracker, setupUserData(testing::IsNull(), testing::NotNull()))
        .Times(2)
        .WillRepeatedly(testing::SaveArg<1>(&common));
    EXPECT_CALL(*tracker, setCalculatedProperties(testing::NotNull())).Times(2);
    delegate->setupAnalytics();
    ASSERT_TRUE(common);
    EXPECT_EQ(common->appChannel, "Retail");
    const auto id = base::UserDefaults::standard().stringForKey("trackingId");
    ASSERT_TRUE(id);
    EXPECT_EQ(common->trackingId, *id);
    delegate->setupAnalytics();  // the id is kept
    EXPECT_EQ(common->trackingId, *id);

    ZKCloudAppDelegate::setupSignupInfo();
    EXPECT_EQ(ZKPAppConfig::sharedInstance()->signupPartner(), "MAC");
    EXPECT_EQ(ZKPAppConfig::sharedInstance()->signupSourceCode(), "MOB-APP-MAC");
}

}  // namespace
