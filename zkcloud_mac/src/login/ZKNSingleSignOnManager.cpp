#include "login/ZKNSingleSignOnManager.h"

#include "app/ZKPAppContext.h"
#include "app/ZKPSignOnDelegate.h"
#include "app/ZKPUserCompanyContext.h"
#include "base/Ascii.h"
#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/Locale.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "base/Thread.h"
#include "base/Timer.h"
#include "config/ZKPAppConfig.h"
#include "login/MRUList.h"
#include "login/SecurityUtil.h"
#include "login/ZKNLoginWindowControllerInterface.h"
#include "login/ZKNSingleSignOnManagerServices.h"
#include "net/URLError.h"
#include "net/WQImageCache.h"
#include "net/ZKPRESTService.h"
#include "oauth/OAuthAuthorization.h"
#include "oauth/OAuthCompanySignupInfo.h"
#include "oauth/OAuthContext.h"
#include "oauth/OAuthError.h"
#include "oauth/OAuthManager.h"
#include "oauth/OAuthPersistentState.h"
#include "oauth/OAuthRealmInfo.h"
#include "oauth/OAuthZKWUser.h"
#include "oauth/ZKPRealmManager.h"
#include "oauth/ZKPSurveyManager.h"
#include "TavrikAuthorizationClient.h"
#include "ui/Alert.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "uiNavigation/SignOutNavigationCommand.h"
#include "uiNavigation/ZKCloudAppDelegateInterface.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "data_provider/ZKPDBManagerInterface.h"
#include "data_provider/ZKPDataManagerInterface.h"
#include "uiNavigation/ZKWWebStatusRequest.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"
#include "utilities/String+Helpers.h"
#include "utilities/ZKNAnalyticsUser.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPNotificationHelper.h"
#include "utilities/ZKPUtilities.h"
#include "zkw/ZKTContext.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWConfigurationManager.h"

namespace {

std::shared_ptr<const ZKNSingleSignOnManagerServices> services() { return ZKNSingleSignOnManagerServices::shared(); }

void trackEvent(const std::string& category, const std::string& action, const base::Dictionary& segments = {}) {
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackEvent(category, action, segments);
}

bool nonEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

std::shared_ptr<ZKNCompanyController> frontCompanyController() {
    return ZKNCompaniesManager::sharedInstance()->frontCompanyController();
}

void closeFrontWebWindow(const std::shared_ptr<base::Object>& controller) {
    auto company = std::dynamic_pointer_cast<ZKNCompanyController>(controller);
    if (!company) return;
    if (auto front = company->frontZKWWindowController()) front->close();
}

bool isRegularApplication() {
    return ui::Application::shared().activationPolicy() == ui::ActivationPolicy::Regular;
}

bool isStaySignedIn() { return base::UserDefaults::standard().boolForKey(kStaySignedInKey); }

}  // namespace

ZKNSingleSignOnManager::ZKNSingleSignOnManager() {
    keychain_.setServiceName(std::string(kRememberedSignInService));
}

ZKNSingleSignOnManager::~ZKNSingleSignOnManager() {
    if (staySignedInObservation_) staySignedInObservation_->invalidate();
}

std::shared_ptr<ZKNSingleSignOnManager> ZKNSingleSignOnManager::make() {
    auto manager = std::make_shared<ZKNSingleSignOnManager>();
    manager->startWatching();
    manager->mruList_ = MRUList::createMRUList();
    return manager;
}

void ZKNSingleSignOnManager::startWatching() {
    std::weak_ptr<ZKNSingleSignOnManager> weak = weak_from_this();
    staySignedInObservation_ = base::UserDefaults::standard().observe(
        std::string(kStaySignedInKey), [weak](const std::string&, const base::Value& value) {
            if (auto self = weak.lock()) self->staySignedInChanged(value.boolValue());
        });
    statusObservation_ = base::NotificationCenter::defaultCenter().addObserver(
        kZKWStatusNotification, nullptr, [weak](const base::Notification& notification) {
            auto self = weak.lock();
            auto status = std::dynamic_pointer_cast<ZKWWebStatusRequest>(notification.senderObject());
            if (self && status) self->handleZKWStatusUpdate(*status);
        });
}

void ZKNSingleSignOnManager::setUserCompanyContext(const std::shared_ptr<ZKPUserCompanyContext>& context) {
    userCompanyContext_ = context;
}

void ZKNSingleSignOnManager::setInRelogin(bool inRelogin) {
    inRelogin_ = inRelogin;
    if (inRelogin) base::NotificationCenter::defaultCenter().post(kReloginStateEnteredNotification);
}

std::shared_ptr<base::Object> ZKNSingleSignOnManager::sessionController() const {
    if (auto company = std::dynamic_pointer_cast<ZKNCompanyController>(delegate())) return company;
    if (!userCompanyContext_) return nullptr;
    return ZKNCompaniesManager::sharedInstance()->companyControllerForContext(userCompanyContext_);
}

std::optional<std::string> ZKNSingleSignOnManager::signupUserName() const {
    return companySignupInfo_ ? companySignupInfo_->userName : std::nullopt;
}

std::optional<std::string> ZKNSingleSignOnManager::signupSku() const {
    return companySignupInfo_ ? companySignupInfo_->sku : std::nullopt;
}

// ---- Sign-in ------------------------------------------------------------------------------------------

void ZKNSingleSignOnManager::setupLoginWithDelegate(const std::shared_ptr<ZKPSignOnDelegate>& delegate) {
    delegate_ = delegate;
    oAuthManager_ = OAuthManager::sharedInstance();
    oAuthManager_->setOAuthBaseURL(ZKPAppConfig::sharedInstance()->getOAuthServerUrl());
    if (userCompanyContext_) userCompanyContext_->setLoginStatus(0);
}

void ZKNSingleSignOnManager::login(const std::shared_ptr<ZKPSignOnDelegate>& delegate) {
    loginFor(delegate, std::nullopt, std::nullopt);
}

void ZKNSingleSignOnManager::loginFor(const std::shared_ptr<ZKPSignOnDelegate>& delegate,
                                      const std::optional<std::string>& userId,
                                      const std::optional<std::string>& password) {
    ZK_DCHECK_MAIN_THREAD();
    setupLoginWithDelegate(delegate);
    oAuthManager_->setClientDelegate(shared_from_this());
    signupCompleteUsername_ = userId;
    signupCompletePassword_ = password;
    ZKPNotificationHelper::post(kOAuthLoginWillStartNotification, shared_from_this());
    oAuthManager_->startLogin();
}

void ZKNSingleSignOnManager::signin(const std::shared_ptr<ZKPSignOnDelegate>& delegate, const std::string& userId,
                                    const std::string& password) {
    loginFor(delegate, userId, password);
}

void ZKNSingleSignOnManager::activateLoginWindow() {
    if (auto app = ZKCloudAppDelegateInterface::shared()) app->transformToForegroundApplication();
    std::weak_ptr<ZKNSingleSignOnManager> weak = weak_from_this();
    (void)base::Timer::scheduled(0.2, false, [weak](base::Timer&) {
        auto self = weak.lock();
        if (self && self->loginWindowController_) self->loginWindowController_->showWindow();
    });
}

void ZKNSingleSignOnManager::oAuthDoLogin(const std::optional<net::URLRequest>& request) {
    ZK_DCHECK_MAIN_THREAD();
    if (!oAuthManager_) oAuthManager_ = OAuthManager::sharedInstance();
    // 1. Silent sign-in into the last company.
    auto list = MRUList::createMRUList();
    if (MRUList::isAutoLoginEnabled(list) && oAuthManager_->checkAuthorizationState() == 3 &&
        oAuthManager_->tryAutoSignIn(MRUList::firstRealmId(list))) {
        return;
    }
    // 2. The sign-in window.
    if (!loginWindowController_) {
        base::NotificationCenter::defaultCenter().post(kLoginWindowWillOpenNotification);
        if (const auto make = services()->makeLoginWindowController) {
            loginWindowController_ = make(signupCompleteUsername_, signupCompletePassword_);
        }
        signupCompleteUsername_.reset();
        signupCompletePassword_.reset();
        if (loginWindowController_ && loginWindowController_->window()) activateLoginWindow();
    }
    if (!loginWindowController_) return;
    // 3. The page; its caught redirect completes the sign-in.
    if (!request) {
        // No sign-in page could be built (no client or no sign-in URL): the window says so.
        loginWindowController_->handleErrorCode(kLoginWindowErrorUnknown, std::nullopt);
        return;
    }
    std::weak_ptr<ZKNSingleSignOnManager> weak = weak_from_this();
    loginWindowController_->navigateWithRequest(*request, [weak](const net::URLRequest& redirect) {
        auto self = weak.lock();
        if (!self) return;
        const bool signup = self->loginWindowController_ && self->loginWindowController_->appStoreSignupInProgress();
        OAuthManager::sharedInstance()->oAuthSignIn(redirect, signup);
    });
}

void ZKNSingleSignOnManager::showRealmList(RealmChoice choice) {
    ZK_DCHECK_MAIN_THREAD();
    auto current = userCompanyContext_ ? userCompanyContext_->currentRealm() : nullptr;
    if (inRelogin_ && current) {
        (void)OAuthManager::sharedInstance()->tryAutoSignIn(current->id());
        return;
    }
    auto user = ZKPRealmManager::sharedInstance()->zkwUser();
    const auto realms = user ? user->realmList() : OAuthZKWUser::Realms{};
    if (realms.empty()) {
        handleError(base::Error(std::string(kLoginErrorDomain), kLoginNoCompanyErrorCode));
    } else if (realms.size() == 1) {
        const auto& realm = realms.front();
        if (auto front = frontCompanyController(); front && realm->id()) {
            front->initializeCurrentRealm(*realm->id(), realm->name());
        }
        (void)OAuthManager::sharedInstance()->tryAutoSignIn(realm->id());
    } else if (loginWindowController_) {
        loginWindowController_->showAvailableRealmsWithCallback(std::move(choice));
    }
}

void ZKNSingleSignOnManager::oAuthLoginFinished(const std::optional<std::string>& realmId) {
    ZK_DCHECK_MAIN_THREAD();
    if (!userCompanyContext_) return;
    auto current = userCompanyContext_->currentRealm();
    const auto id = realmId ? realmId : (current ? current->id() : std::nullopt);
    auto realmManager = ZKPRealmManager::sharedInstance();
    auto user = realmManager->zkwUser();
    if (user && !user->realmList().empty()) {
        // An id the user has no company for keeps the current company.
        if (auto realm = realmManager->getRealmWithId(id)) userCompanyContext_->setCurrentRealm(realm);
    } else if (current) {
        auto single = std::make_shared<OAuthZKWUser>();
        single->setRealms(OAuthZKWUser::Realms{current});
        realmManager->realmsListFetched(single);
    }
    auto client = OAuthManager::sharedInstance()->authClient();
    const auto username = client ? client->username() : std::nullopt;
    userCompanyContext_->setCurrentAuthId(username);
    userCompanyContext_->setCurrentUserName(username);
    loginSuccessful();
    closeLoginWindow();
}

void ZKNSingleSignOnManager::closeLoginWindow() {
    if (!loginWindowController_) return;
    auto controller = std::move(loginWindowController_);
    loginWindowController_.reset();
    if (auto window = controller->window()) window->close();
}

void ZKNSingleSignOnManager::loginSuccessful() {
    ZK_DCHECK_MAIN_THREAD();
    updateUserTrackingInfo();
    const auto sku = signupSku();
    if (companySignupInfo_) {
        if (userCompanyContext_) userCompanyContext_->setCurrentUserName(signupUserName());
        base::Dictionary segments;
        if (sku) segments.set("SKU", base::Value(*sku));
        trackEvent("CreateCompany", "SignupSuccessful", segments);
        companySignupInfo_.reset();
    }
    updateMRUList();
    auto app = ZKPAppContext::sharedInstance();
    app->setNumLogins(app->getNumLogins() + 1);
    setAccountLocked(false);
    if (const auto loggedIn = services()->webCacheLoginSuccessful; !isSwitchingZktRealm_ && loggedIn) loggedIn();
    notifySuccessfulLogin();
    inRelogin_ = false;
    base::Dictionary segments;
    if (sku) segments.set("SKU", base::Value(*sku));
    segments.set("auto_login", base::Value(MRUList::isAutoLoginEnabled(MRUList::createMRUList()) ? "AutoLoginYes"
                                                                                                  : "AutoLoginNo"));
    trackEvent("Login", "LoginSuccessfull", segments);
    closeLoginWindow();
    if (auto front = frontCompanyController()) front->showCompany();
    if (const auto unhide = services()->unhideHelpMenuItem) unhide();
}

void ZKNSingleSignOnManager::notifySuccessfulLogin() {
    auto current = delegate();
    if (current) current->loginSuccessful();
    if (auto saved = originalDelegate()) {
        if (saved != current) saved->loginSuccessful();  // told once when it is also the requester
        delegate_ = saved;
    }
    originalDelegate_.reset();
    if (userCompanyContext_) userCompanyContext_->setLoginStatus(1);
    if (isSwitchingZktRealm_) {
        ZKPNotificationHelper::post(kZKTContextDidSwitchNotification, userCompanyContext_);
        isSwitchingZktRealm_ = false;
        zktRealmInfoForSwitch_.reset();
        return;
    }
    ZKPNotificationHelper::post(kZKPN_LOGIN_SUCCESSFUL, userCompanyContext_);
    if (inRelogin_) {
        ZKPNotificationHelper::post(kCompanyOpenedNotification, std::dynamic_pointer_cast<base::Object>(delegate()));
    }
}

// ---- Relogin ------------------------------------------------------------------------------------------

void ZKNSingleSignOnManager::relogin(const std::shared_ptr<ZKPSignOnDelegate>& delegate) {
    ZK_DCHECK_MAIN_THREAD();
    if (inRelogin_ || (loginWindowController_ && loginWindowController_->isWindowLoaded())) {
        if (loginWindowController_) loginWindowController_->showWindow();
        return;
    }
    setInRelogin(true);
    autoLoginPhase_ = 0;
    if (auto current = this->delegate()) originalDelegate_ = current;
    // The requester waits for the relogin's answer.
    if (delegate) delegate_ = delegate;
    ZKPRESTService::sharedInstance()->cancelAllOperations();
    if (!oAuthManager_) oAuthManager_ = OAuthManager::sharedInstance();
    oAuthManager_->setClientDelegate(shared_from_this());
    switch (oAuthManager_->checkAuthorizationState()) {
        case 1:
            oAuthManager_->authorizeClient();
            [[fallthrough]];
        case 0:
            std::make_shared<SignOutNavigationCommand>()->beginNavigation();
            break;
        case 2:
            ZKPNotificationHelper::post(kOAuthLoginWillStartNotification, shared_from_this());
            oAuthManager_->startRelogin();
            break;
        case 3:
        case 4:
            login(delegate);
            break;
        default:
            break;
    }
}

void ZKNSingleSignOnManager::oAuthGetUserCredentials(bool flag) {
    if (!base::Thread::isMainThread()) {
        std::weak_ptr<ZKNSingleSignOnManager> weak = weak_from_this();
        base::DispatchQueue::main()->async([weak, flag] {
            if (auto self = weak.lock()) self->oAuthGetUserCredentials(flag);
        });
        return;
    }
    if (inRelogin_ && autoLoginPhase_ == 0) {
        std::optional<std::string> password;
        auto user = autoReloginUserAndPassword(password);
        if (nonEmpty(user) && nonEmpty(password)) {
            autoLoginPhase_ = 1;
            credentialsObtained(user, password);
            return;
        }
    }
    if (inRelogin_ && !isRegularApplication()) loginCanceled();
    else if (inRelogin_) showRelogin();
    else showLoginWindow();
}

void ZKNSingleSignOnManager::showLoginWindow() {
    if (loginWindowController_) activateLoginWindow();
    else if (auto front = frontCompanyController()) (void)front->login();
    trackEvent("Login", "LoginShown");
}

void ZKNSingleSignOnManager::showRelogin() {
    if (loginWindowController_) activateLoginWindow();
    else if (auto front = frontCompanyController()) (void)front->login();
    trackEvent("Login", "ReloginShown");
}

std::string ZKNSingleSignOnManager::reloginWindowTitleString() const {
    if (autoLoginPhase_ == 2) {
        return localized("LOGIN.SAVED_PASSWORD_NOT_RECOGNIZED.TITLE", "Please re-enter your password to continue working.");
    }
    return localized("RELOGIN.WINDOW.TITLE",
                     "We signed you off to protect your privacy. Please re-enter your password to continue working.");
}

void ZKNSingleSignOnManager::credentialsObtained(const std::optional<std::string>& user,
                                                 const std::optional<std::string>& password) {
    auto manager = OAuthManager::sharedInstance();
    manager->setOAuthBaseURL(ZKPAppConfig::sharedInstance()->getOAuthServerUrl());
    manager->credentialsObtained(user, password);
}

void ZKNSingleSignOnManager::loginCanceled() {
    ZK_DCHECK_MAIN_THREAD();
    const bool wasRelogin = inRelogin_;
    if (wasRelogin) {
        if (userCompanyContext_) userCompanyContext_->setLoginStatus(3);
        inRelogin_ = false;
        closeLoginWindow();
        ZKPNotificationHelper::post(kZKPN_LOGOUT_SUCCESSFUL, userCompanyContext_);
        closeFrontWebWindow(sessionController());
    }
    if (auto saved = originalDelegate()) {
        if (auto current = delegate()) current->loginFailed();
        delegate_ = saved;
        originalDelegate_.reset();
        saved->loggedOut();
    } else if (const auto quit = services()->tarskQuitAction; !wasRelogin && isRegularApplication() && quit) {
        quit();
    }
    loginWindowController_.reset();
}

// ---- Sign-out and errors ------------------------------------------------------------------------------

void ZKNSingleSignOnManager::logout() {
    ZK_DCHECK_MAIN_THREAD();
    if (userCompanyContext_) userCompanyContext_->setLoginStatus(2);
    if (auto data = ZKPDataManagerInterface::shared()) {
        data->cancelQueuedTransfers();
        data->closeLocalCache();
    }
    if (!oAuthManager_) oAuthManager_ = OAuthManager::sharedInstance();
    oAuthManager_->setClientDelegate(shared_from_this());
    oAuthManager_->oAuthSignOut();
    WQImageCache::cleanup();
    inRelogin_ = false;
    if (auto company = std::dynamic_pointer_cast<ZKNCompanyController>(delegate())) {
        if (company->zktContext()) company->zktContext()->setAccountantStatus(-1);
    }
}

void ZKNSingleSignOnManager::oAuthLogoutDone() {
    ZK_DCHECK_MAIN_THREAD();
    if (userCompanyContext_) userCompanyContext_->setLoginStatus(3);
    ZKPAppContext::sharedInstance()->resetCurrentLoginExpiration();
    auto realms = ZKPRealmManager::sharedInstance();
    realms->deleteArchivedUser();
    realms->deleteCurrentUser();
    if (auto current = delegate()) current->loggedOut();
    if (auto saved = originalDelegate()) {
        delegate_ = saved;
        originalDelegate_.reset();
    }
    ZKWCommon::clearTavrikCookies();
    ZKPNotificationHelper::post(kZKPN_LOGOUT_SUCCESSFUL, userCompanyContext_);
}

void ZKNSingleSignOnManager::oAuthLogoutFailed(const base::Error&) {
    ZKP_LOG_ERROR("Logout failed...");
}

void ZKNSingleSignOnManager::handleError(const base::Error& error) {
    if (!base::Thread::isMainThread()) {
        // The companies fetch reports from the URL session's queue; the window and the state live here.
        std::weak_ptr<ZKNSingleSignOnManager> weak = weak_from_this();
        base::DispatchQueue::main()->async([weak, error] {
            if (auto self = weak.lock()) self->handleError(error);
        });
        return;
    }
    if (loginWindowController_) {
        if (loginWindowController_->window()) loginWindowController_->showWindow();
        std::int64_t code = kLoginWindowErrorUnknown;
        if (error.domain() == net::kURLErrorDomain) code = kLoginWindowErrorURLLoading;
        else if (error.code() == kLoginNoCompanyErrorCode) code = kLoginWindowErrorNoCompany;
        loginWindowController_->handleErrorCode(code, error);
        return;
    }
    if (inRelogin_) OAuthManager::sharedInstance()->oAuthSignOut();
    else logout();
}

void ZKNSingleSignOnManager::cleanup() {
    loginWindowController_.reset();
    userCompanyContext_.reset();
    inRelogin_ = false;
}

// ---- Failures and the older sign-in's reports ---------------------------------------------------------

void ZKNSingleSignOnManager::oAuthLoginFailed(std::int64_t kind) {
    ZK_DCHECK_MAIN_THREAD();
    base::Dictionary segments;
    if (kind >= 0 && kind < static_cast<std::int64_t>(OAuthError_toString.size())) {
        segments.set("Error", base::Value(std::string(OAuthError_toString[static_cast<std::size_t>(kind)])));
    }
    trackEvent("Login", "LoginFailed", segments);

    auto window = loginWindowController_;
    const auto generic = [] { return localized("LOGIN.GENERIC_ERROR.MSG", "Your user ID or password was entered incorrectly.\nPlease try again."); };
    const char* kLocked = "For your security, we've locked you out after too many failed attempts to enter valid "
                          "credentials. You can try again after 15 minutes, or contact Support for assistance.";
    switch (kind) {
        case OAuthError_NetworkProblem: {
            const std::string message =
                ZKPAppContext::sharedInstance()->isInternetReachable()
                    ? localized("LOGIN.CONNECTION_ERROR.MSG", "We encountered a problem trying to sign in. Please try again.")
                    : ZKWCommon::internetRequiredErrorMessage(localized("LOCALIZED_TASK.SIGN_IN", "sign in"));
            if (window) window->showErrorStringAllowWorkingOffline(message, inRelogin_);
            break;
        }
        case OAuthError_AccountNotEntitled:
            if (window) window->showErrorString(localized("LOGIN.NOT_ENTITLED.MSG", "Your account is not currently supported by this application."));
            break;
        case OAuthError_AccountOnHold:
            if (window) window->showErrorString(localized("LOGIN.ACCOUNT_ON_HOLD.MSG", kLocked));
            break;
        case OAuthError_AccountLocked:
            setAccountLocked(true);
            if (auto db = ZKPDBManagerInterface::shared()) db->deleteAllDBs();
            if (window) window->showErrorString(localized("LOGIN.ACCOUNT_LOCKED.MSG", kLocked));
            break;
        case OAuthError_InvalidCredentials:
            if (inSignup()) {
                handleSignupInvalidCredentials();
                break;
            }
            if (window) {
                window->showErrorString(generic());
            } else if (autoLoginPhase_ != 1) {  // phase 1: the sign-in window opens below
                // A relogin already running is ended first, so that a new one starts (with the same
                // requester and saved delegate) instead of being refused.
                auto requester = delegate();
                if (inRelogin_) {
                    inRelogin_ = false;
                    if (auto saved = originalDelegate()) delegate_ = saved;
                    originalDelegate_.reset();
                }
                relogin(requester);
            }
            break;
        // Only a company sign-up shows these.
        case OAuthError_SignupUserAlreadyExists:
            if (!inSignup()) break;
            if (handlingUnknownError_) {
                // The resend found the account made by the first try: sign in with it.
                handlingUnknownError_ = false;
                credentialsObtained(companySignupInfo_->userName, companySignupInfo_->password);
            } else {
                signupUsernameAlreadyExists();
            }
            break;
        case OAuthError_UnsupportedOrMissingParameter:
        case OAuthError_InvalidRegionAndSKUCombination:
        case OAuthError_UnexpectedError:
        case OAuthError_NoBillingConfigurationFound:
            if (inSignup()) handleSignupUnexpectedError(kind);
            break;
        case OAuthError_Unknown:
            if (inSignup()) handleSignupUnknownError(kind);
            break;
        default:
            if (window) window->showErrorString(generic());
            break;
    }
    if (autoLoginPhase_ == 1) {
        autoLoginPhase_ = 2;
        login(delegate());
    }
    ZKPNotificationHelper::post(kOAuthLoginFailedNotification, shared_from_this());
}

void ZKNSingleSignOnManager::oAuthTokenRejected() {
    if (loginWindowController_) {
        loginWindowController_->showErrorString(
            localized("LOGIN.SESSION_EXPIRED.MSG", "The session expired. Please enter your credentials."));
    }
}

void ZKNSingleSignOnManager::oAuthServiceUnavailable(const base::Error&) {
    inRelogin_ = false;
    if (loginWindowController_) {
        loginWindowController_->showErrorString(localized(
            "LOGIN.ERROR.OAUTH.SERVICE.UNAVAILABLE", "We\u2019re having some trouble logging you in, please try again later."));
    }
    ZKPNotificationHelper::post(kOAuthLoginUnavailableNotification, shared_from_this());
}

void ZKNSingleSignOnManager::oAuthUserAuthorizationReceived(const std::shared_ptr<OAuthAuthorization>& authorization) {
    if (userCompanyContext_ && authorization) {
        userCompanyContext_->setCurrentAuthId(authorization->authId());
        if (companySignupInfo_) {
            userCompanyContext_->setCurrentUserName(signupUserName());
        } else if (!inRelogin_) {
            auto client = OAuthManager::sharedInstance()->authClient();
            userCompanyContext_->setCurrentUserName(client ? client->username() : std::nullopt);
        }  // in relogin the context keeps its own user name
    }
    checkForAppUpdates();
    if (authorization && authorization->email()) ZKPSurveyManager::sharedInstance()->setEmail(authorization->email());
}

void ZKNSingleSignOnManager::oAuthEntitlementAuthorizationReceived(const std::shared_ptr<OAuthAuthorization>& entitlement) {
    ZKPRealmManager::sharedInstance()->entitlementAuthorizationReceived(entitlement);
    checkForAppUpdates();
}

void ZKNSingleSignOnManager::checkForAppUpdates() {
    if (const auto check = services()->checkForAppUpdate) check();
    OAuthManager::sharedInstance()->appUpdateHandlingComplete();
}

void ZKNSingleSignOnManager::oAuthRealmsListFetched(const std::shared_ptr<base::Object>& list) {
    ZKPNotificationHelper::post(ZKPN_REALMS_LIST_FETCHED, list);
}

void ZKNSingleSignOnManager::updateUserTrackingInfo() {
    auto user = std::make_shared<ZKNAnalyticsUser>();
    auto realm = userCompanyContext_ ? userCompanyContext_->currentRealm() : nullptr;
    const auto name = userCompanyContext_ ? userCompanyContext_->currentUserName() : std::nullopt;
    user->name = name;
    user->distinctID = realm ? realm->id() : std::nullopt;
    user->realmId = user->distinctID;
    user->authId = userCompanyContext_ ? userCompanyContext_->currentAuthId() : std::nullopt;
    user->email = name;
    user->companyName = realm ? realm->name() : std::nullopt;
    user->lastLoginTimestamp = ZKNAnalyticsUser::lastLoginTimestampNow();
    user->clusterID = ZKNAnalyticsUser::persistedClusterID();
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->setUser(user);
}

// ---- Companies ----------------------------------------------------------------------------------------

void ZKNSingleSignOnManager::switchRealm(const std::shared_ptr<OAuthRealmInfo>& realm) {
    ZK_DCHECK_MAIN_THREAD();
    if (const auto switching = services()->webCacheSetAppIsSwitchingCompany) switching(!isSwitchingZktRealm_);
    if (auto data = ZKPDataManagerInterface::shared()) {
        data->cancelQueuedTransfers();
        data->closeLocalCache();
    }
    if (userCompanyContext_) userCompanyContext_->setCurrentRealm(realm);
    if (const auto resetPath = services()->webCacheResetCachePath) resetPath();
    updateMRUList();
    if (realm && ZKPAppContext::isInternetReachable_synchronous() && !isSwitchingZktRealm_) {
        if (!oAuthManager_) oAuthManager_ = OAuthManager::sharedInstance();
        oAuthManager_->setClientDelegate(shared_from_this());
        (void)oAuthManager_->tryAutoSignIn(realm->id());
    }
}

void ZKNSingleSignOnManager::realmSelected(const std::shared_ptr<OAuthRealmInfo>& realm) {
    if (!realm) return;
    auto current = userCompanyContext_ ? userCompanyContext_->currentRealm() : nullptr;
    auto appRealm = ZKPAppContext::sharedInstance()->currentRealm();
    if (current && current->id() != realm->id() && appRealm) {
        auto oldApp = appRealm->getAccountingApp();
        auto newApp = realm->getAccountingApp();
        const auto oldName = oldApp ? oldApp->name() : std::nullopt;
        const auto newName = newApp ? newApp->name() : std::nullopt;
        if (oldApp && oldName != newName) trackEvent("Login", "SwitchedCompany");
    }
    if (userCompanyContext_) userCompanyContext_->setCurrentRealm(realm);
    if (ZKPAppContext::isInternetReachable_synchronous()) {
        OAuthManager::sharedInstance()->realmSelected(realm->id());
    } else {
        if (userCompanyContext_) userCompanyContext_->setLoginStatus(1);
        loginSuccessful();
    }
}

void ZKNSingleSignOnManager::refreshRealms() {
    if (!ZKPRealmManager::sharedInstance()->needsRealmRefresh()) return;
    std::weak_ptr<ZKNSingleSignOnManager> weak = weak_from_this();
    OAuthManager::sharedInstance()->makeRealmsCall([weak](const std::optional<base::Error>& error) {
        if (!error) return;
        if (auto self = weak.lock()) self->handleError(*error);
    });
}

void ZKNSingleSignOnManager::startZKTSwitchRealm(const std::string& realmId) {
    isSwitchingZktRealm_ = true;
    if (auto data = ZKPDataManagerInterface::shared()) {
        data->cancelQueuedTransfers();
        data->closeLocalCache();
    }
    base::Dictionary info;
    info.set("companyid", base::Value(realmId));
    base::NotificationCenter::defaultCenter().post(kZKTContextWillSwitchNotification, std::make_shared<base::Value>(info));
    auto realm = ZKPRealmManager::sharedInstance()->getRealmWithId(realmId);
    auto company = std::dynamic_pointer_cast<ZKNCompanyController>(delegate());
    auto context = company && company->userCompanyContext() ? company->userCompanyContext() : userCompanyContext_;
    if (context && realm) context->setCurrentRealm(realm);
    auto manager = OAuthManager::sharedInstance();
    if (auto oauthContext = manager->context()) {
        oauthContext->setSelectedRealmId(realmId);
        if (auto state = oauthContext->persistentState()) state->setRealmId(realmId);
        manager->setContext(oauthContext);
    }
    const auto made = services();
    if (made->webCacheResetCachePath) made->webCacheResetCachePath();
    if (made->webCacheLoginSuccessful) made->webCacheLoginSuccessful();
    zktRealmInfoForSwitch_ = realm;
}

void ZKNSingleSignOnManager::handleZKWStatusUpdate(const ZKWWebStatusRequest& status) {
    if (base::asciiEqualsIgnoringCase(status.getMessage(), kEmbeddedControllerDidInitialize) && zktRealmInfoForSwitch_) {
        finishZKTSwitchRealm();
    }
}

void ZKNSingleSignOnManager::finishZKTSwitchRealm() {
    if (!zktRealmInfoForSwitch_) return;
    switchRealm(zktRealmInfoForSwitch_);
    auto company = std::dynamic_pointer_cast<ZKNCompanyController>(delegate());
    if (company) company->prepareToUseCachedSqLiteData();
    isSwitchingZktRealm_ = false;
    zktRealmInfoForSwitch_.reset();
    ZKPNotificationHelper::post(kZKTContextDidSwitchNotification, userCompanyContext_);
    if (company) company->finishZKTSwitchRealm();
}

bool ZKNSingleSignOnManager::isGlobalCompaniesEnabled() const {
    if (base::UserDefaults::standard().boolForKey(kEnableGlobalCompaniesKey)) return true;
    const auto section = ZKWConfigurationManager::sharedInstance()->configurationForKey(className());
    return section.get("ENABLE_GLOBAL_COMPANIES").boolValue();
}

// ---- Recent companies ---------------------------------------------------------------------------------

void ZKNSingleSignOnManager::updateMRUList() {
    ZK_DCHECK_MAIN_THREAD();
    if (!userCompanyContext_ || zktRealmInfoForSwitch_) return;
    auto realm = userCompanyContext_->currentRealm();
    auto user = userCompanyContext_->currentUserName();
    if (!nonEmpty(user)) {
        auto client = OAuthManager::sharedInstance()->authClient();
        user = client ? client->username() : std::nullopt;
    }
    const auto authId = userCompanyContext_->currentAuthId();
    const auto realmId = realm ? realm->id() : std::nullopt;
    const std::optional<std::string> company =
        realm && nonEmpty(realm->name()) ? std::optional(base::format("%@ (%@)", realm->name(), realm->serviceName()))
                                         : std::nullopt;
    const std::string autoLogin = isStaySignedIn() ? "YES" : "NO";
    if (!nonEmpty(company) || !nonEmpty(realmId) || !nonEmpty(authId) || !nonEmpty(user)) {
        ZKP_LOG_ERROR(base::format(
            "ERROR Missing MRU info: Current User: %@, AuthID: %@, Company: %@, RealmID:%@, AutoLogin: %@", user,
            authId, company, realmId, autoLogin));
        return;
    }
    base::Dictionary entry;
    entry.set(std::string(kMRULastAccessedKey), base::Value(MRUList::lastAccessedString(base::Clock::now())));
    entry.set(std::string(kMRUUserNameKey), base::Value(*user));
    entry.set(std::string(kMRUAuthIdKey), base::Value(*authId));
    entry.set(std::string(kMRUCompanyNameKey), base::Value(*company));
    entry.set(std::string(kMRURealmIdKey), base::Value(*realmId));
    entry.set(std::string(kMRUAutoLoginKey), base::Value(autoLogin));
    MRUList::saveMRUList(mruList_, entry);
}

// ---- Remembered sign-in -------------------------------------------------------------------------------

void ZKNSingleSignOnManager::staySignedInChanged(bool staySignedIn) {
    if (!base::Thread::isMainThread()) {
        // A write on another thread: the session's state lives on the main thread.
        std::weak_ptr<ZKNSingleSignOnManager> weak = weak_from_this();
        base::DispatchQueue::main()->async([weak, staySignedIn] {
            if (auto self = weak.lock()) self->staySignedInChanged(staySignedIn);
        });
        return;
    }
    const bool signedIn = userCompanyContext_ && userCompanyContext_->loginStatus() == 1;
    if (staySignedIn && signedIn) {
        if (!curUserName_.empty() && !curPassword_.empty()) saveInKeychainUsername(curUserName_, curPassword_);
        if (loginWindowController_) {
            if (!nonEmpty(userCompanyContext_->currentUserName())) userCompanyContext_->setCurrentUserName(curUserName_);
            updateMRUList();
        }
        return;
    }
    if (curUserName_.empty() && userCompanyContext_) curUserName_ = userCompanyContext_->currentUserName().value_or("");
    if (curUserName_.empty()) return;  // no user: no item to forget
    if (curPassword_.empty()) {
        auto stored = keychain_.getPasswordForKey(curUserName_);
        if (stored && *stored && **stored != kNoRememberedPassword) {
            if (auto plain = SecurityUtil::decryptString(**stored)) curPassword_ = *plain;
        }
    }
    if (auto written = keychain_.storeKey(curUserName_, kNoRememberedPassword, true); !written) {
        ZKP_LOG_ERROR(base::format("Failed to delete password for %@: %@", curUserName_, written.error().description()));
    }
}

void ZKNSingleSignOnManager::saveInKeychainUsername(const std::string& user, const std::string& password) {
    auto encrypted = SecurityUtil::encryptString(password);
    if (!encrypted) return;  // errors are not reported
    (void)keychain_.storeKey(user, *encrypted, true);  // errors are not reported
}

std::optional<std::string> ZKNSingleSignOnManager::autoReloginUserAndPassword(std::optional<std::string>& password) const {
    password.reset();
    auto user = userCompanyContext_ ? userCompanyContext_->currentUserName() : std::nullopt;
    if (!nonEmpty(user)) user = ZKPUtilities::getPersistentStringWithKey(ZKP_KEY_CURRENT_USER_NAME);
    if (nonEmpty(user) && MRUList::isAutoLoginEnabled(MRUList::createMRUList())) {
        auto stored = keychain_.getPasswordForKey(*user);
        if (stored && *stored && **stored != kNoRememberedPassword) {
            if (auto plain = SecurityUtil::decryptString(**stored); plain && *plain != kNoRememberedPassword) {
                password = *plain;
            }
        }
    }
    return user;
}

bool ZKNSingleSignOnManager::accountLocked() { return ZKPUtilities::getPersistentBoolWithKey(ZKP_KEY_ACCOUNT_LOCKED); }

void ZKNSingleSignOnManager::setAccountLocked(bool locked) {
    ZKPUtilities::addPersistentBoolWithKey(ZKP_KEY_ACCOUNT_LOCKED, locked);
}

// ---- Company sign-up -----------------------------------------------------------------------------------

void ZKNSingleSignOnManager::createAccountAndLoginUser(const std::string& user, const std::string& password,
                                                       const std::string& sku) {
    ZK_DCHECK_MAIN_THREAD();
    auto config = ZKPAppConfig::sharedInstance();
    auto info = std::make_shared<OAuthCompanySignupInfo>();
    info->userName = user;
    info->password = password;
    info->userEmail = user;
    info->sku = sku;
    info->sourceCode = config->signupSourceCode();
    info->partner = config->signupPartner();
    info->region = std::string("US");

    const auto languages = base::Locale::preferredLanguages();
    std::string language = languages.empty() ? std::string("en") : languages.front();
    language = language.substr(0, language.find_first_of("-_"));
    const base::Locale locale(language + "_US");
    info->currency = locale.currencyCode();
    info->language = locale.languageCode();

    info->companyName = user.find(".zk") == std::string::npos
                            ? incrementedCompanyNameWithUserName(user, true)
                            : localized("COMPANY_CREATE.DEFAULT.COMPANY.NAME", "My Business Name");
    companySignupInfo_ = info;
    OAuthManager::sharedInstance()->signupNewCompany(info);
}

std::string ZKNSingleSignOnManager::incrementedCompanyNameWithUserName(const std::string& user, bool createNextName) {
    const std::string baseName = base::format(localized("COMPANY_CREATE.COMPANY.NAME", "%@'s Company"), user);
    long count = 0;
    for (const auto& realm : ZKPRealmManager::sharedInstance()->getAllRealms()) {
        if (!realm || !realm->name()) continue;
        const std::string& name = *realm->name();
        if (name == baseName) {
            count = std::max(count, 1L);
        } else if (name.starts_with(baseName)) {
            std::string rest = name.substr(baseName.size());
            for (const std::string_view mark : {" (", ")"}) {
                for (auto at = rest.find(mark); at != std::string::npos; at = rest.find(mark)) rest.erase(at, mark.size());
            }
            // The leading integer of the rest, as a text's integer value reads it; 0 without one.
            const long number = std::strtol(rest.c_str(), nullptr, 10);
            if (number > 1 && number > count) count = number;
        }
    }
    if (count == 0) return baseName;
    if (count == 1) return createNextName ? base::format("%@ (2)", baseName) : baseName;
    return base::format("%@ (%ld)", baseName, createNextName ? count + 1 : count);
}

void ZKNSingleSignOnManager::signupUsernameAlreadyExists() {
    ZK_DCHECK_MAIN_THREAD();
    auto alert = ui::Alert::make();
    alert->setStyle(ui::AlertStyle::Warning);
    alert->setInformativeText(localized("ALERT.USERNAME.EXISTS",
                                        "We already have an account with that email address.\nDo you want to create a new "
                                        "company associated with that account?"));
    (void)alert->addButton(localized("COMPANY_CREATE.USEREXISTS.NO", "No"));
    (void)alert->addButton(localized("GENERAL.YES", "Yes"));
    const auto answer = alert->runModal();
    if (answer == ui::kAlertSecondButtonReturn && companySignupInfo_) {
        signUpExistingUser_ = true;
        companySignupInfo_->newUser = false;
        OAuthManager::sharedInstance()->signupNewCompany(companySignupInfo_);
    } else {
        companySignupInfo_.reset();
    }
}

void ZKNSingleSignOnManager::handleSignupInvalidCredentials() {
    if (loginWindowController_) loginWindowController_->handleErrorCode(1, std::nullopt);
    companySignupInfo_.reset();
}

void ZKNSingleSignOnManager::handleSignupUnexpectedError(std::int64_t) {
    if (loginWindowController_) loginWindowController_->handleErrorCode(2, std::nullopt);
    companySignupInfo_.reset();
}

void ZKNSingleSignOnManager::handleSignupUnknownError(std::int64_t) {
    trackEvent("CreateCompany", "CreateCompanyError", base::Dictionary{{"errorCode", base::Value("CreateCompanyErrorMG")}});
    if (hasRetriedCreateCompany_) {
        if (loginWindowController_) loginWindowController_->handleErrorCode(2, std::nullopt);
        companySignupInfo_.reset();
        return;
    }
    handlingUnknownError_ = true;
    hasRetriedCreateCompany_ = true;
    OAuthManager::sharedInstance()->signupNewCompany(companySignupInfo_);
}

void ZKNSingleSignOnManager::signupCanceled() {
    // The sign-in window's signupCancelled does nothing.
    companySignupInfo_.reset();
}
