#include "preferences/ConfigurationPreferencesController.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "support/TestBundle.h"
#include "support/TestHome.h"
#include "sys/LoginItems.h"
#include "Stalwick/utilities/LogCapture.h"

namespace {

using Controller = ConfigurationPreferencesController;

class ConfigurationPreferencesControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        base::UserDefaults::resetStandardForTesting();
        Controller::setSharedPreferencesController(nullptr);
        Controller::setLauncherPath(zktest::testHome() + "/bin/ZKW Launcher");
    }
    void TearDown() override {
        Controller::setSharedPreferencesController(nullptr);
        Controller::setLauncherPath(std::nullopt);
        base::UserDefaults::resetStandardForTesting();
    }
    static void installLauncher() {
        const std::string path = Controller::launcherPath();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << "#!/bin/sh\n";
        ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
    }
    // The names posted while body runs.
    template <class F>
    static std::vector<std::string> postedDuring(F&& body) {
        std::vector<std::string> names;
        std::vector<base::ObserverToken> tokens;
        for (auto name : {kPreferenceDidChangeNotification_ShowAllActivity, kPreferenceDidChangeNotification_ShowOlderActivity,
                          kPreferenceDidChangeNotification_BadgeNotifications,
                          kPreferenceDidChangeNotification_UserNotifications}) {
            tokens.push_back(base::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [&names](const base::Notification& n) { names.push_back(n.name); }));
        }
        body();
        return names;
    }
    zktest::TestBundle bundle{base::Dictionary{{"CFBundleShortVersionString", base::Value("2.4.0")}}};
};

TEST_F(ConfigurationPreferencesControllerTest, FirstUseWritesEveryDefaultIntoThePersistentDomain) {
    EXPECT_EQ(Controller::refreshInterval(), 600.0);
    auto& store = base::UserDefaults::standard();
    const auto domain = store.persistentDomain(store.domainName());
    ASSERT_TRUE(domain);
    for (const auto& [key, value] : Controller::defaultValues()) EXPECT_EQ(domain->get(key), value) << key;
    EXPECT_EQ(domain->get("showDockIcon"), base::Value("NO"));
    EXPECT_EQ(domain->get("useColorIcon"), base::Value("YES"));
    EXPECT_EQ(domain->get("firstRun"), base::Value(true));
    EXPECT_EQ(domain->get("shownLaunchAtLoginPrompt"), base::Value(false));
    EXPECT_FALSE(domain->contains("lastSLVersion"));
    // The strings read as booleans.
    EXPECT_FALSE(Controller::showDockIcon());
    EXPECT_TRUE(Controller::useColorIcon());
    EXPECT_TRUE(Controller::isFirstRun());
    EXPECT_TRUE(Controller::showTransactionsOnBadge());
    EXPECT_TRUE(Controller::showAlertsOnBadge());
    EXPECT_FALSE(Controller::showAlertsInUserNotifications());
    EXPECT_TRUE(Controller::showAlertSummaryInUserNotifications());
    EXPECT_TRUE(Controller::showAnyUserNotifications());

    // The written defaults are on file for the next run.
    base::UserDefaults::resetStandardForTesting();
    EXPECT_EQ(base::UserDefaults::standard().objectForKey("useColorIcon"), base::Value("YES"));
}

TEST_F(ConfigurationPreferencesControllerTest, KeysTheUserSetKeepTheirValues) {
    auto& store = base::UserDefaults::standard();
    store.setDouble(120.0, "refreshInterval");
    store.setBool(false, "firstRun");
    store.setObject(base::Value(base::Dictionary{{"ShowAlertsKey", base::Value(true)}}), "userNotifications");
    ASSERT_TRUE(store.synchronize());

    EXPECT_EQ(Controller::refreshInterval(), 120.0);
    EXPECT_FALSE(Controller::isFirstRun());
    EXPECT_TRUE(Controller::showAlertsInUserNotifications());
    EXPECT_FALSE(Controller::showAlertSummaryInUserNotifications());  // absent flag
    EXPECT_FALSE(Controller::showOlderActivityItems());
}

TEST_F(ConfigurationPreferencesControllerTest, SettersWriteTheirFlagAndPostTheirNotificationOnce) {
    std::vector<std::string> posted = postedDuring([] { Controller::setShowTransactionsOnBadge(false); });
    EXPECT_EQ(posted, std::vector<std::string>{std::string(kPreferenceDidChangeNotification_BadgeNotifications)});
    const auto badge = base::UserDefaults::standard().dictionaryForKey("badgeNotifications");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->get("ShowTransactionsKey"), base::Value(false));
    EXPECT_EQ(badge->get("ShowAlertsKey"), base::Value(true));
    EXPECT_EQ(badge->get("ShowAlertSummaryKey"), base::Value(false));
    EXPECT_TRUE(Controller::showAnyNotificationsOnBadge());
    postedDuring([] { Controller::setShowAlertsOnBadge(false); });
    EXPECT_FALSE(Controller::showAnyNotificationsOnBadge());

    posted = postedDuring([] {
        Controller::setShowTransactionsInUserNotifications(true);
        Controller::setShowAlertSummaryInUserNotifications(false);
    });
    EXPECT_EQ(posted.size(), 2u);
    EXPECT_TRUE(Controller::showTransactionsInUserNotifications());
    EXPECT_FALSE(Controller::showAlertSummaryInUserNotifications());

    // The activity setters carry the new value.
    std::optional<base::Value> carried;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        kPreferenceDidChangeNotification_ShowOlderActivity, nullptr,
        [&](const base::Notification& n) { carried = *n.objectAs<base::Value>(); });
    Controller::setShowOlderActivityItems(true);
    EXPECT_EQ(carried, base::Value(true));
    EXPECT_TRUE(Controller::showOlderActivityItems());
    posted = postedDuring([] { Controller::setShowAllActivityItems(true); });
    EXPECT_EQ(posted, std::vector<std::string>{std::string(kPreferenceDidChangeNotification_ShowAllActivity)});
    EXPECT_TRUE(Controller::showAllActivityItems());
}

TEST_F(ConfigurationPreferencesControllerTest, LastVersionReadsTheDefaultUntilStored) {
    EXPECT_EQ(Controller::lastVersion(), "1.0.0");
    EXPECT_TRUE(Controller::runningNewVersion());
    Controller::storeCurrentVersion();
    EXPECT_EQ(Controller::lastVersion(), "2.4.0");
    EXPECT_FALSE(Controller::runningNewVersion());
}

TEST_F(ConfigurationPreferencesControllerTest, MenuIconIsReadDirectly) {
    EXPECT_FALSE(Controller::showMenuIcon());
    Controller::setShowMenuIcon(true);
    EXPECT_TRUE(base::UserDefaults::standard().boolForKey("ShowSidelookInMenuBar"));
    EXPECT_TRUE(Controller::showMenuIcon());
}

TEST_F(ConfigurationPreferencesControllerTest, WithoutALauncherTheLoginItemOnlyLogs) {
    zktest::LogCapture log;
    Controller::setOpensOnOSXLogin(true);
    EXPECT_FALSE(Controller::opensOnOSXLogin());
    EXPECT_FALSE(std::filesystem::exists(sys::LoginItems::entryPath(std::string(Controller::kLauncherIdentifier))));
    const std::string text = log.text();
    EXPECT_NE(text.find("Unable to obtain launcher bundle ID while setting opens on Login 1"), std::string::npos);
}

TEST_F(ConfigurationPreferencesControllerTest, LoginItemWritesAndRemovesTheLaunchersAutostartEntry) {
    installLauncher();
    const std::string entry = sys::LoginItems::entryPath(std::string(Controller::kLauncherIdentifier));
    EXPECT_FALSE(Controller::opensOnOSXLogin());
    Controller::setOpensOnOSXLogin(true);
    EXPECT_TRUE(Controller::opensOnOSXLogin());
    ASSERT_TRUE(std::filesystem::exists(entry));
    std::ifstream in(entry);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(sys::LoginItems::execLine({.identifier = std::string(Controller::kLauncherIdentifier),
                                                   .name = "ZKW Launcher",
                                                   .executable = Controller::launcherPath(),
                                                   .arguments = {}})),
              std::string::npos);
    Controller::setLaunchedAtLogin(false);  // the older pair is the same item
    EXPECT_FALSE(Controller::launchedAtLogin());
    EXPECT_FALSE(std::filesystem::exists(entry));
}

}  // namespace
