/*
 * Keeps the settings in the standard user defaults behind a lazily built shared instance, and
 * turns the launcher's login item on and off. Most static accessors fetch that instance and call
 * its typed getter or setter, so registerDefaults has already filled in missing values before one
 * is read. A change is stored first and announced afterwards, so an observer that reads back finds
 * the new value. The badge and user-notification flags sit in two dictionaries, each changed by
 * reading it, altering a copy and storing it whole. The launcher path has a mutex of its own,
 * apart from the class's object lock.
 */
#include "preferences/ConfigurationPreferencesController.h"

#include <unistd.h>

#include <mutex>

#include "base/Bundle.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/ObjectLock.h"
#include "base/SequenceChecker.h"
#include "base/UserDefaults.h"
#include "sys/LoginItems.h"
#include "sys/SingleInstanceLock.h"
#include "utilities/ZKPLogger.h"

namespace {

using Controller = ConfigurationPreferencesController;

std::shared_ptr<Controller> gShared;  // under the class's object lock
base::Mutex gLauncherPathMutex;
// Disengaged means that launcherPath derives the path from the running executable. An engaged
// value wins even when it is an empty string, which launcherIdentifier then treats as having no
// launcher.
std::optional<std::string> gLauncherPath;

base::UserDefaults& defaults() { return base::UserDefaults::standard(); }

// Gives both notification dictionaries the same three keys, so the accessors can share one lookup
// by dictionary key and flag key.
base::Dictionary flags(bool transactions, bool alerts, bool summary) {
    return base::Dictionary{{std::string(Controller::kShowTransactionsKey), base::Value(transactions)},
                            {std::string(Controller::kShowAlertsKey), base::Value(alerts)},
                            {std::string(Controller::kShowAlertSummaryKey), base::Value(summary)}};
}

// Tests the values without looking at the key names, so a flag added to the dictionary counts here
// too. With the default user-notification flags (false, false, true) the result is true because of
// the summary alone.
bool anyFlag(std::string_view dictionaryKey) {
    const auto dictionary = Controller::sharedPreferencesController()->dictionaryForKey(dictionaryKey);
    if (!dictionary) return false;
    for (const auto& [key, value] : *dictionary) {
        if (value.boolValue()) return true;
    }
    return false;
}

// Empty when the bundle has no such entry or the entry is not a string; runningNewVersion then
// compares that empty string with the stored version.
std::string bundleShortVersion() {
    const auto* version = base::Bundle::main()->objectForInfoDictionaryKey("CFBundleShortVersionString").asString();
    return version ? *version : std::string();
}

// The launcher's identifier when its program is there to be started.
std::optional<std::string> launcherIdentifier() {
    const std::string path = Controller::launcherPath();
    // The path is empty when the own executable cannot be resolved. X_OK asks for execute
    // permission, so a launcher file that exists without it counts as absent.
    if (path.empty() || ::access(path.c_str(), X_OK) != 0) return std::nullopt;
    return std::string(Controller::kLauncherIdentifier);
}

void postActivityChange(std::string_view name, bool value) {
    base::NotificationCenter::defaultCenter().post(name, std::make_shared<base::Value>(value));
}

}  // namespace

std::shared_ptr<Controller> Controller::sharedPreferencesController() {
    // The address of the class's type_info is the lock's key. The setter below uses the same key,
    // so building and replacing the instance exclude each other.
    return base::ObjectLock::synchronized(&typeid(Controller), [] {
        if (!gShared) {
            auto shared = std::make_shared<Controller>();
            // Runs on the local pointer before it is published. registerDefaults must keep to
            // instance methods: a static setter would come back to this function while gShared is
            // still null.
            shared->registerDefaults();
            gShared = std::move(shared);
        }
        // The caller gets its own shared pointer, so the instance it works with survives a
        // replacement made meanwhile.
        return gShared;
    });
}

void Controller::setSharedPreferencesController(std::shared_ptr<Controller> controller) {
    // A given instance is stored as it is, without running registerDefaults on it. After null, the
    // next use registers again, which writes only the keys that are absent by then.
    base::ObjectLock::synchronized(&typeid(Controller), [&] { gShared = std::move(controller); });
}

void Controller::registerDefaults() {
    auto& store = defaults();
    // A domain that does not exist yet counts as empty, so every default is written. The copy is
    // taken before the loop and also serves the two checks after it, whose keys are not in
    // defaultValues.
    const base::Dictionary domain = store.persistentDomain(store.domainName()).value_or(base::Dictionary());
    for (const auto& [key, value] : defaultValues()) {
        // Tests presence and not the value, so a stored false or 0 is kept: a refresh interval of
        // 30 stays 30, an absent one becomes 600. A dictionary is tested as a whole, so a flag
        // missing inside a stored one is not filled in and reads as false.
        if (!domain.contains(key)) store.setObject(value, key);
    }
    (void)store.synchronize();  // failures of the defaults are not detected
    // Once setFirstRun(false) has stored the key, later launches find it present and leave it
    // false.
    if (!domain.contains(std::string(kFirstRunKey))) setBoolean(true, kFirstRunKey);
    if (!domain.contains(std::string(kShownLaunchAtLoginPromptKey))) setBoolean(false, kShownLaunchAtLoginPromptKey);
}

bool Controller::booleanForKey(std::string_view key) const { return defaults().boolForKey(key); }
double Controller::doubleForKey(std::string_view key) const { return defaults().doubleForKey(key); }
std::optional<base::Array> Controller::arrayForKey(std::string_view key) const { return defaults().arrayForKey(key); }
std::optional<base::Dictionary> Controller::dictionaryForKey(std::string_view key) const {
    return defaults().dictionaryForKey(key);
}
std::optional<std::string> Controller::stringForKey(std::string_view key) const { return defaults().stringForKey(key); }

// The result of synchronize is dropped in each of these five setters, so a caller does not learn
// of a failed write.
void Controller::setBoolean(bool value, std::string_view key) {
    defaults().setBool(value, key);
    (void)defaults().synchronize();
}
void Controller::setDouble(double value, std::string_view key) {
    defaults().setDouble(value, key);
    (void)defaults().synchronize();
}
// An engaged but empty array is stored as an empty array; only nullopt becomes the null Value that
// removes the key. The dictionary and string setters work the same way.
void Controller::setArray(const std::optional<base::Array>& value, std::string_view key) {
    defaults().setObject(value ? base::Value(*value) : base::Value(), key);
    (void)defaults().synchronize();
}
void Controller::setDictionary(const std::optional<base::Dictionary>& value, std::string_view key) {
    defaults().setObject(value ? base::Value(*value) : base::Value(), key);
    (void)defaults().synchronize();
}
void Controller::setString(const std::optional<std::string>& value, std::string_view key) {
    defaults().setObject(value ? base::Value(*value) : base::Value(), key);
    (void)defaults().synchronize();
}

// The interval is in seconds, so 600 is ten minutes. The dock and colour flags start as the
// strings "NO" and "YES" but are read with boolForKey, which therefore has to convert strings;
// their setters later replace them with real booleans.
base::Dictionary Controller::defaultValues() {
    return base::Dictionary{
        {std::string(kRefreshIntervalKey), base::Value(600.0)},
        {std::string(kShowAllActivityItemsKey), base::Value(false)},
        {std::string(kShowOlderActivityItemsKey), base::Value(false)},
        {std::string(kBadgeNotificationsKey), base::Value(flags(true, true, false))},
        {std::string(kUserNotificationsKey), base::Value(flags(false, false, true))},
        {std::string(kShowDockIconKey), base::Value("NO")},
        {std::string(kUseColorIconKey), base::Value("YES")},
    };
}

double Controller::refreshInterval() { return sharedPreferencesController()->doubleForKey(kRefreshIntervalKey); }
void Controller::setRefreshInterval(double seconds) {
    sharedPreferencesController()->setDouble(seconds, kRefreshIntervalKey);
}

bool Controller::showAllActivityItems() { return sharedPreferencesController()->booleanForKey(kShowAllActivityItemsKey); }
void Controller::setShowAllActivityItems(bool show) {
    sharedPreferencesController()->setBoolean(show, kShowAllActivityItemsKey);
    // Posted after the store is written, and also when the value is the same as before.
    postActivityChange(kPreferenceDidChangeNotification_ShowAllActivity, show);
}
bool Controller::showOlderActivityItems() {
    return sharedPreferencesController()->booleanForKey(kShowOlderActivityItemsKey);
}
void Controller::setShowOlderActivityItems(bool show) {
    sharedPreferencesController()->setBoolean(show, kShowOlderActivityItemsKey);
    postActivityChange(kPreferenceDidChangeNotification_ShowOlderActivity, show);
}

bool Controller::notificationSettingFor(std::string_view dictionaryKey, std::string_view flagKey) {
    const auto dictionary = sharedPreferencesController()->dictionaryForKey(dictionaryKey);
    return dictionary && dictionary->get(flagKey).boolValue();
}

void Controller::setNotificationSettingFor(std::string_view dictionaryKey, std::string_view flagKey, bool setting,
                                           std::optional<std::string_view> notification) {
    auto shared = sharedPreferencesController();
    // Starting from the stored dictionary keeps the sibling flags: switching alerts on in the
    // default user notifications turns (false, false, true) into (false, true, true). Read and
    // store are separate steps, so calls from two threads could lose one change.
    base::Dictionary dictionary = shared->dictionaryForKey(dictionaryKey).value_or(base::Dictionary());
    dictionary.set(std::string(flagKey), base::Value(setting));
    shared->setDictionary(dictionary, dictionaryKey);
    // Carries the name only, so observers have to read the flags back themselves.
    if (notification) base::NotificationCenter::defaultCenter().post(*notification);
}

bool Controller::showTransactionsOnBadge() { return notificationSettingFor(kBadgeNotificationsKey, kShowTransactionsKey); }
bool Controller::showAlertsOnBadge() { return notificationSettingFor(kBadgeNotificationsKey, kShowAlertsKey); }
// The badge dictionary also holds the summary flag, false by default, and it counts here although
// neither badge setter writes it.
bool Controller::showAnyNotificationsOnBadge() { return anyFlag(kBadgeNotificationsKey); }
void Controller::setShowTransactionsOnBadge(bool show) {
    setNotificationSettingFor(kBadgeNotificationsKey, kShowTransactionsKey, show,
                              kPreferenceDidChangeNotification_BadgeNotifications);
}
void Controller::setShowAlertsOnBadge(bool show) {
    setNotificationSettingFor(kBadgeNotificationsKey, kShowAlertsKey, show,
                              kPreferenceDidChangeNotification_BadgeNotifications);
}

bool Controller::showTransactionsInUserNotifications() {
    return notificationSettingFor(kUserNotificationsKey, kShowTransactionsKey);
}
bool Controller::showAlertsInUserNotifications() { return notificationSettingFor(kUserNotificationsKey, kShowAlertsKey); }
bool Controller::showAlertSummaryInUserNotifications() {
    return notificationSettingFor(kUserNotificationsKey, kShowAlertSummaryKey);
}
bool Controller::showAnyUserNotifications() { return anyFlag(kUserNotificationsKey); }
void Controller::setShowTransactionsInUserNotifications(bool show) {
    setNotificationSettingFor(kUserNotificationsKey, kShowTransactionsKey, show,
                              kPreferenceDidChangeNotification_UserNotifications);
}
void Controller::setShowAlertsInUserNotifications(bool show) {
    setNotificationSettingFor(kUserNotificationsKey, kShowAlertsKey, show,
                              kPreferenceDidChangeNotification_UserNotifications);
}
void Controller::setShowAlertSummaryInUserNotifications(bool show) {
    setNotificationSettingFor(kUserNotificationsKey, kShowAlertSummaryKey, show,
                              kPreferenceDidChangeNotification_UserNotifications);
}

bool Controller::showDockIcon() { return sharedPreferencesController()->booleanForKey(kShowDockIconKey); }
// Unlike the activity and notification setters, the setters from here to the login prompt post
// nothing, so a caller has to apply the visible change itself.
void Controller::setShowDockIcon(bool show) { sharedPreferencesController()->setBoolean(show, kShowDockIconKey); }
bool Controller::useColorIcon() { return sharedPreferencesController()->booleanForKey(kUseColorIconKey); }
void Controller::setUseColorIcon(bool use) { sharedPreferencesController()->setBoolean(use, kUseColorIconKey); }
bool Controller::isFirstRun() { return sharedPreferencesController()->booleanForKey(kFirstRunKey); }
void Controller::setFirstRun(bool firstRun) { sharedPreferencesController()->setBoolean(firstRun, kFirstRunKey); }
bool Controller::shownLaunchAtLoginPrompt() {
    return sharedPreferencesController()->booleanForKey(kShownLaunchAtLoginPromptKey);
}
void Controller::setShownLaunchAtLoginPrompt(bool shown) {
    sharedPreferencesController()->setBoolean(shown, kShownLaunchAtLoginPromptKey);
}

std::string Controller::lastVersion() {
    return sharedPreferencesController()->stringForKey(kLastVersionKey).value_or(std::string(kDefaultLastVersion));
}
// Any difference counts, not just a higher number: with "2.1" stored, a bundle "2.0" also gives
// true. With nothing stored, a bundle "1.0.0" gives false because it equals the fallback.
bool Controller::runningNewVersion() { return lastVersion() != bundleShortVersion(); }
// Call this after the last check of runningNewVersion, which gives false from then on for this
// bundle.
void Controller::storeCurrentVersion() { sharedPreferencesController()->setString(bundleShortVersion(), kLastVersionKey); }

// This pair neither builds the shared instance nor causes the defaults to be registered, and
// defaultValues has no entry for its key.
bool Controller::showMenuIcon() { return defaults().boolForKey(kShowSidelookInMenuBarKey); }
void Controller::setShowMenuIcon(bool show) { defaults().setBool(show, kShowSidelookInMenuBarKey); }

void Controller::setOpensOnOSXLogin(bool opens) {
    // Called for its effect alone: it makes sure the instance exists and the defaults are
    // registered.
    sharedPreferencesController();
    const auto identifier = launcherIdentifier();
    // Applies to switching off as well: without an executable launcher no entry is touched.
    if (!identifier) {
        ZKP_LOG_ERROR(base::format("Unable to obtain launcher bundle ID while setting opens on Login %u",
                                   static_cast<unsigned>(opens ? 1 : 0)));
        return;
    }
    const sys::LoginItems::Item item{.identifier = *identifier,
                                     .name = std::string(kLauncherProgramName),
                                     .executable = launcherPath(),
                                     .arguments = {}};
    // The result is not used: a failed write reads back as "not registered".
    (void)sys::LoginItems::setEnabled(item, opens);
}

bool Controller::opensOnOSXLogin() {
    sharedPreferencesController();
    const auto identifier = launcherIdentifier();
    // The answer comes from the login item itself and not from a stored preference, so no setting
    // has to be kept in step with it.
    return identifier && sys::LoginItems::isEnabled(*identifier);
}

// Despite its name this tells whether the login item is enabled, not how the running process was
// started.
bool Controller::launchedAtLogin() { return opensOnOSXLogin(); }
void Controller::setLaunchedAtLogin(bool launched) { setOpensOnOSXLogin(launched); }

std::string Controller::launcherPath() {
    {
        // The block ends before the process lookup, so the mutex is held just long enough to copy
        // the override.
        std::lock_guard lock(gLauncherPathMutex);
        if (gLauncherPath) return *gLauncherPath;
    }
    const auto self = sys::executablePathOfProcess(::getpid());
    if (!self) return {};
    const auto slash = self->rfind('/');
    // Keeps everything up to and including the last slash: "/opt/app/client" has it at 8, so the
    // first 9 characters give "/opt/app/ZKW Launcher". Without a slash the bare program name
    // remains, which is relative to the working directory.
    return self->substr(0, slash == std::string::npos ? 0 : slash + 1) + std::string(kLauncherProgramName);
}

void Controller::setLauncherPath(std::optional<std::string> path) {
    std::lock_guard lock(gLauncherPathMutex);
    gLauncherPath = std::move(path);
}
