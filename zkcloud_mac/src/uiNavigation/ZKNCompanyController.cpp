/*
 * Runs one company session: sign-in, windows, hydration, company switch, sign-out and close. Its
 * inputs are notifications and chain messages; a navigation command enters through parentToChild
 * and is dispatched by type in performNavigationCommand, which mostly hands it on to registered
 * windows. Two maps, for main windows and sub-windows, own the windows and decide which ones are
 * asked or closed. The flags for login, web app initialization and the posted opened notification
 * are shared by the handlers, and resetCompanyLoadedState clears the last two before another
 * company loads.
 */
#include "uiNavigation/ZKNCompanyController.h"

#include <algorithm>
#include <utility>

#include "app/ZKPAppContext.h"
#include "app/ZKPUserCompanyContext.h"
#include "base/Ascii.h"
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "base/NotificationCenter.h"
#include "base/Random.h"
#include "base/Thread.h"
#include "base/Timer.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "error_handling/ZKPError.h"
#include "net/URL.h"
#include "net/ZKPRESTService.h"
#include "oauth/OAuthMobileApp.h"
#include "oauth/OAuthRealmInfo.h"
#include "oauth/ZKPRealmManager.h"
#include "ui/Alert.h"
#include "ui/Application.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "uiNavigation/BackForwardNavigationCommand.h"
#include "uiNavigation/OpenZKWWindowNavigationCommand.h"
#include "uiNavigation/SignOutNavigationCommand.h"
#include "uiNavigation/StatusItemControllerInterface.h"
#include "zkw/ZKTContext.h"
#include "uiNavigation/SwitchCompanyNavigationCommand.h"
#include "uiNavigation/ZKNCompanyControllerServices.h"
#include "uiNavigation/ZKNMessage.h"
#include "uiNavigation/ZKNSingleSignOnManagerInterface.h"
#include "uiNavigation/ZKNSubWindowControllerInterface.h"
#include "data_provider/ZKPDBManagerInterface.h"
#include "data_provider/ZKPDataManagerInterface.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "uiNavigation/ZKWAuthHandlerInterface.h"
#include "uiNavigation/ZKWWebViewControllerInterface.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"
#include "utilities/UrlUtils.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPNotificationHelper.h"
#include "utilities/ZKPUtilities.h"
#include "web/WebView.h"
#include "zkw/ZKWConfigurationManager.h"

namespace {

// The table is fetched on each use, and a hook in it may be unset, so callers test a hook before
// they call it.
std::shared_ptr<const ZKNCompanyControllerServices> services() { return ZKNCompanyControllerServices::shared(); }

// The company window a window of the application belongs to, when it is one.
std::shared_ptr<ZKWWindowControllerInterface> windowControllerOf(const std::shared_ptr<ui::Window>& window) {
    return window ? std::dynamic_pointer_cast<ZKWWindowControllerInterface>(window->delegate()) : nullptr;
}

std::optional<std::string> mainFrameURLOf(const ZKWWindowControllerInterface& window) {
    auto container = window.zkwWebViewController();
    // A window without a web container, view or main-frame URL gives nothing, and the route search
    // then passes over it.
    auto view = container ? container->webView() : nullptr;
    auto url = view ? view->mainFrameURL() : std::nullopt;
    if (!url) return std::nullopt;
    return url->absoluteString();
}

// The "name=value" pair stands whole in the URL: after "?" or "&" (or "#"), up to "&", "#" or the end, so
// that "txnid=4" does not find a window showing "txnid=42".
bool containsParameter(const std::string& url, const std::string& pair) {
    // The search goes on one character after a rejected hit, because a later one can still be
    // whole. In "?xtxnid=4&txnid=4" the hit at 2 has "x" before it and fails; the one at 10
    // follows "&" and ends the string, so it counts.
    for (auto at = url.find(pair); at != std::string::npos; at = url.find(pair, at + 1)) {
        const bool starts = at > 0 && (url[at - 1] == '?' || url[at - 1] == '&' || url[at - 1] == '#');
        const auto end = at + pair.size();
        // The size test comes first, so url[end] is read only inside the string.
        const bool ends = end == url.size() || url[end] == '&' || url[end] == '#';
        if (starts && ends) return true;
    }
    return false;
}

void trackEvent(const std::string& category, const std::string& action, const base::Dictionary& segments) {
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackEvent(category, action, segments);
}

}  // namespace

ZKNCompanyController::ZKNCompanyController() {
    isUiLocked_ = false;
    isZKWAppStateInitialized_ = false;
    const auto made = services();
    if (made->makeSignOnManager) signOnManager_ = made->makeSignOnManager();
    if (signOnManager_) signOnManager_->setUserCompanyContext(userCompanyContext());
    zktContext_ = std::make_shared<ZKTContext>();
    // Passed on after the manager has its user context, so code that gets it from the application
    // context finds it set up. Without a factory this passes null.
    ZKPAppContext::sharedInstance()->setSignOnManager(signOnManager_);
    presentingHydrationError_ = false;
    if (made->makeFavoritesController) favoritesController_ = made->makeFavoritesController();
    setupHydrationHandler();

    auto& center = base::NotificationCenter::defaultCenter();
    // The two hydration observers name this session's context as the sender, so that hydration of
    // another context is not taken for this one. The observers registered with nullptr accept any
    // sender.
    const auto context = std::static_pointer_cast<void>(userCompanyContext());
    // The handlers capture a bare this, since shared_from_this() cannot be used until the
    // constructor has finished and a shared pointer owns the object.
    observations_.push_back(center.addObserver(ZKWConfigDidChangeNotification, nullptr,
                                               [this](const base::Notification&) { configurationChanged(); }));
    observations_.push_back(center.addObserver(kZKW_ENVIRONMENT_CHANGED, nullptr,
                                               [this](const base::Notification&) {
                                                   // The exchange reads and clears the mark in one
                                                   // step. After endSessionForEnvironmentChange one
                                                   // notification is swallowed, because the session has
                                                   // already ended; the next one acts again.
                                                   if (!std::exchange(sessionEndedForEnvironmentChange_, false)) environmentChanged();
                                               }));
    observations_.push_back(center.addObserver(kZKW_HYDRATION_SUCCESSFUL, context,
                                               [this](const base::Notification&) { hydrationSuccessful(); }));
    observations_.push_back(center.addObserver(kZKW_HYDRATION_FAILED, context,
                                               [this](const base::Notification&) { hydrationFailed(); }));
    observations_.push_back(center.addObserver(
        ZKPN_DATA_RELOAD_REQUIRED, nullptr,
        [this](const base::Notification& notification) {
            // A sender of another type gives null, which dataReloadRequired accepts: it skips the
            // record and company list but still tries to post the opened notification.
            dataReloadRequired(std::dynamic_pointer_cast<ZKPUpdatedEntitiesList>(notification.senderObject()));
        }));
    observations_.push_back(center.addObserver(
        kZKWStatusNotification, nullptr,
        [this](const base::Notification& notification) {
            if (auto request = std::dynamic_pointer_cast<ZKWWebStatusRequest>(notification.senderObject())) {
                handleZKWStatusUpdate(*request);
            }
        }));

    setActionHandler("prepareForSwitchCompany:", [this](ui::UserInterfaceItem* sender) {
        auto* item = dynamic_cast<ui::MenuItem*>(sender);
        // A sender that is not a menu item, or an item in no menu, is ignored: the switch command
        // needs an owning pointer, and the menu is where one is found.
        if (!item) return;
        // The menu holds the item; find its owning pointer.
        auto menu = item->menu();
        if (!menu) return;
        for (const auto& candidate : menu->items()) {
            if (candidate.get() == item) return prepareForSwitchCompany(candidate);
        }
    });
}

ZKNCompanyController::~ZKNCompanyController() {
    if (goOnlineTimer_) goOnlineTimer_->invalidate();
}

std::shared_ptr<ZKNCompanyController> ZKNCompanyController::self() {
    return std::static_pointer_cast<ZKNCompanyController>(shared_from_this());
}

void ZKNCompanyController::onMain(const std::function<void()>& work) {
    // The work is finished on return in both branches, which is what lets callers capture locals
    // by reference. The direct call is needed on the main thread: a synchronous dispatch to the
    // main queue from there would wait for itself.
    if (base::Thread::isMainThread()) return work();
    base::DispatchQueue::main()->sync(work);
}

// ---- Life

bool ZKNCompanyController::isInDevEnvironment() const {
    const auto stored = ZKPUtilities::getPersistentDataWithKey("KEY_hostUrl");
    const auto devHost = ZKPAppConfig::sharedInstance()->localizedURLForKey("DEVLOCAL3_HOST_URL");
    // An unset or non-string stored host, or no configured development host, counts as not
    // development. The comparison is exact, so a different letter case or a trailing slash also
    // gives false.
    return stored.isString() && devHost && *stored.asString() == *devHost;
}

void ZKNCompanyController::setupHydrationHandler() {
    // Released before the new one is made, and left null without a factory; isSessionHydrated()
    // then answers false and rehydrate() falls back to signing out.
    zkwAuthHandler_.reset();
    if (const auto make = services()->makeAuthHandler) zkwAuthHandler_ = make(userCompanyContext(), isInDevEnvironment());
}

bool ZKNCompanyController::login() {
    // True means already signed in. False covers three cases: a sign-in started now, one already
    // running whose window is brought up, and no sign-on manager at all. The caller cannot tell
    // them apart and must wait for loginSuccessful.
    if (isLoggedIn()) return true;
    if (!signOnManager_) return false;
    if (signOnManager_->loginInProgress()) signOnManager_->activateLoginWindow();
    else signOnManager_->login(self());
    return false;
}

void ZKNCompanyController::openCompany() {
    if (isOpened_) return;
    // Set before the sign-in starts, so a second call while it is running does not start again.
    isOpened_ = true;
    (void)login();  // the sign-in reports back through loginSuccessful
}

void ZKNCompanyController::showCompany() {
    // The checks below are in order of priority, and each one that applies returns: a running
    // update, a shown hydration error, a missing sign-in, an existing front window, a pending
    // restore. Only when none applies is a new window opened.
    if (const auto updating = services()->isUpdateInProgress; updating && updating()) return;
    auto front = frontZKWWindowController();
    // The error is shown inside the front window, so that window is raised and neither a sign-in
    // nor a new window is started over it.
    if (presentingHydrationError_) {
        if (front && front->window()) front->window()->makeKeyAndOrderFront();
        return;
    }
    if (!isLoggedIn()) {
        (void)login();
        return;
    }
    if (front) {
        if (front->window()) front->window()->makeKeyAndOrderFront();
        return;
    }
    // With this observer set no new window is opened. Restored windows get their contents now if
    // the session is hydrated; otherwise hydrationSuccessful does it later.
    if (nsNotificationObserver_) {
        if (!restoredZKWWindowControllers_.empty() && isSessionHydrated()) restoreWindowContents();
        return;
    }
    auto command = std::make_shared<OpenZKWWindowNavigationCommand>();
    // Accountant status 1 starts at "clients"; any other status, or no context, starts at
    // "homepage".
    command->setZkwSmartLink(zktContext_ && zktContext_->accountantStatus() == 1 ? "clients" : "homepage");
    command->setWindowInitiator("OpenAppFromTray");
    command->beginNavigation();
}

void ZKNCompanyController::signinFor(const std::string& userName, const std::string& password) {
    if (signOnManager_) signOnManager_->signin(self(), userName, password);
}

void ZKNCompanyController::initializeCurrentRealm(const std::string& realmId, const std::optional<std::string>& name) {
    auto realm = ZKPRealmManager::sharedInstance()->getRealmWithId(realmId);
    // A realm the realm manager does not know gets a minimal record with a single app, so the
    // context still has a current realm. A stored service name that is unset or empty becomes
    // "zkw". The record goes to the user context and is not added to the realm manager here.
    if (!realm) {
        realm = std::make_shared<OAuthRealmInfo>();
        realm->setId(realmId);
        realm->setName(name);
        auto app = std::make_shared<OAuthMobileApp>();
        auto service = ZKPUtilities::getPersistentStringWithKey(ZKP_KEY_CURRENT_SERVICE_NAME);
        app->setName(service && !service->empty() ? service : std::optional<std::string>("zkw"));
        app->setAppInstanceId(ZKPUtilities::getPersistentStringWithKey(ZKP_KEY_CURRENT_APP_INSTANCE_ID));
        realm->replaceApps({app});
    }
    userCompanyContext()->setCurrentRealm(realm);
}

void ZKNCompanyController::loginSuccessful() {
    isLoggedIn_ = true;
    setUpAppSwitchCompanyMenu();
    // Comes before the window states are restored, so that the windows find the configuration path
    // and the local database of this realm in place.
    prepareToUseCachedSqLiteData();
    reachabilityChanged(base::Notification{});
    restoreWindowStatesForContext(nullptr);
    if (auto front = frontZKWWindowController()) front->loginSuccessful();
}

void ZKNCompanyController::loggedOut() {
    isLoggedIn_ = false;
    // Only a demo session has its local database deleted here; an ordinary sign-out leaves it in
    // place.
    if (userCompanyContext() && userCompanyContext()->isRunningDemo()) {
        if (auto db = ZKPDBManagerInterface::shared()) db->deleteDB();
    }
    if (auto companion = StatusItemControllerInterface::sharedMenuBarController()) companion->didLogOut();
    clearAppSwitchCompanyMenu();
}

void ZKNCompanyController::prepareToUseCachedSqLiteData() {
    auto current = userCompanyContext() ? userCompanyContext()->currentRealm() : nullptr;
    // The realm is looked up again by id in the realm manager. A missing realm, service or path
    // each ends as an unset data source, and a configuration path is still made and installed.
    auto realm = ZKPRealmManager::sharedInstance()->getRealmWithId(current ? current->id() : std::nullopt);
    auto service = realm ? realm->service() : nullptr;
    auto path = ZKPPlatformConfigurationPath::pathWithDatasource(service ? service->configPath() : std::nullopt);
    // Every company outside the United States reads the shipped "global" files.
    path->setSplitUSAndGlobal(true);
    ZKPAppConfig::sharedInstance()->setConfigurationWithPath(path);
    setConfigurationPath(path);
    auto db = ZKPDBManagerInterface::shared();
    if (!db) return;
    if (auto opened = db->openOrCreateDB(); !opened && opened.error()) {
        (void)opened.error()->autoShowAlert();  // the alert is the report; sign-in goes on
    }
}

void ZKNCompanyController::hydrationSuccessful() {
    // Offline, the success is ignored, so exceptedWindowController_ also stays set for the next
    // one; notifyWindowsHydrationSuccessful is what clears it.
    if (!isOnline()) return;
    restoreWindowContents();
    notifyWindowsHydrationSuccessful();
    if (signOnManager_) signOnManager_->refreshRealms();
}

void ZKNCompanyController::hydrationFailed() {
    if (!isOnline()) return;
    // With the flag cleared, the next showCompany starts a sign-in instead of raising the window,
    // unless a hydration error is being shown.
    isLoggedIn_ = false;
    for (const auto& window : ui::Application::shared().orderedWindows()) {
        auto controller = windowControllerOf(window);
        auto container = controller ? controller->zkwWebViewController() : nullptr;
        if (container) container->hydrationFailed();
    }
}

void ZKNCompanyController::handleZKWStatusUpdate(const ZKWWebStatusRequest& request) {
    const std::string& message = request.getMessage();
    // The setup below runs for the first initialize message since the last reset. Any other
    // message, a repeated initialize included, just saves the window states, and "page-ready" does
    // not even do that.
    if (!base::asciiEqualsIgnoringCase(message, "embedded-controller-did-initialize") || isZKWAppStateInitialized_) {
        if (!base::asciiEqualsIgnoringCase(message, "page-ready")) saveWindowStates();
        return;
    }
    setupPlatformConfigurationPathWithLocale(getZKWCompanyLocale());

    const base::Value* isVO = request.getProperties().find("isVO");
    // A missing isVO counts as status 0. The value is used again below for the switch-company
    // control, in createZKWWindowController for later windows and in showCompany for the start
    // page.
    if (zktContext_) zktContext_->setAccountantStatus(isVO && isVO->boolValue() ? 1 : 0);

    if (auto tokenData = getZKWGlobalTokenData()) {
        const auto lookupHook = services()->getZKWTokenLookupDictionary;
        const auto lookup = lookupHook ? lookupHook()
                                       : ZKWConfigurationManager::sharedInstance()->configurationForKey("ZKWTokenLookupDictionary", false);
        const base::Dictionary* tokens = tokenData->asDictionary();
        if (auto mainMenu = ui::Application::shared().mainMenu(); mainMenu && tokens) {
            // Retitles the items one level below the main menu. An item with tag 12 looks up the
            // entry "12" to get a token name, and that token's text becomes its title. If either
            // entry is missing or not a string, the item keeps its title.
            for (const auto& top : mainMenu->items()) {
                if (!top->submenu()) continue;
                for (const auto& item : top->submenu()->items()) {
                    const base::Value* key = lookup.find(std::to_string(item->tag()));
                    if (!key || !key->isString()) continue;
                    const base::Value* title = tokens->find(*key->asString());
                    if (title && title->isString()) item->setTitle(*title->asString());
                }
            }
        }
        base::NotificationCenter::defaultCenter().post(kZKW_TOKEN_DATA_DID_UPDATE,
                                                       std::make_shared<base::Value>(*tokenData));
    }
    // From here on a repeated initialize message takes the early return above, until
    // resetCompanyLoadedState clears the flag.
    isZKWAppStateInitialized_ = true;
    const bool hide = zktContext_ && zktContext_->accountantStatus() != 0;
    // Windows made before the status was known are corrected here; later ones get the same value
    // when they are created.
    for (const auto& [key, window] : zkwWindowControllers_) window->setHideNativeSwitchCompany(hide);
    postCompanyOpenedIfReady();
}

std::optional<std::string> ZKNCompanyController::getZKWCompanyLocale() {
    auto front = frontZKWWindowController();
    auto container = front ? front->zkwWebViewController() : nullptr;
    auto view = container ? container->webView() : nullptr;
    if (!view) return std::nullopt;
    // The type is asked first because reading locale from an undefined attribute object would
    // throw in the page's script.
    if (view->evaluate("typeof zkw.companyL10nAttribs") != "object") return std::nullopt;
    return view->evaluate("zkw.companyL10nAttribs.locale");
}

std::optional<base::Value> ZKNCompanyController::getZKWGlobalTokenData() {
    auto front = frontZKWWindowController();
    auto container = front ? front->zkwWebViewController() : nullptr;
    auto view = container ? container->webView() : nullptr;
    if (!view) return std::nullopt;
    // The function is called only if the page defines it. Without it, or when its text is empty or
    // not valid JSON, there is no token data and the menu titles stay as they are.
    if (view->evaluate("typeof zkw.embeddedController.getZkwGlobalToken") != "function") return std::nullopt;
    const std::string text = view->evaluate("zkw.embeddedController.getZkwGlobalToken();");
    if (text.empty()) return std::nullopt;
    auto parsed = base::JSON::read(text);
    if (!parsed) return std::nullopt;
    return *parsed;
}

void ZKNCompanyController::setupPlatformConfigurationPathWithLocale(const std::optional<std::string>& locale) {
    std::optional<std::string> country;
    if (locale) {
        // Splits at every dash and accepts exactly two parts: "en-gb" gives "en" and "gb", hence
        // the country "GB", while "en" with one part and "zh-Hant-TW" with three give no country.
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (true) {
            const auto dash = locale->find('-', start);
            parts.push_back(locale->substr(start, dash == std::string::npos ? std::string::npos : dash - start));
            if (dash == std::string::npos) break;
            start = dash + 1;
        }
        if (parts.size() == 2) country = base::asciiUppercased(parts[1]);
    }
    // Set even when no country was found, so that the country of the previous company does not
    // stay in the path.
    if (auto path = ZKPAppConfig::sharedInstance()->configurationPath()) path->setCountry(country);
}

void ZKNCompanyController::postCompanyOpenedIfReady() {
    auto appContext = ZKPAppContext::sharedInstance();
    auto realm = appContext->currentRealm();
    // This is called whenever one of the conditions may have come true, in whatever order that
    // happens: the current realm is signed in, the company is loaded, and nothing was posted yet.
    // The call that finds them all met posts the notification.
    if (!realm || !realm->id() || !appContext->isLoggedIntoRealmWithId(*realm->id())) return;
    if (!isCompanyLoaded() || isCompanyLoadedPosted_) return;
    // Set before the post, so an observer that leads back here does not cause a second one.
    isCompanyLoadedPosted_ = true;
    base::NotificationCenter::defaultCenter().post(kCompanyOpenedNotification, self());
}

void ZKNCompanyController::resetCompanyLoadedState() {
    // The two flags go together. With only this one cleared, the next company would run its setup,
    // but its opened notification would be held back as already posted.
    isZKWAppStateInitialized_ = false;
    isCompanyLoadedPosted_ = false;
}

void ZKNCompanyController::readEditionRecord() {
    auto db = ZKPDBManagerInterface::shared();
    if (!db) return;
    auto record = db->getDetailById("1");
    // A failed lookup clears the record, and the edition questions then answer false. Without a
    // database the earlier record is kept instead.
    editionRecord_ = record ? *record : nullptr;
}

void ZKNCompanyController::dataReloadRequired(const std::shared_ptr<ZKPUpdatedEntitiesList>& list) {
    onMain([&] {
        auto db = ZKPDBManagerInterface::shared();
        // Each kind of data is refreshed only if the list names its entity type, which spares a
        // database read for unrelated updates.
        if (list && db && list->containsEntityType(db->editionEntityType())) readEditionRecord();
        if (list && db && list->containsEntityType(db->companyInfoEntityType())) storeRecentCompanies();
        postCompanyOpenedIfReady();
    });
}

void ZKNCompanyController::storeRecentCompanies() {
    const auto made = services();
    if (!made->createMRUList || !made->saveMRUList) return;
    auto list = made->createMRUList();
    if (!list) return;
    // This controller holds no company information (getCompanyInfo), so the current entry is not renamed
    // and the list is stored without a new entry.
    made->saveMRUList(*list, std::nullopt);
}

void ZKNCompanyController::goOnline() {
    // The timer holds a weak reference, so a waiting callback does not keep a closed controller
    // alive. It fires once, after one second; signOut and the destructor invalidate it earlier.
    std::weak_ptr<CompanyController> weak = shared_from_this();
    goOnlineTimer_ = base::Timer::scheduled(1.0, false, [weak](base::Timer&) {
        if (auto controller = std::static_pointer_cast<ZKNCompanyController>(weak.lock())) controller->doGoOnline();
    });
}

void ZKNCompanyController::doGoOnline() {
    // Checked when the timer fires, not when it was set. If the network is gone by then, the
    // controller keeps its state and no new attempt is scheduled here.
    if (!ZKPAppContext::isInternetReachable_synchronous()) return;
    isOnline_ = true;
    ZKPNotificationHelper::post(ZKPN_APP_IS_ONLINE, userCompanyContext());
}

void ZKNCompanyController::closeModalWindow() {
    // The window is fetched before the abort, since the application has no modal window to hand
    // out afterwards. The modal session ends before its window closes, so that the session is not
    // left running without a window.
    if (auto modal = ui::Application::shared().modalWindow()) {
        ui::Application::shared().abortModal();
        modal->close();
    }
}

void ZKNCompanyController::signOut() {
    closeModalWindow();
    // A go-online timer still waiting would otherwise bring the session online after the sign-out.
    if (goOnlineTimer_) goOnlineTimer_->invalidate();
    goOnlineTimer_.reset();
    if (signOnManager_) signOnManager_->logout();
}

void ZKNCompanyController::environmentChanged() {
    // The windows close without their states being saved here, unlike on the sign-out command,
    // which saves them unless it asks to skip that.
    closeWindowsExceptFor(nullptr);
    signOut();
}

void ZKNCompanyController::endSessionForEnvironmentChange() {
    // Set before the session ends, so that the environment notification that follows finds the
    // mark and does not close and sign out a second time.
    sessionEndedForEnvironmentChange_ = true;
    environmentChanged();
}

void ZKNCompanyController::closeCompany() {
    auto keep = self();  // the companies manager may let go of it below
    // The observers go first, so that the notification and the window closings below do not call
    // back into the handlers of a controller that is partly taken down.
    removeMyObservers();
    if (userCompanyContext()) ZKPNotificationHelper::post(ZKPN_COMPANY_WILL_CLOSE, userCompanyContext());
    closeWindowsExceptFor(nullptr);
    ZKPRESTService::sharedInstance()->cancelAllOperations();
    if (userCompanyContext()) userCompanyContext()->setController(nullptr);
    ZKPAppContext::sharedInstance()->setSignOnManager(nullptr);
    if (auto data = ZKPDataManagerInterface::shared()) data->closeLocalCache();
    // The manager cleans up before the reference to it is dropped below; the application context
    // has already been given null, so new callers no longer get it there.
    if (signOnManager_) signOnManager_->cleanup();
    zkwWindowControllers_.clear();
    signOnManager_.reset();
    zkwAuthHandler_.reset();
    // Comes last, when the windows, the sign-on manager and the auth handler are released. The
    // hook gets the pointer held since the top, so the controller lives until this method returns.
    if (const auto closed = services()->companyClosed) closed(keep);
}

void ZKNCompanyController::prepareToSwitchCompany() {
    onMain([this] {
        closeModalWindow();
        // Has to come before closeWindowsExceptFor, which empties both window maps and so would
        // leave no registered window whose state could be saved.
        saveWindowStates();
        // Stays locked until finishZKTSwitchRealm; the toolbar's back and forward items are
        // disabled while it is.
        isUiLocked_ = true;
        closeWindowsExceptFor(nullptr);
        ZKPNotificationHelper::post(ZKPN_COMPANY_WILL_SWITCH, userCompanyContext());
        if (zkwAuthHandler_) zkwAuthHandler_->signOut();
        resetCompanyLoadedState();
    });
}

void ZKNCompanyController::finishZKTSwitchRealm() {
    onMain([this] {
        isUiLocked_ = false;
        ZKPNotificationHelper::post(ZKPN_COMPANY_WILL_SWITCH, userCompanyContext());
        // The context is taken from the sign-on manager, not from this controller; without a
        // manager null is passed, as after an ordinary sign-in.
        restoreWindowStatesForContext(signOnManager_ ? signOnManager_->userCompanyContext() : nullptr);
        resetCompanyLoadedState();
    });
}

void ZKNCompanyController::prepareForSwitchCompany(const std::shared_ptr<ui::MenuItem>& item) {
    if (const auto log = services()->perfTimeLog) log("ZKWPerfStartupLog, Switch Company Start", true);
    // Cleared even if the switch is refused below, so showCompany no longer stops at the error
    // window.
    presentingHydrationError_ = false;
    if (!ZKPAppContext::isInternetReachable_synchronous()) {
        base::NotificationCenter::defaultCenter().post(kOfflineNavigationFailedNotification, self());
        return;
    }
    auto realm = item ? item->representedObject().asObjectOf<OAuthRealmInfo>() : nullptr;
    auto current = userCompanyContext() ? userCompanyContext()->currentRealm() : nullptr;
    // An item without a realm, or one for the current realm, ends here without being tracked. With
    // no current realm, any realm may be chosen.
    if (!realm || (current && realm->id() == current->id())) return;
    base::Dictionary segments;
    // A realm named "Shop" with id "123" is reported as "Shop:123"; a missing name or id leaves
    // its side of the colon empty.
    segments.set("realmInfo", base::Value(base::format("%@:%@", realm->name().value_or(""), realm->id().value_or(""))));
    if (auto front = frontZKWWindowController()) {
        if (auto feature = front->getTrackingFeature(); !feature.empty()) segments.set("feature", base::Value(feature));
    }
    auto menu = item->menu();
    segments.set("companyCount", base::Value(static_cast<std::int64_t>(menu ? menu->numberOfItems() : 0)));
    trackEvent("Toolbar", "ChangeCompany", segments);
    auto command = std::make_shared<SwitchCompanyNavigationCommand>();
    command->setItem(item);
    command->beginNavigation();
}

std::shared_ptr<ui::MenuItem> ZKNCompanyController::switchCompanyMenuItem() const {
    auto mainMenu = ui::Application::shared().mainMenu();
    // Found by tag and not by title, because handleZKWStatusUpdate can change the titles. A menu
    // bar that lacks one of the levels gives null.
    auto company = mainMenu ? mainMenu->itemWithTag(kCompanyMenuTag) : nullptr;
    auto submenu = company ? company->submenu() : nullptr;
    return submenu ? submenu->itemWithTag(kSwitchCompanyMenuItemTag) : nullptr;
}

void ZKNCompanyController::clearAppSwitchCompanyMenu() {
    auto item = switchCompanyMenuItem();
    if (!item) return;
    item->setEnabled(false);
    item->setSubmenu(nullptr);
}

void ZKNCompanyController::setUpAppSwitchCompanyMenu() {
    clearAppSwitchCompanyMenu();
    auto item = switchCompanyMenuItem();
    if (!item) return;
    auto realms = ZKPRealmManager::sharedInstance()->getAllRealms();
    // With one realm or none there is nothing to switch to, and the item stays as
    // clearAppSwitchCompanyMenu left it: disabled and without a submenu.
    if (realms.size() <= 1) return;
    // Case is ignored, and realms whose names compare equal keep the realm manager's order. A
    // realm without a name sorts as an empty string, so it comes first.
    std::stable_sort(realms.begin(), realms.end(), [](const auto& a, const auto& b) {
        return base::asciiCompareIgnoringCase(a->name().value_or(""), b->name().value_or("")) < 0;
    });
    auto current = userCompanyContext() ? userCompanyContext()->currentRealm() : nullptr;
    auto menu = ui::Menu::make();
    ui::TextAttributes middle;
    // Cutting in the middle keeps both ends of a long name visible, so names that differ only at
    // the end can still be told apart.
    middle.lineBreakMode = ui::LineBreakMode::TruncatingMiddle;
    for (const auto& realm : realms) {
        auto entry = ui::MenuItem::make(realm->name().value_or(""), "prepareForSwitchCompany:", "");
        entry->setAttributedTitle(ui::AttributedString(realm->name().value_or(""), middle));
        entry->setTarget(self());
        entry->setRepresentedObject(base::Value(realm));
        // The current id must be set: two unset ids compare equal, and a realm without an id would
        // otherwise get the check mark.
        const bool isCurrent = current && current->id() && realm->id() == current->id();
        entry->setState(isCurrent ? ui::ControlState::On : ui::ControlState::Off);
        menu->addItem(entry);
    }
    item->setSubmenu(menu);
}

// ---- Questions

bool ZKNCompanyController::isSessionHydrated() const { return zkwAuthHandler_ && zkwAuthHandler_->isSessionHydrated(); }

bool ZKNCompanyController::inRelogin() const { return signOnManager_ && signOnManager_->inRelogin(); }

void ZKNCompanyController::rehydrate() {
    if (zkwAuthHandler_ && zkwAuthHandler_->rehydrate()) return;
    // Reached without an auth handler or when it returns false. Going through the command, not
    // signOut(), also saves the window states and tells the windows, as a sign-out by the user
    // would.
    std::make_shared<SignOutNavigationCommand>()->beginNavigation();
}

void ZKNCompanyController::presentRehydrationError(const base::Error& error) {
    auto front = frontZKWWindowController();
    auto container = front ? front->zkwWebViewController() : nullptr;
    if (container) {
        auto message = ZKNMessage::make(kPresentError, std::make_shared<base::ErrorObject>(error));
        (void)container->parentToChild(message);  // the overlay shows it; nothing to read back
    }
    // Set even if there was no container to show the error in. Until it is cleared, as
    // prepareForSwitchCompany does, showCompany does no more than raise the front window.
    presentingHydrationError_ = true;
}

void ZKNCompanyController::presentInfoAlert(const std::string& message, const std::string& infoText) {
    auto alert = ui::Alert::make();
    alert->setStyle(ui::AlertStyle::Informational);
    alert->setMessageText(message);
    alert->setInformativeText(infoText);
    alert->addButton(ZKPAppConfig::sharedInstance()->localizedStringForKey("ZKW_WEB_VIEW.ALERT.OK", "OK", std::nullopt).value_or("OK"));
    auto front = frontZKWWindowController();
    // The alert is a sheet, so without a front window nothing is shown.
    if (front && front->window()) alert->beginSheetModalForWindow(front->window(), {});
}

void ZKNCompanyController::lockUIForModal(bool lock) {
    if (auto front = frontZKWWindowController()) front->lockUIForModal(lock);
}

bool ZKNCompanyController::mainIsZKWPageReady() {
    auto front = frontZKWWindowController();
    auto container = front ? front->zkwWebViewController() : nullptr;
    if (!container) return false;
    auto reply = container->parentToChild(ZKNMessage::make(kIsZKWPageReady));
    // No reply, or any code other than YES, counts as not ready, just like a missing window.
    return reply && reply->responseCode() == kResponseYES;
}

bool ZKNCompanyController::isInCompanySetup() {
    auto front = frontZKWWindowController();
    auto container = front ? front->zkwWebViewController() : nullptr;
    if (!container) return false;
    auto reply = container->parentToChild(ZKNMessage::make(kIsInCompanySetup));
    return reply && reply->responseCode() == kResponseYES;
}

bool ZKNCompanyController::isClientCompany() const {
    auto front = frontZKWWindowController();
    auto container = front ? front->zkwWebViewController() : nullptr;
    return container && container->isClientCompany();
}

bool ZKNCompanyController::isPayrollEnabled() const {
    auto front = frontZKWWindowController();
    auto container = front ? front->zkwWebViewController() : nullptr;
    return container && container->isPayrollEnabled();
}

bool ZKNCompanyController::isBrevonCompany() const { return editionRecord_ && editionRecord_->isBrevonSKU(); }
bool ZKNCompanyController::isMarlectCompany() const { return editionRecord_ && editionRecord_->isMarlectSKU(); }

void ZKNCompanyController::syncDataInBackground() {
    std::weak_ptr<CompanyController> weak = shared_from_this();
    (void)base::Thread::detach("syncData", [weak] {
        // Locked once for the whole run, so the controller cannot go away in the middle of the
        // sync. If it is already gone, the thread ends without doing anything.
        auto controller = std::static_pointer_cast<ZKNCompanyController>(weak.lock());
        if (!controller) return;
        controller->syncData();
        // This may be the last reference: the controller and its windows go on the main thread.
        base::DispatchQueue::main()->async([controller = std::move(controller)] {});
    });
}

void ZKNCompanyController::syncData() {
    // The synchronous reachability check stays on the calling thread, so a slow one does not hold
    // up the main thread when called from syncDataInBackground. Only the record is read on the
    // main thread, as in dataReloadRequired.
    if (!isOnline() || !ZKPAppContext::isInternetReachable_synchronous()) return;
    onMain([this] { readEditionRecord(); });
}

void ZKNCompanyController::dataTransferFailed(const std::optional<base::Error>& error, bool) {
    base::Dictionary segments;
    if (error) segments.set("DataTransferError", base::Value(error->code()));
    trackEvent("General", "DataTransferError", segments);
}

std::shared_ptr<ZKNCompanyController> ZKNCompanyController::companyControllerForView(const ui::View& view) {
    // A view outside a window, or in one whose delegate is not a company window controller, gives
    // null.
    auto window = windowControllerOf(view.window());
    return window ? window->companyController() : nullptr;
}

// ---- Windows

std::shared_ptr<ZKWWindowControllerInterface> ZKNCompanyController::createZKWWindowController() {
    const auto make = services()->makeWindowController;
    if (!make) return nullptr;
    auto window = make();
    if (!window) return nullptr;
    window->setCompanyController(self());
    window->setHideNativeSwitchCompany(zktContext_ && zktContext_->accountantStatus() != 0);
    // The map entry keeps the window controller alive and makes it part of broadcasts, closing and
    // route lookup. The key is random and carries no meaning; windows are found by comparing
    // pointers.
    zkwWindowControllers_[base::uuidString()] = window;
    return window;
}

std::shared_ptr<ZKWWindowControllerInterface> ZKNCompanyController::frontZKWWindowController() const {
    if (zkwWindowControllers_.empty()) return nullptr;
    // A single window counts as the front one even if the application's ordered list does not
    // contain it.
    if (zkwWindowControllers_.size() == 1) return zkwWindowControllers_.begin()->second;
    // With several windows, the first one in the application's order that is registered here wins.
    // If none of them is listed, the result is null although windows exist, so callers must test
    // it.
    for (const auto& window : ui::Application::shared().orderedWindows()) {
        for (const auto& [key, controller] : zkwWindowControllers_) {
            if (controller->window() == window) return controller;
        }
    }
    return nullptr;
}

std::shared_ptr<ZKWWindowControllerInterface> ZKNCompanyController::zkwWindowControllerForOpenZKWNavCommand(
    const OpenZKWNavigationCommand& command) const {
    if (command.zkwWindowController()) return command.zkwWindowController();
    const auto& deep = command.zkwDeepLink();
    // An empty deep link counts as absent, and the smart link is used. A window named by the
    // command itself has already won over both.
    return zkwWindowControllerForRoute(deep && !deep->empty() ? deep : command.zkwSmartLink());
}

std::shared_ptr<ZKWWindowControllerInterface> ZKNCompanyController::zkwWindowControllerForRoute(
    const std::optional<std::string>& route) const {
    if (!route || route->empty()) return nullptr;
    const std::string lowered = base::asciiLowercased(*route);
    const auto url = net::URL::parse(lowered);
    base::Dictionary parameters;
    if (url && url->query()) parameters = UrlUtils::parseUrlQueryParameters(*url->query(), true);
    std::function<bool(const std::string&)> matches;
    // A route with a transaction id matches on the last path component and the whole pair, so
    // extra parameters do not matter: "/app/invoice?txnid=4" finds a window at
    // "/app/invoice?txnid=4&x=1", but not one with "txnid=42". Any other route must equal the
    // window's URL in full.
    if (const base::Value* txnid = parameters.find("txnid")) {
        const std::string needle = base::format("%@=%@", "txnid", txnid->stringValue());
        // url is set here, since the parameters are filled only from a route that parsed and has a
        // query.
        const std::string last = url->lastPathComponent();
        matches = [needle, last](const std::string& candidate) {
            return candidate.find(last) != std::string::npos && containsParameter(candidate, needle);
        };
    } else {
        const auto link = services()->linkEquivalentURL;
        // Lowercased like the window URLs below, so letter case does not decide. Without the hook
        // the route itself is compared, and a relative one then does not equal a window's absolute
        // URL.
        const std::string absolute = base::asciiLowercased(link ? link(*route) : *route);
        matches = [absolute](const std::string& candidate) { return candidate == absolute; };
    }
    for (const auto& [key, window] : zkwWindowControllers_) {
        const auto candidate = mainFrameURLOf(*window);
        if (candidate && matches(base::asciiLowercased(*candidate))) return window;
    }
    return nullptr;
}

std::shared_ptr<ZKNSubWindowControllerInterface> ZKNCompanyController::subWindowControllerForId(
    const std::string& identifier) const {
    auto it = subWindowControllers_.find(identifier);
    return it == subWindowControllers_.end() ? nullptr : it->second;
}

std::shared_ptr<ZKNSubWindowControllerInterface> ZKNCompanyController::registeredOrNewSubWindow(
    const std::string& identifier, bool pdf) {
    // An identifier stands for at most one open sub-window. The registered one is returned
    // whatever its kind, so the pdf flag matters only when a new one is made.
    if (auto existing = subWindowControllerForId(identifier)) return existing;
    const auto made = services();
    const auto& maker = pdf ? made->makePDFWindowController : made->makePopupWindowController;
    auto controller = maker ? maker() : nullptr;
    if (controller) setupCommonFieldsForNewWindowController(controller, identifier);
    return controller;
}

std::shared_ptr<ZKNSubWindowControllerInterface> ZKNCompanyController::newPopupWindowControllerForId(
    const std::string& identifier) {
    return registeredOrNewSubWindow(identifier, false);
}

std::shared_ptr<ZKNSubWindowControllerInterface> ZKNCompanyController::newPDFWindowControllerForId(
    const std::string& identifier) {
    return registeredOrNewSubWindow(identifier, true);
}

std::shared_ptr<ZKNSubWindowControllerInterface> ZKNCompanyController::newPopupWindowController() {
    // The random part makes each call open a new popup; a fixed identifier would find the one
    // already registered.
    return newPopupWindowControllerForId(base::format("GenericPopup+%@", base::uuidString()));
}

void ZKNCompanyController::setupCommonFieldsForNewWindowController(
    const std::shared_ptr<ZKNSubWindowControllerInterface>& controller, const std::string& identifier) {
    // The identifier is also the name the frame is saved under, so a window reopened with the same
    // identifier takes its earlier place and size.
    if (auto window = controller->window()) {
        (void)window->setFrameAutosaveName(identifier);
        (void)window->setFrameUsingName(identifier);  // false when no frame was saved yet
    }
    controller->setCompanyController(self());
    subWindowControllers_[identifier] = controller;
}

void ZKNCompanyController::subWindowWillClose(const std::shared_ptr<ZKNSubWindowControllerInterface>& controller) {
    for (auto it = subWindowControllers_.begin(); it != subWindowControllers_.end(); ++it) {
        if (it->second == controller) {
            // Leaving right after the erase avoids going on with an invalid iterator. A controller
            // that is not registered, as while closeWindowsExceptFor runs, changes nothing.
            subWindowControllers_.erase(it);
            return;
        }
    }
}

void ZKNCompanyController::closeWindowsExceptFor(const std::shared_ptr<ZKWWindowControllerInterface>& except) {
    // Remembered for notifyWindowsHydrationSuccessful, which may pass over this window; closing
    // all windows with nullptr clears it.
    exceptedWindowController_ = except;
    // The maps are emptied before any window closes, because a closing window can come back
    // through subWindowWillClose. Erasing from the map being walked would break the loop; this way
    // the call finds nothing to erase.
    auto subWindows = std::exchange(subWindowControllers_, {});
    for (const auto& [key, controller] : subWindows) controller->close();
    auto windows = std::exchange(zkwWindowControllers_, {});
    std::optional<std::string> keptKey;
    for (const auto& [key, window] : windows) {
        if (except && window == except) keptKey = key;
        else window->close();
    }
    // The kept window returns under its old key. One that was not registered here is neither
    // closed nor added.
    if (keptKey) zkwWindowControllers_[*keptKey] = except;
}

void ZKNCompanyController::notifyWindowsHydrationSuccessful() {
    for (const auto& window : ui::Application::shared().orderedWindows()) {
        auto controller = windowControllerOf(window);
        if (!controller) continue;
        // The window kept open through a context switch is left alone if its page is already
        // ready; if it is not, it is notified like the others. A cleared pointer matches no
        // window, as controller is not null here.
        if (controller == exceptedWindowController_) {
            auto container = controller->zkwWebViewController();
            if (container && container->isZKWPageReady()) continue;
        }
        controller->notifyHydrationSuccessful();
    }
    // The exception holds for one successful hydration; at the next one all company windows are
    // notified.
    exceptedWindowController_.reset();
}

// ---- Chain

std::shared_ptr<ZKNMessage> ZKNCompanyController::sendToTarget(const std::shared_ptr<ZKNMessage>& message) {
    auto target = std::dynamic_pointer_cast<ZKWWindowControllerInterface>(message->targetController());
    // With no company window to ask, nothing stands in the way of the request, and the answer is
    // YES.
    if (!target) {
        message->setResponseCode(kResponseYES);
        return message;
    }
    return target->parentToChild(message);
}

std::shared_ptr<ZKNMessage> ZKNCompanyController::parentToChild(const std::shared_ptr<ZKNMessage>& message) {
    if (!message) return nullptr;
    switch (message->msgType()) {
    case kWindowCanClose:
    case kViewCanClose: {
        std::vector<std::shared_ptr<ZKWWindowControllerInterface>> asked;
        // A named company window is asked alone. Without a target, or with one of another type,
        // every registered window is asked.
        if (auto target = std::dynamic_pointer_cast<ZKWWindowControllerInterface>(message->targetController())) {
            asked.push_back(target);
        } else {
            for (const auto& [key, window] : zkwWindowControllers_) asked.push_back(window);
        }
        if (asked.empty()) {
            message->setResponseCode(kResponseYES);
            return message;
        }
        auto current = message;
        // The first window that does not answer YES ends the round, and the windows after it are
        // not asked. Each one gets the reply of the one before.
        for (const auto& window : asked) {
            current = window->parentToChild(current);
            if (!current || current->responseCode() != kResponseYES) {
                // During a new sign-in a refusal is reported as kInRelogin, so the asker can tell
                // it from a plain no. A null reply stays null.
                if (current && inRelogin()) current->setResponseCode(kInRelogin);
                return current;
            }
        }
        return current;
    }
    case kSaveEditing:
    case kDiscardEditing:
    case kShowDirtyDialog:
    case kCanGoForward:
        return sendToTarget(message);
    case kDiscardAllEditing:
    case kZKWVersionDidChange: {
        auto current = message;
        // Walks a copy of the map, since a window may unregister itself while it handles the
        // message. A null reply keeps the message from before, and the final answer is YES
        // whatever the windows said.
        for (const auto& [key, window] : WindowMap(zkwWindowControllers_)) {
            if (auto reply = window->parentToChild(current)) current = reply;
        }
        current->setResponseCode(kResponseYES);
        return current;
    }
    case kNavigationCommand:
        performNavigationCommand(message);
        return message;
    case kCreateNavigationURL:
        return message;
    case kCanGoBack: {
        // During company setup going back is refused for every window, before the target is looked
        // at.
        if (isInCompanySetup()) {
            message->setResponseCode(kResponseNO);
            return message;
        }
        auto target = std::dynamic_pointer_cast<ZKWWindowControllerInterface>(message->targetController());
        // Without a target this is null, while kCanGoForward gets YES from sendToTarget; the
        // toolbar item treats both as enabled.
        return target ? target->parentToChild(message) : nullptr;
    }
    default:
        ZKP_LOG_WARNING(base::format("ZKNCompanyController can not handle message %@ with type: %ldi",
                                     message->description(), message->msgType()));
        return message;
    }
}

std::shared_ptr<ZKWWindowControllerInterface> ZKNCompanyController::chooseWindowForOpenCommand(
    const OpenZKWNavigationCommand& command) {
    // A window already showing the link wins even if the command also asks for a new one; it is
    // then returned without being tracked as a new window.
    if (command.okToOpenExisting()) {
        if (auto existing = zkwWindowControllerForOpenZKWNavCommand(command)) return existing;
    }
    auto front = frontZKWWindowController();
    std::shared_ptr<ZKWWindowControllerInterface> chosen =
        command.openInNewWindow() || !front ? createZKWWindowController() : front;
    if (command.openInNewWindow()) {
        base::Dictionary segments;
        if (command.windowInitiator()) segments.set("initiator", base::Value(*command.windowInitiator()));
        const auto& smart = command.zkwSmartLink();
        const auto& link = smart ? smart : command.zkwDeepLink();
        // Reports the link without its query: "invoice?txnid=4" becomes "invoice". With no "?" the
        // find gives npos, and substr keeps the whole link.
        if (link) segments.set("feature", base::Value(link->substr(0, link->find('?'))));
        trackEvent("NewWindow", "LoadPage", segments);
    }
    return chosen;
}

void ZKNCompanyController::performNavigationCommand(const std::shared_ptr<ZKNMessage>& message) {
    auto command = std::dynamic_pointer_cast<ZKPNavigationCommand>(message->messageObject());
    if (!command) {
        message->setResponseCode(kResponseNO);
        return;
    }
    // Set before the command is handed on, so a window that changes the code in this same message
    // has the last word.
    message->setResponseCode(kResponseYES);
    const auto everyWindow = [&] {
        // A copy is walked here too, because commands such as quit and sign-out can make windows
        // close and unregister during the loop.
        for (const auto& [key, window] : WindowMap(zkwWindowControllers_)) (void)window->parentToChild(message);
    };
    switch (command->commandType()) {
    case kNavCommandCloseWindow: {
        auto target = command->zkwWindowController();
        bool registered = false;
        for (auto it = zkwWindowControllers_.begin(); it != zkwWindowControllers_.end();) {
            if (target && it->second == target) {
                registered = true;
                // Unregistered before it is told to close, so frontZKWWindowController and the
                // broadcasts no longer see it. target still holds it, so the erase does not
                // destroy it.
                it = zkwWindowControllers_.erase(it);
            } else {
                ++it;
            }
        }
        if (registered) (void)target->parentToChild(message);  // it closes itself
        break;
    }
    case kNavCommandQuit:
    case kNavCommandSignOut:
        // The states are saved while the windows are still registered; the windows then get the
        // command, and only after that does the application quit or the session end.
        if (!command->skipSaveWindowStates()) saveWindowStates();
        everyWindow();
        navigateAfterWrapUp(command);
        break;
    case kNavCommandOpenZKW: {
        auto open = std::dynamic_pointer_cast<OpenZKWNavigationCommand>(command);
        auto window = open ? chooseWindowForOpenCommand(*open) : nullptr;
        if (window) (void)window->parentToChild(message);
        break;
    }
    case kNavCommandBack:
    case kNavCommandForward: {
        auto backForward = std::dynamic_pointer_cast<BackForwardNavigationCommand>(command);
        auto window = backForward ? backForward->navWindowController() : nullptr;
        for (const auto& [key, registered] : zkwWindowControllers_) {
            // Only a window registered with this controller gets the command. The break directly
            // after the call also means the map is not walked further if the window changed it
            // while navigating.
            if (window && registered == window) {
                (void)window->parentToChild(message);
                break;
            }
        }
        break;
    }
    case kNavCommandSwitchCompany:
        prepareToSwitchCompany();
        break;
    case kNavCommandSwitchVOContext: {
        isUiLocked_ = true;
        // The states are saved while all windows still exist. The front window is then kept and
        // carries out the command, and closeWindowsExceptFor remembers it for the hydration that
        // follows.
        saveWindowStates();
        auto front = frontZKWWindowController();
        closeWindowsExceptFor(front);
        if (front) (void)front->parentToChild(message);
        break;
    }
    default:
        everyWindow();
        break;
    }
}

void ZKNCompanyController::navigateAfterWrapUp(const std::shared_ptr<ZKPNavigationCommand>& command) {
    // A null command goes on with the type left pending by an earlier call.
    if (command) pendingNav_ = command->commandType();
    if (pendingNav_ == kNavCommandSignOut) {
        // The windows sign out first, while the sign-on manager still has its session; signOut()
        // then ends it.
        for (const auto& [key, window] : WindowMap(zkwWindowControllers_)) window->doSignOut();
        signOut();
    } else if (pendingNav_ == kNavCommandQuit) {
        if (const auto quit = services()->quitAction) quit();
    } else {
        // Only quit and sign-out can be pending here; any other value is a programming error and
        // throws.
        throw base::InternalInconsistency(base::format("Unexpected value %ld for self.pendingNav", pendingNav_));
    }
}
