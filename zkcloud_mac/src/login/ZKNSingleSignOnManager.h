#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/ObserverToken.h"
#include "base/UserDefaults.h"
#include "base/Value.h"
#include "login/ZKNSignOnNotifications.h"
#include "oauth/OAuthManagerDelegate.h"
#include "uiNavigation/ZKNSingleSignOnManagerInterface.h"
#include "utilities/KeychainTextStore.h"

class OAuthCompanySignupInfo;
class OAuthManager;
class OAuthRealmInfo;
class ZKNLoginWindowControllerInterface;
class ZKPSignOnDelegate;
class ZKWWebStatusRequest;

// Notifications of the sign-on manager.
inline constexpr std::string_view kLoginWindowWillOpenNotification = "LOGIN_WINDOW_WILL_OPEN_NOTIFICATION";
inline constexpr std::string_view kOAuthLoginWillStartNotification = "OAUTH_LOGIN_WILL_START_NOTIFICATION";
inline constexpr std::string_view kOAuthLoginFailedNotification = "OAUTH_LOGIN_FAILED_NOTIFICATION";
inline constexpr std::string_view kOAuthLoginUnavailableNotification = "OAUTH_LOGIN_UNAVAILABLE_NOTIFICATION";
inline constexpr std::string_view kReloginStateEnteredNotification = "RELOGIN_STATE_ENTERED_NOTIFICATION";
inline constexpr std::string_view ZKPN_REALMS_LIST_FETCHED = "ZKPN_REALMS_LIST_FETCHED";
inline constexpr std::string_view kZKTContextWillSwitchNotification = "ZKT_CONTEXT_WILL_SWITCH_NOTIFICATION";
inline constexpr std::string_view kZKTContextDidSwitchNotification = "ZKT_CONTEXT_DID_SWITCH_NOTIFICATION";
// The page's status message that ends an accountant client switch.
inline constexpr std::string_view kEmbeddedControllerDidInitialize = "embedded-controller-did-initialize";

// User defaults and persistent values.
inline constexpr std::string_view kStaySignedInKey = "staySignedIn";
inline constexpr std::string_view ZKP_KEY_ACCOUNT_LOCKED = "ZKP_KEY_ACCOUNT_LOCKED";
inline constexpr std::string_view kEnableGlobalCompaniesKey = "EnableGlobalCompanies";
// Keychain service of the remembered sign-in; " " as the value means none is remembered.
inline constexpr std::string_view kRememberedSignInService = "Zelkara";
inline constexpr std::string_view kNoRememberedPassword = " ";
// Error of a user without companies.
inline constexpr std::string_view kLoginErrorDomain = "Login";
inline constexpr std::int64_t kLoginNoCompanyErrorCode = 59;

// The sign-in of one company session: the OAuth manager's client delegate, which shows the sign-in window,
// picks the company, records the recent-companies entry, tells its delegate (the company controller) and
// the application that the session is signed in, runs relogins, switches companies and signs out. It
// remembers the password in the keychain while "staySignedIn" is on. Main thread.
class ZKNSingleSignOnManager : public base::Object,
                               public ZKNSingleSignOnManagerInterface,
                               public OAuthManagerDelegate,
                               public std::enable_shared_from_this<ZKNSingleSignOnManager> {
public:
    std::string className() const override { return "ZKNSingleSignOnManager"; }

    // Use make(): the watches need the shared object.
    ZKNSingleSignOnManager();
    ~ZKNSingleSignOnManager() override;
    // Watches "staySignedIn" and the page status, reads the recent companies; starts no sign-in.
    static std::shared_ptr<ZKNSingleSignOnManager> make();

    // ---- Sign-on protocol and company controller
    void setupLoginWithDelegate(const std::shared_ptr<ZKPSignOnDelegate>& delegate) override;
    void login(const std::shared_ptr<ZKPSignOnDelegate>& delegate) override;
    void loginFor(const std::shared_ptr<ZKPSignOnDelegate>& delegate, const std::optional<std::string>& userId,
                  const std::optional<std::string>& password);
    void signin(const std::shared_ptr<ZKPSignOnDelegate>& delegate, const std::string& userId,
                const std::string& password) override;
    void loginAndLoadLearnMore(const std::shared_ptr<ZKPSignOnDelegate>& delegate) { login(delegate); }
    void loginAfterClearingToken(const std::shared_ptr<ZKPSignOnDelegate>& delegate) override { login(delegate); }
    void relogin(const std::shared_ptr<ZKPSignOnDelegate>& delegate) override;
    void reloginWithPinFailure(const std::shared_ptr<ZKPSignOnDelegate>& delegate) override { relogin(delegate); }
    void logout() override;
    void activateLoginWindow() override;
    bool loginInProgress() const override { return loginWindowController_ != nullptr; }
    bool inRelogin() const override { return inRelogin_; }
    void setInRelogin(bool inRelogin);
    void setUserCompanyContext(const std::shared_ptr<ZKPUserCompanyContext>& context) override;
    std::shared_ptr<ZKPUserCompanyContext> userCompanyContext() const override { return userCompanyContext_; }
    std::shared_ptr<OAuthManager> oAuthManager() const override { return oAuthManager_; }
    void cleanupLoginController() { loginWindowController_.reset(); }
    void workingOffline() { loginWindowController_.reset(); }
    void cleanup() override;

    // ---- OAuth manager callbacks
    void oAuthDoLogin(const std::optional<net::URLRequest>& request) override;
    void showRealmList(RealmChoice choice) override;
    void oAuthLoginFinished(const std::optional<std::string>& realmId) override;
    void oAuthLogoutDone() override;
    void handleError(const base::Error& error) override;
    void oAuthLoginDone() override { loginSuccessful(); }
    void oAuthLoginFailed(std::int64_t kind) override;
    void oAuthTokenRejected() override;
    void oAuthGetUserCredentials(bool flag) override;
    void oAuthUserAuthorizationReceived(const std::shared_ptr<OAuthAuthorization>& authorization) override;
    void oAuthEntitlementAuthorizationReceived(const std::shared_ptr<OAuthAuthorization>& entitlement) override;
    void oAuthChooseRealm() override { chooseRealm(); }
    void chooseRealm() {}
    void oAuthLogoutFailed(const base::Error& error) override;
    void oAuthServiceUnavailable(const base::Error& error) override;
    void setAuthId(const std::string& authId) override { userAuthId_ = authId; }
    void oAuthRealmsListFetched(const std::shared_ptr<base::Object>& list);

    // ---- Sign-in steps
    void loginSuccessful();
    void notifySuccessfulLogin();
    void loginCanceled();
    void showLoginWindow();
    void showRelogin();
    std::string reloginWindowTitleString() const;
    void credentialsObtained(const std::optional<std::string>& user, const std::optional<std::string>& password);
    void checkForAppUpdates();
    void updateUserTrackingInfo();

    // ---- Companies
    void switchRealm(const std::shared_ptr<OAuthRealmInfo>& realm) override;
    void realmSelected(const std::shared_ptr<OAuthRealmInfo>& realm);
    void refreshRealms() override;
    void startZKTSwitchRealm(const std::string& realmId) override;
    void handleZKWStatusUpdate(const ZKWWebStatusRequest& status);
    void finishZKTSwitchRealm();
    bool isGlobalCompaniesEnabled() const;

    // ---- Recent companies
    // The entry of the current company, written to the recent-companies file.
    void updateMRUList();
    const std::optional<base::Array>& mruList() const { return mruList_; }

    // ---- Remembered sign-in
    // The remembered user (the context's, else the persisted one) and, when auto-login is on and a password
    // is remembered for that user, the password.
    std::optional<std::string> autoReloginUserAndPassword(std::optional<std::string>& password) const;
    void saveInKeychainUsername(const std::string& user, const std::string& password);
    void staySignedInChanged(bool staySignedIn);
    static bool accountLocked();
    static void setAccountLocked(bool locked);

    // ---- Fields
    std::shared_ptr<ZKPSignOnDelegate> delegate() const { return delegate_.lock(); }
    std::shared_ptr<ZKPSignOnDelegate> originalDelegate() const { return originalDelegate_.lock(); }
    std::int64_t autoLoginPhase() const { return autoLoginPhase_; }
    bool isSwitchingZktRealm() const { return isSwitchingZktRealm_; }
    const std::shared_ptr<OAuthRealmInfo>& zktRealmInfoForSwitch() const { return zktRealmInfoForSwitch_; }
    const std::shared_ptr<ZKNLoginWindowControllerInterface>& loginWindowController() const {
        return loginWindowController_;
    }
    bool inSignup() const { return companySignupInfo_ != nullptr; }
    const std::shared_ptr<OAuthCompanySignupInfo>& companySignupInfo() const { return companySignupInfo_; }
    void setCompanySignupInfo(std::shared_ptr<OAuthCompanySignupInfo> info) { companySignupInfo_ = std::move(info); }
    const std::optional<std::string>& userAuthId() const { return userAuthId_; }
    const std::string& curUserName() const { return curUserName_; }
    const std::string& curPassword() const { return curPassword_; }
    void setCurrentCredentials(std::string user, std::string password) {
        curUserName_ = std::move(user);
        curPassword_ = std::move(password);
    }
    bool signUpExistingUser() const { return signUpExistingUser_; }
    bool handlingUnknownError() const { return handlingUnknownError_; }
    bool hasRetriedCreateCompany() const { return hasRetriedCreateCompany_; }

    // ---- Company sign-up through the older state machine
    // Makes the request (user name as e-mail, the configured source code and partner, region "US", the
    // currency and language of the user's first language in the US) and sends it.
    void createAccountAndLoginUser(const std::string& user, const std::string& password, const std::string& sku);
    // "<user>'s Company", numbered after the companies of that name already held: with createNextName the
    // next free number, else the highest one.
    static std::string incrementedCompanyNameWithUserName(const std::string& user, bool createNextName);
    void signupUsernameAlreadyExists();
    void handleSignupInvalidCredentials();
    void handleSignupUnexpectedError(std::int64_t kind);
    void handleSignupUnknownError(std::int64_t kind);
    void signupCanceled();
    bool existingUserChooseNewRealm() const { return false; }
    void loadDemo() {}

private:
    void startWatching();
    void closeLoginWindow();
    // The company controller of this session: the delegate when it is one, else the one holding the context.
    std::shared_ptr<base::Object> sessionController() const;
    std::optional<std::string> signupUserName() const;
    std::optional<std::string> signupSku() const;

    bool signUpExistingUser_ = false;
    std::weak_ptr<ZKPSignOnDelegate> delegate_;
    std::weak_ptr<ZKPSignOnDelegate> originalDelegate_;
    std::string curUserName_;
    std::string curPassword_;
    bool inRelogin_ = false;
    bool handlingUnknownError_ = false;
    bool hasRetriedCreateCompany_ = false;
    bool isSwitchingZktRealm_ = false;
    std::shared_ptr<ZKPUserCompanyContext> userCompanyContext_;
    std::shared_ptr<OAuthManager> oAuthManager_;
    std::int64_t autoLoginPhase_ = 0;
    std::shared_ptr<OAuthCompanySignupInfo> companySignupInfo_;
    std::shared_ptr<OAuthRealmInfo> zktRealmInfoForSwitch_;
    std::shared_ptr<ZKNLoginWindowControllerInterface> loginWindowController_;
    std::optional<base::Array> mruList_;
    std::optional<std::string> userAuthId_;
    std::optional<std::string> signupCompleteUsername_;
    std::optional<std::string> signupCompletePassword_;

    // The remembered sign-in's store, its service name fixed for this store alone.
    KeychainTextStore keychain_;
    std::unique_ptr<base::UserDefaults::Observation> staySignedInObservation_;
    base::ObserverToken statusObservation_;
};
