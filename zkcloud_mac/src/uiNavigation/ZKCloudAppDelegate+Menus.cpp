// The main menu's actions, their validation by company edition, user kind, country and session state, the
// about panel, the manual refresh, the window-number counters and the debug menu.

#include <algorithm>
#include <array>
#include <functional>
#include <map>

#include "app/ZKPAppContext.h"
#include "app/ZKPUserCompanyContext.h"
#include "base/Ascii.h"
#include "base/Bundle.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "base/UserDefaults.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "favorites/ZKNFavorites.h"
#include "ui/Alert.h"
#include "ui/Application.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/Window.h"
#include "uiNavigation/BackForwardNavigationCommand.h"
#include "uiNavigation/CloseWindowNavigationCommand.h"
#include "uiNavigation/OpenPreferencesNavigationCommand.h"
#include "uiNavigation/OpenZKWNavigationCommand.h"
#include "uiNavigation/OpenZKWWindowNavigationCommand.h"
#include "uiNavigation/QuitApplicationNavigationCommand.h"
#include "uiNavigation/SignOutNavigationCommand.h"
#include "uiNavigation/SwitchCompanyNavigationCommand.h"
#include "uiNavigation/SwitchVOContextNavigationCommand.h"
#include "uiNavigation/TransformToSidelookNavigationCommand.h"
#include "uiNavigation/ZKCloudAppDelegate.h"
#include "uiNavigation/ZKCloudAppDelegateServices.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNPreferencesWindowControllerInterface.h"
#include "uiNavigation/ZKNSingleSignOnManagerInterface.h"
#include "uiNavigation/ZKNSubWindowControllerInterface.h"
#include "uiNavigation/ZKWWebViewControllerInterface.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"
#include "utilities/Dictionary+Helpers.h"
#include "utilities/ZKPUtilities.h"
#include "web/WebView.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWConfigurationManager.h"

namespace {

// Menu tags with a fixed meaning.
constexpr std::int64_t kCreateTagA = 33;
constexpr std::int64_t kCreateTagB = 3;
constexpr std::int64_t kCompanyTag = 42;
constexpr std::int64_t kNavigateTag = 210;
constexpr std::int64_t kSpecialTagA = 70;
constexpr std::int64_t kSpecialTagB = 60;
constexpr std::int64_t kAccountantClientTag = 211;
constexpr std::int64_t kFullRefreshTag = 125;

constexpr std::string_view kWebViewsMustRefreshNotification = "WEBVIEWS_MUST_REFRESH_NOTIFICATION";
constexpr std::string_view kFullRefreshRequiredKey = "FULL_REFRESH_REQUIRED";

// Actions still enabled while the front company is in company setup.
constexpr std::array<std::string_view, 7> kCompanySetupActions = {
    "tarskQuitAction:", "switchCompany:", "signOut:", "openPreferencesWindow:",
    "openAboutBox:", "refreshConfiguration:", "openConfigurationFile:"};

constexpr std::array<std::string_view, 4> kFormActions = {"trowserPrint:", "trowserSaveClose:", "trowserSaveNew:",
                                                          "trowserSaveSend:"};

// Debug actions that do nothing.
constexpr std::array<std::string_view, 26> kInertDebugActions = {
    "simulateVersionChange:", "simulateSessionTimeout:", "testLocalizationChanges:", "clearStoredZKWVersion:",
    "switchEnvironment:",     "deleteAuthClientData:",   "debugDashboard:",          "loseSidelook:",
    "openErrorSettingsWindow:", "openVexoSearchServiceDemo:", "openZKWWebDebugWindow:", "openServiceCache:",
    "openSidelookTester:",    "openServiceExplorer:",    "openAppStoreSignupTool:",  "openRatingTester:",
    "sidelookOptInControllerAction:", "rehydrateNowAction:", "reloginWithSignout:",  "revokeOAuthToken:",
    "testKeychainItem:",      "toggleCompanyWindows:",   "simulateGoOffline:",       "simulateGoOnline:",
    "simulateSleep:",         "simulateWake:"};

constexpr std::array<std::string_view, 9> kDebugActions = {
    "refreshConfiguration:", "openConfigurationFile:", "clearAppUpdateState:", "clearAllCompanyCache:",
    "clearCurrentCompanyAllCache:", "clearCurrentCompanyServiceCache:", "startNavigationCommand:",
    "crashTheApp:", "crashTheAppTypeTwo:"};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& list, std::string_view action) {
    return std::ranges::find(list, action) != list.end();
}

std::string localized(std::string_view key, std::string_view value, std::optional<std::string> table = std::nullopt) {
    return ZKPAppConfig::sharedInstance()
        ->localizedStringForKey(std::string(key), std::string(value), std::move(table))
        .value_or(std::string(value));
}

std::shared_ptr<ZKNCompanyController> front() {
    return ZKNCompaniesManager::sharedInstance()->frontCompanyController();
}

// A top-level item of the main menu by its localized title ("MainMenu" table).
std::shared_ptr<ui::MenuItem> mainMenuItemTitled(std::string_view key, std::string_view value) {
    auto mainMenu = ui::Application::shared().mainMenu();
    return mainMenu ? mainMenu->itemWithTitle(localized(key, value, std::string("MainMenu"))) : nullptr;
}

bool isGreatBritainOrAustralia() {
    auto path = ZKPAppConfig::sharedInstance()->configurationPath();
    auto country = path ? path->country() : std::nullopt;
    return country && (base::asciiEqualsIgnoringCase(*country, "GB") || base::asciiEqualsIgnoringCase(*country, "AU"));
}

bool modalWindowIsUp() {
    auto& app = ui::Application::shared();
    return app.modalWindow() != nullptr || !app.modalAlerts().empty();
}

std::shared_ptr<ui::WindowDelegate> keyWindowController() {
    auto key = ui::Application::shared().keyWindow();
    return key ? key->delegate() : nullptr;
}

std::shared_ptr<ui::MenuItem> sharedItem(ui::UserInterfaceItem* sender) {
    auto* item = dynamic_cast<ui::MenuItem*>(sender);
    return item ? item->shared_from_this() : nullptr;
}

}  // namespace

// ---- Actions

void ZKCloudAppDelegate::registerMenuActions() {
    using Item = ui::UserInterfaceItem*;
    auto tagOf = [](Item sender) { return sender ? sender->tag() : 0; };
    auto onFront = [this, tagOf](std::string action, void (ZKNCompanyController::*operation)(std::int64_t)) {
        setActionHandler(std::move(action), [operation, tagOf](Item sender) {
            if (auto company = front()) ((*company).*operation)(tagOf(sender));
        });
    };
    onFront("globalAction:", &ZKNCompanyController::globalActionOfType);
    onFront("globalAddAction:", &ZKNCompanyController::openCreateMenuItemWithTag);
    onFront("openCreateMenuAction:", &ZKNCompanyController::trowserActionOfType);
    onFront("trowserAction:", &ZKNCompanyController::trowserActionOfType);
    for (auto action : kFormActions) onFront(std::string(action), &ZKNCompanyController::trowserActionOfType);
    onFront("openCompanyMenuAction:", &ZKNCompanyController::openCompanyMenuItemWithTag);
    onFront("openNavMenuAction:", &ZKNCompanyController::openNavMenuItemWithTag);
    onFront("OpenReportsMenuAction:", &ZKNCompanyController::openReportsMenuItemWithTag);
    onFront("openNavItemAction:", &ZKNCompanyController::openNavItemOfType);
    setActionHandler("prepareForSwitchCompany:", [](Item sender) {
        if (auto company = front()) company->prepareForSwitchCompany(sharedItem(sender));
    });
    setActionHandler("signOut:", [](Item) { std::make_shared<SignOutNavigationCommand>()->beginNavigation(); });
    setActionHandler("newWindow:", [this](Item) { newWindow(); });
    setActionHandler("newAppWindow:", [this](Item sender) { newAppWindow(sender); });
    setActionHandler("selectFavoriteMenuAction:", [this](Item sender) { selectFavoriteMenuAction(sender); });
    setActionHandler("makeNewFavoriteAction:", [](Item) {
        auto company = front();
        if (auto window = company ? company->frontZKWWindowController() : nullptr) window->makeNewFavoriteAction();
    });
    setActionHandler("openEditFavorites:", [this](Item) { openFavoritesPreferences(); });
    setActionHandler("openPreferencesWindow:", [this](Item) { openPreferencesWindow(); });
    setActionHandler("openFavoritesPreferences:", [this](Item) { openFavoritesPreferences(); });
    setActionHandler("openAboutBox:", [this](Item) { openAboutBox(); });
    setActionHandler("syncNowAction:", [this, tagOf](Item sender) {
        syncNow(sender, "Shortcut", tagOf(sender) == kFullRefreshTag);
    });
    for (const char* inert : {"switchCompany:", "openHUIPage:", "resetUserDefaultsWithChannel:"})
        setActionHandler(inert, [](Item) {});

    // Debug menu.
    setActionHandler("refreshConfiguration:", [](Item) { ZKWConfigurationManager::sharedInstance()->refreshConfiguration(); });
    setActionHandler("openConfigurationFile:", [](Item) { ZKWConfigurationManager::sharedInstance()->openConfigurationFile(); });
    setActionHandler("clearAppUpdateState:", [this](Item) {
        const auto clear = ZKCloudAppDelegateServices::shared()->clearAppUpdateState;
        if (zknappupdate_ && clear) clear(*zknappupdate_);
    });
    auto wipe = [this](std::string action, std::function<void()> ZKCloudAppDelegateServices::*hook) {
        setActionHandler(std::move(action), [hook](Item) {
            if (const auto run = (*ZKCloudAppDelegateServices::shared()).*hook) run();
        });
    };
    wipe("clearAllCompanyCache:", &ZKCloudAppDelegateServices::wipeOutAllZKWCacheFolders);
    wipe("clearCurrentCompanyAllCache:", &ZKCloudAppDelegateServices::wipeOutZKWCurrentCacheFolder);
    wipe("clearCurrentCompanyServiceCache:", &ZKCloudAppDelegateServices::wipeOutZKWCurrentCacheDataFolder);
    setActionHandler("startNavigationCommand:", [this](Item sender) { startNavigationCommand(sender); });
    setActionHandler("crashTheApp:", [this](Item) { crashTheApp(); });
    setActionHandler("crashTheAppTypeTwo:", [this](Item) { crashTheApp(); });
    for (auto inert : kInertDebugActions) setActionHandler(std::string(inert), [](Item) {});
}

void ZKCloudAppDelegate::newWindow() {
    ZK_DCHECK_MAIN_THREAD();
    auto command = std::make_shared<OpenZKWWindowNavigationCommand>();
    command->setWindowInitiator("FileMenu");
    const auto realmId = ZKPAppContext::sharedInstance()->currentRealmId();
    const bool accountant =
        realmId && base::UserDefaults::standard().boolForKey(base::format("%@-isAccountant", *realmId));
    command->setZkwSmartLink(accountant ? "clients" : "homepage");
    command->beginNavigation();
}

void ZKCloudAppDelegate::newAppWindow(ui::UserInterfaceItem* sender) {
    ZK_DCHECK_MAIN_THREAD();
    auto item = sharedItem(sender);
    if (!item) return;
    const base::Value& link = item->representedObject();
    const std::string* text = link.asString();
    if (!text || !text->starts_with("http")) return;
    const auto section = ZKWConfigurationManager::sharedInstance()->configurationForKey(kConfigurationSection);
    const std::string prefix = ZKWCommon::getZkwBaseUrl() + zkwUrlStringForKey(section, "app");
    const std::string route = !prefix.empty() && text->starts_with(prefix) ? text->substr(prefix.size()) : std::string();
    auto command = std::make_shared<OpenZKWWindowNavigationCommand>();
    command->setOkToOpenExisting(ZKWCommon::isPathForExistingTransaction(route));
    command->setZkwSmartLink(route);
    command->setZkwDeepLink(std::nullopt);
    command->setWindowInitiator("ContextualMenu");
    command->beginNavigation();
}

void ZKCloudAppDelegate::selectFavoriteMenuAction(ui::UserInterfaceItem* sender) {
    ZK_DCHECK_MAIN_THREAD();
    auto item = sharedItem(sender);
    auto favorite = item ? item->representedObject().asObjectOf<ZKNFavorites>() : nullptr;
    if (!favorite || !favorite->fullURL() || !favorite->fullURL()->starts_with("http")) return;
    auto company = front();
    std::shared_ptr<OpenZKWNavigationCommand> command;
    if (company && company->frontZKWWindowController()) command = std::make_shared<OpenZKWNavigationCommand>();
    else command = std::make_shared<OpenZKWWindowNavigationCommand>();
    command->setMakeWindowKey(true);
    command->setZkwSmartLink(favorite->shortURL());
    command->setZkwDeepLink(std::nullopt);
    command->setWindowInitiator("OpenFavorite");
    command->beginNavigation();
}

void ZKCloudAppDelegate::openFavoritesPreferences() {
    ZK_DCHECK_MAIN_THREAD();
    if (!preferencesWindowController_) {
        if (const auto make = ZKCloudAppDelegateServices::shared()->makePreferencesWindowController)
            preferencesWindowController_ = make();
    }
    if (preferencesWindowController_) preferencesWindowController_->openFavoritesPreferences();
}

void ZKCloudAppDelegate::openAboutBox() {
    ZK_DCHECK_MAIN_THREAD();
    auto bundle = base::Bundle::main();
    auto info = [&](std::string_view key) {
        const base::Value* value = bundle->infoDictionary().find(std::string(key));
        return value && value->isString() ? *value->asString() : std::string();
    };
    const std::string shortVersion = info("CFBundleShortVersionString");
    const std::string build = info("CFBundleVersion");
    const std::string channel = ZKWCommon::getDistributionChannel();
    const auto companyVersion = ZKPUtilities::getZKWVersionForCurrentCompany();
    const std::string version = companyVersion
                                    ? base::format("%@ (%@) (%@) (%@) ", shortVersion, build, *companyVersion, channel)
                                    : base::format("%@ (%@) (%@) ", shortVersion, build, channel);
    auto& app = ui::Application::shared();
    if (const std::string engine = ZKWCommon::getWebkitVersion(); !engine.empty()) {
        app.orderFrontStandardAboutPanel({{"Version", engine}, {"ApplicationVersion", version}});
    } else {
        app.orderFrontStandardAboutPanel();
    }
}

void ZKCloudAppDelegate::syncNow(ui::UserInterfaceItem* sender, const std::string& trackingCategory, bool refreshAll) {
    ZK_DCHECK_MAIN_THREAD();
    (void)sender;  // the category says where it came from
    auto company = front();
    auto signOn = company ? company->signOnManager() : nullptr;
    if (company && company->isOnline() && !(signOn && signOn->loginInProgress())) {
        company->syncDataInBackground();
        if (company->isSessionHydrated()) {
            base::NotificationCenter::defaultCenter().post(kWebViewsMustRefreshNotification,
                                                           company->userCompanyContext(),
                                                           base::Dictionary{{std::string(kFullRefreshRequiredKey), refreshAll}});
            trackEvent(trackingCategory, "ReloadWebViews");
        }
        return;
    }
    base::NotificationCenter::defaultCenter().post(kOfflineNavigationFailedNotification,
                                                   std::static_pointer_cast<void>(self()));
}

// ---- Window numbers

std::string ZKCloudAppDelegate::newWindowNumberForType(const std::string& type) {
    ZK_DCHECK_MAIN_THREAD();
    if (const base::Value* last = windowNumbers_.find(type); last && last->isNumber()) {
        const std::int64_t next = last->integerValue() + 1;
        windowNumbers_.set(type, base::Value(next));
        return std::to_string(next);
    }
    windowNumbers_.set(type, base::Value(std::int64_t{1}));
    return {};
}

void ZKCloudAppDelegate::resetWindowNumberCounterForType(const std::string& type) {
    ZK_DCHECK_MAIN_THREAD();
    (void)windowNumbers_.remove(type);  // absent: nothing to reset
}

// ---- Validation

std::optional<bool> ZKCloudAppDelegate::validateMenuItem(ui::MenuItem& item) {
    ZK_DCHECK_MAIN_THREAD();
    if (item.action() == "tarskQuitAction:") return true;
    if (contains(kDebugActions, item.action()) || contains(kInertDebugActions, item.action()))
        return validateDebugMenuItem(item);
    return validate(item, &item);
}

std::optional<bool> ZKCloudAppDelegate::validateUserInterfaceItem(const ui::UserInterfaceItem& item) {
    ZK_DCHECK_MAIN_THREAD();
    return validate(item, nullptr);
}

bool ZKCloudAppDelegate::validateDebugMenuItem(const ui::UserInterfaceItem& item) {
    (void)item;  // all of them
    return true;
}

void ZKCloudAppDelegate::hideMenuItemWithTag(const std::string& tag, const std::shared_ptr<ui::MenuItem>& menu) {
    auto submenu = menu ? menu->submenu() : nullptr;
    if (!submenu) return;
    const std::int64_t value = base::Value(tag).integerValue();
    for (const auto& item : submenu->items())
        if (item->tag() == value) item->setHidden(true);
}

bool ZKCloudAppDelegate::validate(const ui::UserInterfaceItem& item, ui::MenuItem* menuItem) {
    const std::string& action = item.action();
    const std::int64_t tag = item.tag();
    const std::string tagText = std::to_string(tag);
    auto company = front();

    // 1. Company setup.
    if (company && company->isInCompanySetup() && !contains(kCompanySetupActions, action)) return false;

    // 2. Country rules.
    const bool countryRuleTag = tag == kCreateTagA || tag == kCreateTagB || tag == kCompanyTag || tag == kNavigateTag;
    if (isGreatBritainOrAustralia()) {
        if (tag == kCreateTagA || tag == kCreateTagB) hideMenuItemWithTag(tagText, mainMenuItemTitled("1275.title", "Create"));
        else if (tag == kCompanyTag) hideMenuItemWithTag(tagText, mainMenuItemTitled("1132.title", "Company"));
        else if (tag == kNavigateTag) hideMenuItemWithTag(tagText, mainMenuItemTitled("1147.title", "Navigate"));
    } else if (countryRuleTag && menuItem && menuItem->isHidden()) {
        menuItem->setHidden(false);
    }

    // 3. Special edition or role.
    if ((tag == kSpecialTagA || tag == kSpecialTagB) && menuItem) {
        if (isSpecialSkuOrRole()) menuItem->setHidden(true);
        else if (menuItem->isHidden()) menuItem->setHidden(false);
    }

    // 4. Availability from the tag sets.
    auto setToolTip = [menuItem](std::string text) {
        if (menuItem) menuItem->setToolTip(std::move(text));
    };
    bool available = true;
    if (zkwAccountantMenuItems_.contains(tagText)) {
        if (isAccountant_) {
            setToolTip({});
            available = tag != kAccountantClientTag || !(company && company->isClientCompany());
        } else {
            setToolTip(localized("TOOL_TIP_FOR_ACCOUNTANT_MENU", "To Enable this menu, you must an Accountant account"));
            available = false;
        }
    }
    if (ZKWCommon::isAppStoreDistributionChannel()) {
        const bool brevon = company && company->isBrevonCompany();
        const bool marlect = company && company->isMarlectCompany();
        if (zkwBrevonOnlyMenuItems_.contains(tagText) && brevon) available = false;
        if (zkwBVAndMarlectOnlyMenuItems_.contains(tagText) && (brevon || marlect)) available = false;
        if (zkwPayrollOnlyMenuItems_.contains(tagText) && !ZKPAppContext::sharedInstance()->hasPayrollEntitlement())
            available = false;
    }
    if (zkwNotPayrollOnlyMenuItems_.contains(tagText)) {
        if (company && company->isPayrollEnabled()) {
            setToolTip(localized("TOOL_TIP_FOR_MARLECT_MENU", "This menu only works for non-payroll companies"));
            available = false;
        } else {
            setToolTip({});
            available = true;
        }
    }

    // 5. By action.
    const bool hydrated = company && company->isSessionHydrated();
    const bool locked = company && company->isUiLocked();
    const bool signedIn = company && company->isLoggedIn();
    const bool usable = hydrated && !locked;
    if (action == "openNavItemAction:" || action == "globalAction:") return available && usable;
    if (action == "openCreateMenuAction:" || action == "openCompanyMenuAction:" || action == "openNavMenuAction:" ||
        action == "OpenReportsMenuAction:")
        return available && usable && company->frontZKWWindowController() != nullptr;
    if (action == "openEditFavorites:" || action == "selectFavoriteMenuAction:")
        return company && available && usable && !modalWindowIsUp();
    if (action == "makeNewFavoriteAction:")
        return std::dynamic_pointer_cast<ZKWWindowControllerInterface>(keyWindowController()) && available && usable &&
               !modalWindowIsUp();
    if (action == "signOut:")
        return hydrated || signedIn || (company && (company->presentingHydrationError() || company->inRelogin()));
    if (action == "switchCompany:" || action == "prepareForSwitchCompany:")
        return hydrated || signedIn || (company && company->presentingHydrationError());
    if (action == "newWindow:") return signedIn && !modalWindowIsUp();
    if (contains(kFormActions, action)) {
        if (locked) return false;
        auto controller = keyWindowController();
        if (auto web = std::dynamic_pointer_cast<ZKWWindowControllerInterface>(controller)) {
            auto container = web->zkwWebViewController();
            return container && container->canHandleAction(action);
        }
        if (std::dynamic_pointer_cast<ZKNSubWindowControllerInterface>(controller)) return action == "trowserPrint:";
        return false;
    }
    if (action == "syncNowAction:") {
        auto signOn = company ? company->signOnManager() : nullptr;
        return company && company->isOnline() && !(signOn && signOn->loginInProgress()) && !locked;
    }
    return !locked;
}

// ---- Edition and role rules

void ZKCloudAppDelegate::checkRolesAndSku() {
    ZK_DCHECK_MAIN_THREAD();
    hasSpecialSkuOrRole_ = false;
    const auto section = ZKWConfigurationManager::sharedInstance()->configurationForKey(kConfigurationSection, false);
    const base::Value* rules = section.find("MENU_UPDATE_SKU_RULES");
    const base::Array* list = rules ? rules->asArray() : nullptr;
    if (!list || list->empty()) return;
    auto company = front();
    auto window = company ? company->frontZKWWindowController() : nullptr;
    auto container = window ? window->zkwWebViewController() : nullptr;
    auto view = container ? container->webView() : nullptr;
    if (!view) return;
    // Only plain identifiers are spliced into the script.
    auto isIdentifier = [](const std::string& text) {
        return !text.empty() && std::ranges::all_of(text, [](char c) { return base::isAsciiAlnum(c) || c == '_'; });
    };
    for (const auto& rule : *list) {
        const base::Dictionary* entry = rule.asDictionary();
        if (!entry) continue;
        const base::Value* type = entry->find("RuleType");
        const base::Value* details = entry->find("RuleDetails");
        const base::Dictionary* detail = details ? details->asDictionary() : nullptr;
        const base::Value* basedOn = detail ? detail->find("BasedOn") : nullptr;
        const base::Value* value = detail ? detail->find("value") : nullptr;
        if (!type || !type->isString() || !basedOn || !basedOn->isString() || !value) continue;
        if (!isIdentifier(*type->asString()) || !isIdentifier(*basedOn->asString())) continue;
        const std::string answer = view->evaluate(base::format("zkw.%@.%@", *type->asString(), *basedOn->asString()));
        if (answer == value->stringValue()) {
            hasSpecialSkuOrRole_ = true;
            return;
        }
    }
}

void ZKCloudAppDelegate::hideOrUnhideMenuItems() {
    ZK_DCHECK_MAIN_THREAD();
    const bool hide = isSpecialSkuOrRole();
    for (const auto& weak : {menuOutlets_.createMenuItem, menuOutlets_.navigateMenuItem, menuOutlets_.companyMenuItem,
                             menuOutlets_.reportsMenuItem}) {
        if (auto item = weak.lock()) item->setHidden(hide);
    }
}

// ---- Debug menu

std::shared_ptr<ZKPNavigationCommand> ZKCloudAppDelegate::makeNavigationCommandNamed(const std::string& name) {
    using Maker = std::function<std::shared_ptr<ZKPNavigationCommand>()>;
    static const std::map<std::string, Maker, std::less<>> registry = {
        {"ZKPNavigationCommand", [] { return std::make_shared<ZKPNavigationCommand>(); }},
        {"CloseWindowNavigationCommand", [] { return std::make_shared<CloseWindowNavigationCommand>(); }},
        {"QuitApplicationNavigationCommand", [] { return std::make_shared<QuitApplicationNavigationCommand>(); }},
        {"SignOutNavigationCommand", [] { return std::make_shared<SignOutNavigationCommand>(); }},
        {"OpenZKWNavigationCommand", [] { return std::make_shared<OpenZKWNavigationCommand>(); }},
        {"OpenZKWWindowNavigationCommand", [] { return std::make_shared<OpenZKWWindowNavigationCommand>(); }},
        {"BackForwardNavigationCommand", [] { return std::make_shared<BackForwardNavigationCommand>(); }},
        {"OpenPreferencesNavigationCommand", [] { return std::make_shared<OpenPreferencesNavigationCommand>(); }},
        {"SwitchCompanyNavigationCommand", [] { return std::make_shared<SwitchCompanyNavigationCommand>(); }},
        {"TransformToSidelookNavigationCommand", [] { return std::make_shared<TransformToSidelookNavigationCommand>(); }},
        {"SwitchVOContextNavigationCommand", [] { return std::make_shared<SwitchVOContextNavigationCommand>(); }},
    };
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second();
}

void ZKCloudAppDelegate::startNavigationCommand(ui::UserInterfaceItem* sender) {
    ZK_DCHECK_MAIN_THREAD();
    auto item = sharedItem(sender);
    if (!item) return;
    if (auto command = makeNavigationCommandNamed(base::format("%@NavigationCommand", item->title())))
        command->beginNavigation();
}

void ZKCloudAppDelegate::crashTheApp() {
    auto alert = ui::Alert::make();
    alert->setStyle(ui::AlertStyle::Critical);
    alert->addButton("Cancel");
    alert->addButton("CRASH");
    alert->setMessageText(
        "To actually crash this application, click CRASH. This may cause Zelkara data loss or corruption. You have been "
        "warned.");
    alert->setInformativeText(
        "This function is provided for testing a crash reporting system. To use this function, launch Tarsk without "
        "debugger.");
    if (alert->runModal() != ui::kAlertSecondButtonReturn) return;
    // A crash as the crash reporting sees one; the next launch finds the quit state of a run that did not end.
    std::abort();
}
