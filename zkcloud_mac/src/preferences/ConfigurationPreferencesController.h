#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/Value.h"

// Posted by the setters below on the caller's thread; the two activity ones carry the new value as a
// boolean number (a base::Value).
inline constexpr std::string_view kPreferenceDidChangeNotification_ShowAllActivity =
    "com.zelkara.desktop.sidelook.showAllActivity";
inline constexpr std::string_view kPreferenceDidChangeNotification_ShowOlderActivity =
    "com.zelkara.desktop.sidelook.showOlderActivity";
inline constexpr std::string_view kPreferenceDidChangeNotification_BadgeNotifications =
    "com.zelkara.desktop.sidelook.badgeNotifications";
inline constexpr std::string_view kPreferenceDidChangeNotification_UserNotifications =
    "com.zelkara.desktop.sidelook.userNotifications";

// The menu-bar companion's settings over the standard user defaults, and the login item that starts the
// launcher program "ZKW Launcher" (an XDG autostart entry). The shared instance writes the defaults into
// the persistent domain once, when it is made; every class operation but the menu-icon pair goes
// through it. Main thread.
class ConfigurationPreferencesController : public base::Object {
public:
    static constexpr std::string_view kRefreshIntervalKey = "refreshInterval";
    static constexpr std::string_view kShowAllActivityItemsKey = "ShowAllActivityItemsKey";
    static constexpr std::string_view kShowOlderActivityItemsKey = "ShowOlderActivityItemsKey";
    static constexpr std::string_view kBadgeNotificationsKey = "badgeNotifications";
    static constexpr std::string_view kUserNotificationsKey = "userNotifications";
    static constexpr std::string_view kShowTransactionsKey = "ShowTransactionsKey";
    static constexpr std::string_view kShowAlertsKey = "ShowAlertsKey";
    static constexpr std::string_view kShowAlertSummaryKey = "ShowAlertSummaryKey";
    static constexpr std::string_view kShowDockIconKey = "showDockIcon";
    static constexpr std::string_view kUseColorIconKey = "useColorIcon";
    static constexpr std::string_view kFirstRunKey = "firstRun";
    static constexpr std::string_view kShownLaunchAtLoginPromptKey = "shownLaunchAtLoginPrompt";
    static constexpr std::string_view kLastVersionKey = "lastSLVersion";
    static constexpr std::string_view kShowSidelookInMenuBarKey = "ShowSidelookInMenuBar";
    static constexpr std::string_view kDefaultLastVersion = "1.0.0";

    // The launcher program beside the client's executable and the identifier of its autostart entry.
    static constexpr std::string_view kLauncherProgramName = "ZKW Launcher";
    static constexpr std::string_view kLauncherIdentifier = "com.zelkara.desktop.launcher";

    std::string className() const override { return "ConfigurationPreferencesController"; }

    // Made (and the defaults registered) on first use, under a lock on the class.
    static std::shared_ptr<ConfigurationPreferencesController> sharedPreferencesController();
    // Replaces the shared instance; null makes the next use build a new one.
    static void setSharedPreferencesController(std::shared_ptr<ConfigurationPreferencesController> controller);

    // Writes every default that the persistent domain lacks, then "firstRun" and the prompt flag when absent.
    void registerDefaults();

    // Thin wrappers over the standard user defaults; the setters synchronize, a null value removes the key.
    bool booleanForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    std::optional<base::Array> arrayForKey(std::string_view key) const;
    std::optional<base::Dictionary> dictionaryForKey(std::string_view key) const;
    std::optional<std::string> stringForKey(std::string_view key) const;
    void setBoolean(bool value, std::string_view key);
    void setDouble(double value, std::string_view key);
    void setArray(const std::optional<base::Array>& value, std::string_view key);
    void setDictionary(const std::optional<base::Dictionary>& value, std::string_view key);
    void setString(const std::optional<std::string>& value, std::string_view key);

    // Every default but "firstRun", "shownLaunchAtLoginPrompt", "lastSLVersion" and the menu-icon flag.
    static base::Dictionary defaultValues();

    static double refreshInterval();
    static void setRefreshInterval(double seconds);
    static bool showAllActivityItems();
    static void setShowAllActivityItems(bool show);
    static bool showOlderActivityItems();
    static void setShowOlderActivityItems(bool show);

    // A flag inside one of the two dictionary defaults; NO when absent.
    static bool notificationSettingFor(std::string_view dictionaryKey, std::string_view flagKey);
    // Writes the flag into a copy of the dictionary, stores it and posts `notification` when given.
    static void setNotificationSettingFor(std::string_view dictionaryKey, std::string_view flagKey, bool setting,
                                          std::optional<std::string_view> notification);

    static bool showTransactionsOnBadge();
    static bool showAlertsOnBadge();
    static bool showAnyNotificationsOnBadge();
    static void setShowTransactionsOnBadge(bool show);
    static void setShowAlertsOnBadge(bool show);

    static bool showTransactionsInUserNotifications();
    static bool showAlertsInUserNotifications();
    static bool showAlertSummaryInUserNotifications();
    static bool showAnyUserNotifications();
    static void setShowTransactionsInUserNotifications(bool show);
    static void setShowAlertsInUserNotifications(bool show);
    static void setShowAlertSummaryInUserNotifications(bool show);

    static bool showDockIcon();
    static void setShowDockIcon(bool show);
    static bool useColorIcon();
    static void setUseColorIcon(bool use);
    static bool isFirstRun();
    static void setFirstRun(bool firstRun);
    static bool shownLaunchAtLoginPrompt();
    static void setShownLaunchAtLoginPrompt(bool shown);

    // "1.0.0" until a version has been stored.
    static std::string lastVersion();
    static bool runningNewVersion();
    static void storeCurrentVersion();

    // ShowSidelookInMenuBar, directly and without synchronizing.
    static bool showMenuIcon();
    static void setShowMenuIcon(bool show);

    // Writes or removes the launcher's autostart entry; without a launcher program only logs.
    static void setOpensOnOSXLogin(bool opens);
    // Whether an enabled autostart entry for the launcher exists; NO without a launcher program.
    static bool opensOnOSXLogin();
    // The older pair: the same login item.
    static bool launchedAtLogin();
    static void setLaunchedAtLogin(bool launched);

    // The launcher program: "ZKW Launcher" beside the client's executable unless set (tests).
    static std::string launcherPath();
    static void setLauncherPath(std::optional<std::string> path);
};
