// The delegate's observers: the remote configuration (turn-away, the locale alert, the menu tag sets), a
// new web service version, page status messages, the accountant status and menu clicks; and the analytics
// set-up, the launch tracking and the sign-up origin.

#include <algorithm>

#include "app/ZKPUserCompanyContext.h"
#include "base/Ascii.h"
#include "base/Bundle.h"
#include "base/Date.h"
#include "base/DateFormatter.h"
#include "base/Format.h"
#include "base/Locale.h"
#include "base/NotificationCenter.h"
#include "base/ProcessInfo.h"
#include "base/Random.h"
#include "base/SequenceChecker.h"
#include "base/UserDefaults.h"
#include "config/ZKPAppConfig.h"
#include "net/URL.h"
#include "net/URLCache.h"
#include "ui/Alert.h"
#include "ui/Application.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "uiNavigation/ZKCloudAppDelegate.h"
#include "uiNavigation/ZKCloudAppDelegateServices.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNMessage.h"
#include "uiNavigation/ZKWWebStatusRequest.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"
#include "sys/Workspace.h"
#include "utilities/MacEnvironmentUtils.h"
#include "utilities/String+Helpers.h"
#include "utilities/ZKNAnalyticsCommonCalculatedProperties.h"
#include "utilities/ZKNAnalyticsCommonProperties.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"
#include "zkw/ZKTContext.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWConfigurationManager.h"

namespace {

// Turns notifications into state of the delegate and into analytics events.
// registerForNotifications ties six notification names to handler methods, and the handlers hold
// the delegate only weakly. A configuration change first settles the turn-away state, which
// decides whether the status item exists, then may show the locale alert, and last replaces the
// menu tag sets. Events leave by two routes: the local track function sends segments exactly as
// given, while trackEvent fills in the front window's feature when it gets none. The analytics
// set-up also stores a lasting tracking id, and the launch check relies on a flag kept in the user
// defaults between runs.
constexpr std::string_view kAppTurnAwayDidChangeNotification = "APP_TURN_AWAY_DID_CHANGE_NOTIFICATION";
constexpr std::string_view kWebViewsMustRefreshNotification = "WEBVIEWS_MUST_REFRESH_NOTIFICATION";
constexpr std::string_view kLocalizationPreferencePane = "/System/Library/PreferencePanes/Localization.prefPane";

// The configuration sections of the five menu tag sets.
constexpr std::string_view kBrevonMenuSection = "ZKPBrevonMenu";
constexpr std::string_view kBrevonMarlectMenuSection = "ZKPBrevonMarlectMenu";
constexpr std::string_view kPayrollMenuSection = "ZKPPayrollMenu";
constexpr std::string_view kNotPayrollMenuSection = "ZKPNotPayrollMenu";
constexpr std::string_view kAccountantMenuSection = "ZKPAccountantMenu";

base::UserDefaults& defaults() { return base::UserDefaults::standard(); }

// An event is dropped without notice when there is no shared tracker, so callers need no check of
// their own. An absent segments value is passed on as absent.
void track(const std::string& category, const std::string& action, const std::optional<base::Dictionary>& segments) {
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackEvent(category, action, segments);
}

// Only the keys of the section count as tags; the values beside them are ignored. A section
// without entries gives an empty set.
ZKCloudAppDelegate::TagSet keysOfSection(std::string_view section) {
    ZKCloudAppDelegate::TagSet keys;
    for (const auto& [key, value] : ZKWConfigurationManager::sharedInstance()->configurationForKey(section, false))
        keys.insert(key);
    return keys;
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again. With "A_B", "_" and " > ", the hit at 1 gives "A > B" and the search goes on
// at 4. The searched text must not be empty, because an empty one matches at every position and
// the loop would not end.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The text of a value at a key path of dictionaries ("metaData.st"); "(null)" when missing.
std::string textAt(const base::Dictionary& entry, std::string_view first, std::string_view second = {}) {
    const base::Value* value = entry.find(std::string(first));
    if (value && !second.empty()) {
        // A first value that is not a dictionary ends up as a null pointer here, so a broken path
        // reads the same as a missing one.
        const base::Dictionary* inner = value->asDictionary();
        value = inner ? inner->find(std::string(second)) : nullptr;
    }
    // An explicit null prints like a missing value, which keeps the number of fields in a log line
    // constant.
    return value && !value->isNull() ? value->stringValue() : "(null)";
}

}  // namespace

// ---- Registration

void ZKCloudAppDelegate::registerForNotifications() {
    ZK_DCHECK_MAIN_THREAD();
    auto& centre = base::NotificationCenter::defaultCenter();
    // The stored closures hold a weak pointer, so registering does not keep the delegate alive.
    // Each call locks it for as long as the handler runs, and does nothing once the delegate is
    // gone.
    std::weak_ptr<ZKCloudAppDelegate> weak = self();
    auto on = [&](std::string_view name, std::function<void(ZKCloudAppDelegate&, const base::Notification&)> handler) {
        // The handler is copied into the closure because the parameter ends with this call. Each
        // run of registerForNotifications appends six more entries to observations_, so it is
        // meant to run once per delegate.
        observations_.push_back(centre.addObserver(name, nullptr, [weak, handler](const base::Notification& notification) {
            if (auto delegate = weak.lock()) handler(*delegate, notification);
        }));
    };
    on(kZKWStatusNotification, [](auto& d, const auto& n) { d.handleZKWStatusUpdate(n); });
    // Both configuration notifications run the same handler in full. Only its turn-away part
    // returns early when nothing has changed.
    on(ZKWConfigAvailableNotification, [](auto& d, const auto&) { d.configurationChanged(); });
    on(ZKWConfigDidChangeNotification, [](auto& d, const auto&) { d.configurationChanged(); });
    on(AccountantStatusChangedNotification, [](auto& d, const auto& n) { d.accountantStatusChanged(n); });
    on(ui::kMenuDidSendActionNotification, [](auto& d, const auto& n) { d.menuItemClicked(n); });
    on(ZKPN_ZKW_VERSION_CHANGED, [](auto& d, const auto&) { d.zkwVersionChanged(); });
}

// ---- Configuration and turn-away

void ZKCloudAppDelegate::configurationChanged() {
    setupTurnAwayProperties(false);
    auto manager = ZKWConfigurationManager::sharedInstance();
    const auto ftu = manager->configurationForKey("ZKWFTUWindowController", false);
    const base::Value* locales = ftu.find("ALERT_DIALOG_LOCALE_CONFIGURATIONS");
    const base::Dictionary* configurations = locales ? locales->asDictionary() : nullptr;
    // A missing or wrongly typed value becomes an empty dictionary. The call is still made then,
    // because it also clears the locale entry remembered from an earlier configuration.
    if (shouldDisplayAlertDialogForLocales(configurations ? *configurations : base::Dictionary{}))
        showCustomizeLocaleSettingsAlert();
    // The alert is modal, so when it was shown these sets stay as they were until the user has
    // answered. Each set is replaced and not merged, so a tag that has left the configuration
    // leaves the set too.
    zkwBrevonOnlyMenuItems_ = keysOfSection(kBrevonMenuSection);
    zkwBVAndMarlectOnlyMenuItems_ = keysOfSection(kBrevonMarlectMenuSection);
    zkwPayrollOnlyMenuItems_ = keysOfSection(kPayrollMenuSection);
    zkwNotPayrollOnlyMenuItems_ = keysOfSection(kNotPayrollMenuSection);
    zkwAccountantMenuItems_ = keysOfSection(kAccountantMenuSection);
}

void ZKCloudAppDelegate::setupTurnAwayProperties(bool silent) {
    const auto section = ZKWConfigurationManager::sharedInstance()->configurationForKey(kConfigurationSection, false);
    // The entry is chosen per distribution channel: for a channel "X" the key is
    // "APP_TURN_AWAY_PROPERTIES_X".
    const base::Value* entry =
        section.find(base::format("%@_%@", "APP_TURN_AWAY_PROPERTIES", ZKWCommon::getDistributionChannel()));
    std::optional<base::Dictionary> properties;
    if (entry && entry->asDictionary()) properties = *entry->asDictionary();
    // Equal properties, including absent before and absent now, stop here. Without this check each
    // configuration notification would send the event again and touch the status item.
    if (properties == appTurnedAwayProperties_) return;
    // The new value must be stored before the next call, which posts this member to the observers.
    appTurnedAwayProperties_ = std::move(properties);
    turnAwayPropertiesDidChange(silent);
}

// The silent flag holds back only the event and the notification; the status item follows the new
// state in both cases.
void ZKCloudAppDelegate::turnAwayPropertiesDidChange(bool silent) {
    const bool turnedAway = isAppTurnedAway();
    if (!silent) {
        trackEvent("General", turnedAway ? "AppTurnedAway" : "AppTurnAwayLifted");
        // When the turn-away is lifted there are no properties, and observers receive an empty
        // dictionary.
        base::NotificationCenter::defaultCenter().post(kAppTurnAwayDidChangeNotification,
                                                       std::static_pointer_cast<void>(self()),
                                                       appTurnedAwayProperties_.value_or(base::Dictionary{}));
    }
    if (turnedAway) removeStatusItemController();
    else createStatusItemController();
}

// Besides answering, this stores the entry for the current country in systemLocaleConfig_, or
// clears it, whether or not this is a first launch. The alert reads its texts from there, so this
// call has to come first.
bool ZKCloudAppDelegate::shouldDisplayAlertDialogForLocales(const base::Dictionary& configurations) {
    const base::Value* entry = configurations.find(base::Locale::currentLocale().countryCode());
    systemLocaleConfig_ = entry && entry->asDictionary() ? std::optional(*entry->asDictionary()) : std::nullopt;
    // Both conditions are needed: the first-launch flag is set, and the configuration has a
    // dictionary under the user's country code.
    return defaults().boolForKey("FirstTimeLaunch") && systemLocaleConfig_.has_value();
}

void ZKCloudAppDelegate::showCustomizeLocaleSettingsAlert() {
    ZK_DCHECK_MAIN_THREAD();
    const base::Dictionary config = systemLocaleConfig_.value_or(base::Dictionary{});
    auto text = [&](std::string_view key) {
        const base::Value* value = config.find(std::string(key));
        // A missing text leaves an empty gap in the message instead of stopping the alert.
        return value ? value->stringValue() : std::string();
    };
    auto alert = ui::Alert::make();
    alert->setMessageText(base::format(
        localized("ALERT.MESSAGE.CHANGE_LANGUAGE",
                  "Let’s quickly customize Zelkara for your region. Go to your system preferences, and set the primary "
                  "language to English (%@) and the region to %@"),
        text("ENGLISH_LANGUAGE_TYPE"), text("REGION_NAME")));
    // The order of the buttons matters: the answer is compared with the first button's code below,
    // so the preferences button has to be added first.
    alert->addButton(localized("ALERT.BUTTON.PREFERENCES", "Open Preferences"));
    alert->addButton(localized("ALERT.BUTTON.CANCEL", "Cancel"));
    const std::int64_t answer = alert->runModal();
    // Sent after the alert has closed and whichever button was chosen, so it counts showings and
    // not consent.
    track("AppStart", "AppChangeLocaleDialogShown", std::nullopt);
    if (answer != ui::kAlertFirstButtonReturn) return;
    // A failure to open the pane is only logged; the quit action below is sent all the same.
    if (auto opened = sys::Workspace::shared().openFile(std::string(kLocalizationPreferencePane), "System Preferences");
        !opened)
        ZKP_LOG_ERROR(base::format("Can't open the region settings: %@", opened.error().description()));
    auto& app = ui::Application::shared();
    (void)app.sendAction("tarskQuitAction:", app.delegate(), nullptr);  // the delegate is this object: it runs
}

// ---- Web service version and page status

void ZKCloudAppDelegate::zkwVersionChanged() {
    // The caches are emptied before any window is told of the new version or asked to refresh, so
    // that a reload is not answered with responses of the old one.
    if (auto cache = net::URLCache::shared()) cache->removeAllCachedResponses();
    // The hook is optional and may be empty, so it is tested before the call.
    if (const auto wipe = ZKCloudAppDelegateServices::shared()->wipeOutAllZKWCacheFolders) wipe();
    (void)parentToChild(ZKNMessage::make(kZKWVersionDidChange));  // every window hears it; no answer is read
    auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
    // The object of the notification is the user context of the front company, or null when no
    // company is in front.
    base::NotificationCenter::defaultCenter().post(kWebViewsMustRefreshNotification,
                                                   front ? front->userCompanyContext() : nullptr,
                                                   base::Dictionary{{"FULL_REFRESH_REQUIRED", true}});
}

void ZKCloudAppDelegate::handleZKWStatusUpdate(const base::Notification& notification) {
    // A notification from any other kind of sender is ignored.
    auto request = std::dynamic_pointer_cast<ZKWWebStatusRequest>(notification.senderObject());
    if (!request) return;
    const std::string& message = request->getMessage();
    if (base::asciiEqualsIgnoringCase(message, "rum/data")) {
        const auto arguments = base::ProcessInfo::shared().arguments();
        // Timing data is logged only when the app was started with the performance argument;
        // otherwise the entries are not even read.
        if (std::ranges::find(arguments, ZKWCommon::kLaunchArgumentLogPerformance) == arguments.end()) return;
        const base::Value* data = request->getProperties().find("data");
        const base::Array* entries = data ? data->asArray() : nullptr;
        if (!entries) return;
        // This call has a second effect: it logs the resource entries itself while it looks for
        // the page entry.
        if (auto pageLoad = getPageLoadObj(*entries)) logPageLoadDetails(*pageLoad);
    } else if (base::asciiEqualsIgnoringCase(message, "embedded-controller-did-initialize")) {
        checkRolesAndSku();
        hideOrUnhideMenuItems();
    }
}

// Splits a mixed list. Entries whose metaData has an "x" key are logged at once as resources, and
// the last of the other dictionaries is returned as the page load. For page A, a resource and page
// B, the resource is logged and B is returned. Elements that are not dictionaries are skipped, and
// a list without a page entry gives no value.
std::optional<base::Dictionary> ZKCloudAppDelegate::getPageLoadObj(const base::Array& entries) {
    std::optional<base::Dictionary> pageLoad;
    for (const auto& element : entries) {
        const base::Dictionary* entry = element.asDictionary();
        if (!entry) continue;
        const base::Value* meta = entry->find("metaData");
        const base::Dictionary* metaData = meta ? meta->asDictionary() : nullptr;
        if (metaData && metaData->find("x")) logResourceDetails(*entry);
        else pageLoad = *entry;
    }
    return pageLoad;
}

void ZKCloudAppDelegate::logPageLoadDetails(const base::Dictionary& entry) {
    ZKP_LOG_INFO(base::format("[ZKWPerfLog] ,PageName,%@,StartTime,%@,EndTime,%@,TotalTime,%@,ms;", textAt(entry, "action"),
                              textAt(entry, "metaData", "st"), textAt(entry, "metaData", "et"),
                              textAt(entry, "measures", "tt")));
}

// The "action" field means something else here than in logPageLoadDetails: it holds the resource
// name, while the page name comes from "s" in the metaData.
void ZKCloudAppDelegate::logResourceDetails(const base::Dictionary& entry) {
    ZKP_LOG_INFO(base::format("[ZKWPerfResourceLog] ,PageName,%@,ResourceName,%@,StartTime,%@,EndTime,%@,TotalTime,%@,ms;",
                              textAt(entry, "metaData", "s"), textAt(entry, "action"), textAt(entry, "metaData", "st"),
                              textAt(entry, "metaData", "et"), textAt(entry, "measures", "tt")));
}

std::string ZKCloudAppDelegate::getFormattedTimeFromTimestamp(double milliseconds) {
    base::DateFormatter formatter;
    formatter.setDateFormat("HH:mm:ss:SSS");
    // The date type counts in seconds, hence the division: 1500 milliseconds become 1.5 seconds,
    // shown in UTC as 00:00:01:500.
    return formatter.stringFromDate(base::Date::fromTimeIntervalSince1970(milliseconds / 1000.0));
}

// ---- Accountant status and menu clicks

void ZKCloudAppDelegate::accountantStatusChanged(const base::Notification& notification) {
    auto context = std::dynamic_pointer_cast<ZKTContext>(notification.senderObject());
    if (!context) return;
    // Any status other than these two leaves isAccountant_ at its last value.
    if (context->accountantStatus() == ZKTContext::kStatusNotAccountant) isAccountant_ = false;
    else if (context->accountantStatus() == ZKTContext::kStatusAccountant) isAccountant_ = true;
}

void ZKCloudAppDelegate::menuItemClicked(const base::Notification& notification) {
    ZK_DCHECK_MAIN_THREAD();
    auto menu = notification.objectAs<ui::Menu>();
    const base::Value* itemValue = notification.userInfo.find(std::string(ui::kMenuItemKey));
    auto item = itemValue ? itemValue->asObjectOf<ui::MenuItem>() : nullptr;
    if (!menu || !item) return;
    std::vector<std::string> titles;  // innermost first
    auto top = menu;
    // Climbs from the clicked menu to its root. A title is stored only for a menu that has a
    // parent, so the root's own title does not enter the path.
    while (auto super = top->supermenu()) {
        titles.push_back(top->title());
        top = super;
    }
    // An item directly in the main menu has no titles and goes on to the context menu check below.
    if (top == ui::Application::shared().mainMenu() && !titles.empty()) {
        const auto& event = ui::Application::shared().currentEvent();
        // A key press as the current event means that the item was chosen by keyboard; with no
        // current event the click counts as "Menu".
        const std::string category = event && event->type == ui::EventType::KeyDown ? "Shortcut" : "Menu";
        std::string path;
        // The titles were gathered from the inside out, so they are read backwards. For "PDF" in
        // Export under File, the list is Export, File; the path grows to "File_Export_", and with
        // the item's title it becomes "File > Export > PDF".
        for (auto it = titles.rbegin(); it != titles.rend(); ++it) path = base::format("%@%@_", path, *it);
        path = replaceAll(base::format("%@%@", path, item->title()), "_", " > ");
        track(category, "ItemSelected",
              base::Dictionary{{"menuItem", path},
                               {"feature", item->title().empty() ? std::string("AllWindowsClosed") : item->title()}});
        return;
    }
    // Outside the main menu only items with this action are tracked.
    if (item->action() != "forwardContextMenuAction:") return;
    base::Dictionary segments{{"menuItem", replaceAll(item->title(), "_", " > ")}};
    auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
    // The feature segment is left out altogether when there is no front window.
    if (auto window = front ? front->frontZKWWindowController() : nullptr)
        segments.set("feature", base::Value(window->getTrackingFeature()));
    track("ContextualMenu", "ItemSelected", segments);
    const base::Dictionary* element = item->representedObject().asDictionary();
    const base::Value* link = element ? element->find("WebElementLinkURL") : nullptr;
    // Items that carry no link stop after the first event; a link adds a second event for the page
    // load.
    if (!link || link->isNull()) return;
    std::string feature;
    // Only the last part of the path is sent: a link ending in /reports/sales gives "sales". A
    // link that cannot be parsed leaves the feature empty.
    if (auto url = net::URL::parse(link->stringValue())) feature = url->lastPathComponent();
    track("NewWindow", "LoadPage", base::Dictionary{{"initiator", "ContextualMenu"}, {"feature", feature}});
}

// ---- Analytics

void ZKCloudAppDelegate::trackEvent(const std::string& category, const std::string& action,
                                    const std::optional<base::Dictionary>& segments) {
    // Segments passed by the caller go out unchanged, even an empty dictionary, and no feature is
    // added to them.
    track(category, action, segments ? segments : std::optional(base::Dictionary{{"feature", getFeature()}}));
}

// Gives an empty string when there is no front company or it has no front window.
std::string ZKCloudAppDelegate::getFeature() const {
    auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
    auto window = front ? front->frontZKWWindowController() : nullptr;
    return window ? window->getTrackingFeature() : std::string();
}

void ZKCloudAppDelegate::setupAnalytics() {
    ZK_DCHECK_MAIN_THREAD();
    auto common = std::make_shared<ZKNAnalyticsCommonProperties>();
    const base::Dictionary& info = base::Bundle::main()->infoDictionary();
    auto infoText = [&](std::string_view key) {
        const base::Value* value = info.find(std::string(key));
        return value ? value->stringValue() : std::string();
    };
    // Joins the short version and the build, for example "5.2 (1043)".
    common->appVersion = base::format("%@ (%@)", infoText("CFBundleShortVersionString"), infoText("CFBundleVersion"));
    common->appChannel = ZKWCommon::getDistributionChannel();
    common->os = MacEnvironmentUtils::getOSVersion();
    const ui::Rect screen = MacEnvironmentUtils::getScreenResolutionRect();
    // The format prints no decimals, as in "1440 x 900".
    common->screenResolution = base::format("%.f x %.f", screen.width, screen.height);
    std::string trackingId = defaults().stringForKey("trackingId").value_or("");
    // An id stored as empty counts as missing. A new one is written back at once, so later
    // launches report the same id; this happens even when there is no tracker.
    if (trackingId.empty()) {
        trackingId = base::uuidString();
        defaults().setObject(base::Value(trackingId), "trackingId");
    }
    common->trackingId = trackingId;
    auto calculated = ZKNAnalyticsCommonCalculatedProperties::make();
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) {
        tracker->setupUserData(nullptr, common);
        tracker->setCalculatedProperties(calculated);
    }
}

void ZKCloudAppDelegate::trackAppLaunchAndCheckForCrash() {
    ZK_DCHECK_MAIN_THREAD();
    trackEvent("AppStart", "AppLaunched");
    // A 1 found here was left by the previous run. A normal quit therefore has to store another
    // value, or the next launch reports a possible crash.
    if (defaults().integerForKey("AppLaunchQuitState") == 1) {
        ZKP_LOG_WARNING("Normal quit not recorded last run. App may not have terminated normally.");
        trackEvent("AppStart", "AppMayHaveCrashed");
    }
    // Must come after the check above: set earlier, the flag would make each launch look like one
    // that follows a crash.
    defaults().setInteger(1, "AppLaunchQuitState");
}

void ZKCloudAppDelegate::setupSignupInfo() {
    // Both values are constants written to the shared configuration, so this has to run before
    // anything reads the sign-up origin from it.
    auto config = ZKPAppConfig::sharedInstance();
    config->setSignupPartner("MAC");
    config->setSignupSourceCode("MOB-APP-MAC");
}
