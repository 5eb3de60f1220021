/*
 * Declares the controller behind the sign-in window, with its error codes and the keys of its
 * stored settings. A caller gets an instance from make, passes a request to navigateWithRequest
 * and receives the redirect through the callback. Events from the web view, the probe, the timers
 * and the sign-up window all arrive at this one object, which keeps the state between them: the
 * readiness flag, the retry count, the stored request and callback, and the current sign-up
 * controller. Most handlers are public methods, so they can also be called directly, but they
 * expect the main thread.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Error.h"
#include "base/ObserverToken.h"
#include "login/ZKNLoginWindowControllerInterface.h"
#include "net/URL.h"
#include "net/URLRequest.h"
#include "ui/TableView.h"
#include "ui/WindowController.h"
#include "web/FrameLoadDelegate.h"
#include "web/PolicyDelegate.h"
#include "web/ResourceLoadDelegate.h"
#include "web/UIDelegate.h"

// Only pointers and references to these types appear below, so declarations are enough; code that
// uses their members includes their headers.
class ColorView;
class OAuthRealmInfo;
class ZKNLoginWebScriptingDelegate;
class ZKNLoginWindowControllerURLChecker;
class ZKNSignupWindowControllerInterface;
namespace base {
class Timer;
}
namespace net {
class URLConnection;
class URLResponse;
}
namespace ui {
class Button;
class ImageView;
class ProgressIndicator;
class TextField;
class Window;
}
namespace web {
class WebView;
}

// Error codes of the sign-in window (domain "LoginWindowErrorCode").
inline constexpr std::string_view kLoginWindowErrorDomain = "LoginWindowErrorCode";
inline constexpr std::int64_t kLoginWindowErrorInvalidCredentials = 1;
inline constexpr std::int64_t kLoginWindowErrorCreateCompany = 2;
inline constexpr std::int64_t kLoginWindowErrorCommunication = 7;
inline constexpr std::int64_t kLoginWindowErrorNetworkUnavailable = 8;
// Used when the probe gets an HTTP status other than 200 or fails with an error of the URL loading
// domain.
inline constexpr std::int64_t kLoginWindowErrorGeneric = 10;

// User defaults of the sign-in window.
inline constexpr std::string_view kLoginWindowUserIdsKey = "LoginWindowUserIds";
// Leaves both fields unfilled, and with them the automatic click, which requires filled fields.
// The credentials are still dropped.
inline constexpr std::string_view kDebugLoginMFASupressAutoFill = "DebugLoginMFASupressAutoFill";
// The fields are still filled, but submitting the form is left to the user.
inline constexpr std::string_view kDebugLoginMFASupressAutoClick = "DebugLoginMFASupressAutoClick";
inline constexpr std::string_view kDebugLoginMFASimulateLoadTimeout = "DebugLoginMFASimulateLoadTimeout";
inline constexpr std::string_view kDebugLoginMFASimulateLoadError = "DebugLoginMFASimulateLoadError";

// The sign-in window: shows the identity service's sign-in page, checks that it loaded (a probe of the same
// request) and that it reports ready (20 s, at most three times), fills in and may submit its fields,
// remembers the user id per server and the stay-signed-in box, hands the request sent to the configured
// redirect prefix to the sign-on manager's callback, sends sign-up links to the sign-up windows and
// external links to the browser, shows the company list, and quits the application when it is closed
// before a sign-in succeeded. Four panels (startup, sign-in, fetching, company list) take turns in it.
// Views are built in code. Main thread.
class ZKNLoginWindowController : public ui::WindowController,
                                 public ZKNLoginWindowControllerInterface,
                                 public web::PolicyDelegate,
                                 public web::FrameLoadDelegate,
                                 public web::UIDelegate,
                                 public web::ResourceLoadDelegate,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    // Serves as the name of the window controller, as the key of its configuration section and as
    // the class name in tracked errors, so changing it also changes where the settings are looked
    // up.
    static constexpr std::string_view kClassName = "ZKNLoginWindowController";
    // In seconds, counted anew for each attempt.
    static constexpr double kWebViewReadyTimeout = 20;
    // Counts repeats, not attempts: the first load plus 2 retries makes 3 loads, so with 20 s each
    // the error comes after about 60 s.
    static constexpr std::uint64_t kWebViewReadyMaxRetries = 2;
    static constexpr double kProgressIndicatorDelay = 4;
    // Seconds between filling the fields and clicking the button. The page is checked again when
    // the time is up.
    static constexpr double kAutoClickDelay = 0.6;
    static constexpr double kCompanyRowHeight = 30;
    // Configuration keys of the class's section.
    static constexpr std::string_view kUserIdElementKey = "ZKW_LOGIN_USERID_ELEMENT";
    // The element keys hold ids without a leading "#", which the scripts add themselves. A
    // configured "#password" would be refused by isPlainElementIdentifier.
    static constexpr std::string_view kPasswordElementKey = "ZKW_LOGIN_PASSWORD_ELEMENT";
    static constexpr std::string_view kSignInButtonElementKey = "ZKW_LOGIN_SIGN_IN_BUTTON_ELEMENT";
    static constexpr std::string_view kStaySignedInElementKey = "ZKW_LOGIN_STAY_SIGNED_IN_ELEMENT";
    static constexpr std::string_view kRedirectURLKey = "ZKW_LOGIN_OAUTH_REDIRECT_URL";
    // The URL (lower-cased) begins with the configured OAuth redirect; never when none is configured.
    static bool isOAuthRedirectURL(const net::URL& url);
    // The URL is https on the host and port of the sign-in page configured for the current service
    // environment; never when none is configured. Only such pages are filled and given the bridge.
    static bool isSignInHostURL(const net::URL& url);

    // initWithUsername:password: and the window, built and loaded (not shown).
    static std::shared_ptr<ZKNLoginWindowController> make(const std::optional<std::string>& username,
                                                          const std::optional<std::string>& password);
    // Public because make_shared has to reach it, but make is the way to create a controller: this
    // constructor alone leaves the window unloaded and both delegate objects unset.
    ZKNLoginWindowController(const std::optional<std::string>& username, const std::optional<std::string>& password);
    ~ZKNLoginWindowController() override;

    // ---- The sign-on manager's side
    std::shared_ptr<ui::Window> window() const override;
    // The interface's question is answered by the window controller base, so both bases agree on
    // the loaded state.
    bool isWindowLoaded() const override { return ui::WindowController::isWindowLoaded(); }
    void showWindow() override;
    // The callback is kept beyond this call: retries use it again, and an App Store sign-up window
    // receives a copy. It runs at each request that matches the redirect prefix.
    void navigateWithRequest(const net::URLRequest& request, RedirectCallback callback) override;
    bool appStoreSignupInProgress() const override;
    void showAvailableRealmsWithCallback(RealmCallback callback) override;
    void showErrorString(const std::string& message) override;
    void showErrorStringAllowWorkingOffline(const std::string& message, bool allowWorkingOffline) override;
    void handleErrorCode(std::int64_t code, const std::optional<base::Error>& error) override;
    void signupCancelled() {}

    // ---- Page-ready watch
    void setWebViewReady(bool ready);
    bool webViewReady() const { return webViewReady_; }
    // Normally called by the timer, once for each wait that ran out.
    void webViewReadyTimedOut();
    // Timeouts since the page was last ready or the controller last gave up; it goes back to zero
    // in both cases.
    std::uint64_t webViewReadyRetryCount() const { return webViewReadyRetryCount_; }
    bool isWebViewReadyTimerRunning() const;

    // ---- Page fields
    bool autoFillSignInScreen();
    // May also fill in the remembered user id, when the field in the page is empty.
    void focusOnFirstEmptyField();
    // Has to run while the page is still loaded, because it reads the values out of the page. The
    // password is not stored.
    void saveSignInElements();
    // True only if a remembered id for the current server was put into the page.
    bool restoreUserIdField();
    // False, with the page left as it is, when no choice was ever stored.
    bool restoreStaySignedInCheckbox();
    void debugLoginMFARestoreDefaultSettings();
    // Identifiers that go into page scripts: letters, digits, "_" and "-", at least one.
    static bool isPlainElementIdentifier(std::string_view identifier);

    // ---- Sign-up hand-over
    void doAppStoreSignupWithURL(const net::URL& url);
    // Sets the sign-up flags and URL as a side effect, which the navigation policy reads
    // afterwards to decide about the browser.
    void doZKWWebSignup();
    // Expects signupWindowController_ to be set by one of the two methods above; with none it does
    // nothing.
    void openSignup();
    void signupWillClose();
    // A null pointer stands for a sign-up that ended without credentials. The dictionary is read
    // during the call and not kept.
    void signupDidComplete(const base::Dictionary* credentials);
    // Null before the first sign-up and again once the sign-up window has closed.
    const std::shared_ptr<ZKNSignupWindowControllerInterface>& signupWindowController() const { return signupWindowController_; }

    // ---- Closing
    void windowWillClose();
    // Decides in windowWillClose whether the quit action is run.
    bool shouldQuitOnClose() const { return shouldQuitOnClose_; }
    // Also called by the destructor, so it must not depend on shared ownership of the controller.
    // Off the main thread the work is passed to it.
    void terminateWebOperations();

    // ---- Panels
    void showStartupScreen(bool withSpinner);
    void showstartupProgressIndicator();
    void showSignInScreen();
    // Follows the redirect callback in willSendRequest, and also runs when no callback is set.
    void showSignInSuccessful();
    void showCornerProgressIndicator();
    void showCompanyList();
    void showOpeningCompany();
    void openCompanyAction();
    void cancelCompanySelectionAction();
    void displayCompanies(const std::vector<std::shared_ptr<OAuthRealmInfo>>& companies);
    const std::vector<std::shared_ptr<OAuthRealmInfo>>& sortedRealms() const { return sortedRealms_; }
    const std::string& windowTitle() const { return windowTitle_; }
    void setWindowTitle(std::string title);

    // ---- Errors
    static std::string errorDomain() { return std::string(kLoginWindowErrorDomain); }
    void handleErrorCodeForConnection(std::int64_t code, const std::shared_ptr<net::URLConnection>& connection,
                                      const std::optional<base::Error>& error);
    void showAlertWithMessage(const std::string& message, bool isWarning);
    void resetOnError();
    void handleCreateCompanyWithInvalidCredentials();
    void handleCreateCompanyUnexpectedError();
    void handleCommunicationError();
    void handleNetworkUnavailableError();
    void handleUnknownError();
    void handleGenericError();
    void handleNoAuthorizedRealmsError();
    void trackEvent(const std::string& category, const std::string& action, const std::string& errorDomain,
                    std::int64_t errorCode, const std::string& message, const std::string& className,
                    const std::string& selector);

    // ---- Probe connection
    void connectionDidReceiveResponse(const std::shared_ptr<net::URLConnection>& connection,
                                      const std::shared_ptr<net::URLResponse>& response);
    // Takes the path for a probe that got no usable answer, whereas an answer with a bad status
    // arrives through the method above.
    void connectionDidFailWithError(const std::shared_ptr<net::URLConnection>& connection, const base::Error& error);

    // ---- Web view delegates
    void decidePolicyForNavigationAction(web::WebView& webView, const base::Dictionary& action, const net::URLRequest& request,
                                         web::Frame& frame, web::Frame* initiator,
                                         const std::shared_ptr<web::PolicyDecisionListener>& listener) override;
    void didFailLoadWithError(web::WebView& webView, const base::Error& error, web::Frame& frame) override;
    void didFailProvisionalLoadWithError(web::WebView& webView, const base::Error& error, web::Frame& frame) override;
    void didClearWindowObject(web::WebView& webView, const std::shared_ptr<web::ScriptObject>& windowObject,
                              web::Frame& frame) override;
    std::vector<std::shared_ptr<ui::MenuItem>> contextMenuItemsForElement(web::WebView& webView, const base::Dictionary& element,
                                                                        std::vector<std::shared_ptr<ui::MenuItem>> defaultItems) override;
    // Gives the request back unchanged, or none for the OAuth redirect, which is handed to the
    // callback instead of being loaded.
    std::optional<net::URLRequest> willSendRequest(web::WebView& webView, const base::Value& identifier, net::URLRequest request,
                                                   const std::shared_ptr<net::URLResponse>& redirectResponse,
                                                   web::DataSource& dataSource) override;

    // ---- Company table
    std::int64_t numberOfRowsInTableView(ui::TableView& table) override;
    std::shared_ptr<ui::View> viewForTableColumn(ui::TableView& table, const ui::TableColumn* column, std::int64_t row) override;

    // ---- Views (the outlets)
    const std::shared_ptr<ColorView>& windowBackground() const { return windowBackground_; }
    const std::shared_ptr<ui::ImageView>& startupLogo() const { return startupLogo_; }
    const std::shared_ptr<ui::ProgressIndicator>& startupProgressIndicator() const { return startupProgressIndicator_; }
    const std::shared_ptr<ui::ImageView>& cornerLogo() const { return cornerLogo_; }
    const std::shared_ptr<ui::ProgressIndicator>& cornerProgressIndicator() const { return cornerProgressIndicator_; }
    const std::shared_ptr<ColorView>& windowForeground() const { return windowForeground_; }
    const std::shared_ptr<ColorView>& signInBackground() const { return signInBackground_; }
    const std::shared_ptr<web::WebView>& webView() const { return webView_; }
    const std::shared_ptr<ColorView>& fetchingCompanyInfoBackground() const { return fetchingCompanyInfoBackground_; }
    const std::shared_ptr<ui::TextField>& fetchingCompanyInfoLabel() const { return fetchingCompanyInfoLabel_; }
    const std::shared_ptr<ColorView>& companyListBackground() const { return companyListBackground_; }
    const std::shared_ptr<ui::TableView>& companyListTableView() const { return companyListTableView_; }
    const std::shared_ptr<ui::TextField>& selectACompanyLabel() const { return selectACompanyLabel_; }
    const std::shared_ptr<ui::Button>& openCompanyButton() const { return openCompanyButton_; }
    const std::shared_ptr<ui::Button>& cancelOpenCompanyButton() const { return cancelOpenCompanyButton_; }
    // The panel view the foreground holds; none while it holds nothing.
    std::shared_ptr<ui::View> shownPanel() const;

    // ---- Fields
    const std::optional<std::string>& userIdElement() const { return userIdElement_; }
    const std::optional<std::string>& passwordElement() const { return passwordElement_; }
    const std::optional<std::string>& signInButtonElement() const { return signInButtonElement_; }
    const std::optional<std::string>& staySignedInElement() const { return staySignedInElement_; }
    const std::optional<std::string>& companyName() const { return companyName_; }
    const std::optional<std::string>& companyId() const { return companyId_; }
    void setCompanyId(std::optional<std::string> id) { companyId_ = std::move(id); }
    const std::optional<net::URLRequest>& navigationRequest() const { return navigationRequest_; }
    const std::shared_ptr<ZKNLoginWebScriptingDelegate>& webScriptingDelegate() const { return webScriptingDelegate_; }
    const std::shared_ptr<ZKNLoginWindowControllerURLChecker>& urlChecker() const { return urlChecker_; }

protected:
    void loadWindow() override;
    void windowDidLoad() override;

private:
    // Separate delegate objects with weak owners, so that neither the window nor a running probe
    // keeps the controller alive.
    class WindowDelegateProxy;
    class ProbeDelegate;

    // Needs an existing shared owner, so it cannot be used in the constructor or the destructor.
    std::shared_ptr<ZKNLoginWindowController> self();
    void buildViews();
    void awakeFromNib();
    void showPanel(const std::shared_ptr<ui::View>& panel);
    void startWebViewReadyTimer();
    void stopWebViewReadyTimer();
    void stopProgressIndicatorTimer();
    // Replaces a probe that is still running; one probe at most belongs to the controller.
    void startProbe(const net::URLRequest& request);
    void cancelProbe();
    void scrollCompanyRowToVisible(std::int64_t row);
    // The script made from the format and the element identifier (and further arguments); none, logged,
    // when the identifier is not a plain one, and none when it is not configured.
    std::optional<std::string> elementScript(std::string_view format, const std::optional<std::string>& identifier,
                                             const std::string& argument = {}) const;
    // Runs the script without looking at the page's address. Callers that put in values or
    // credentials go through fillElement, which tests it first.
    std::string evaluate(const std::string& script);
    // False when the identifier was refused or is not configured, or the page shown is no sign-in page.
    bool fillElement(const std::optional<std::string>& identifier, const std::string& value);
    // The main frame's committed document is on a sign-in host (isSignInHostURL), asked at each use.
    bool showsSignInPage() const;
    std::optional<std::string> mainFrameURLString() const;
    // Puts the description into the error's user dictionary under the localized description key.
    base::Error makeError(std::string domain, std::int64_t code, const std::string& description) const;
    void showInternetRequiredAlert(const char* taskKey, const char* task);
    void alertForCode(std::int64_t code, const char* key, const char* text, const char* selector);
    // Called after the sign-up window is shown. Assigning the two tokens replaces observations of
    // an earlier sign-up.
    void observeSignupWindow();

    // 7.103
    bool webViewReady_ = false;
    bool shouldQuitOnClose_ = false;
    // This flag, the next one and signupURL_ belong together: doZKWWebSignup refreshes all three
    // from the same sign-up properties.
    bool isNonUSLocale_ = false;
    bool hasEmbeddedSignup_ = false;
    // None when the properties hold no text for the chosen key or the text is not a URL.
    std::optional<net::URL> signupURL_;
    // Kept for the retry after a timeout, which sends the same request again.
    std::optional<net::URLRequest> navigationRequest_;
    // Not cleared after use, so it stays in force until the next navigateWithRequest.
    RedirectCallback redirectURLCallback_;
    // While it is set and its window is loaded, showWindow brings that window forward instead of
    // this one.
    std::shared_ptr<ZKNSignupWindowControllerInterface> signupWindowController_;
    // Created by make. It gets the script window object of the main frame when that shows a
    // sign-in page.
    std::shared_ptr<ZKNLoginWebScriptingDelegate> webScriptingDelegate_;
    // The user id and password come from the constructor or from a completed sign-up and last for
    // one call of autoFillSignInScreen.
    std::optional<std::string> username_;
    std::optional<std::string> password_;
    // The company name and id are filled from the credentials of a completed sign-up; the id can
    // also be set from outside.
    std::optional<std::string> companyName_;
    std::optional<std::string> companyId_;
    // This and the next three are taken from the configuration by the constructor; an unset one
    // turns the scripts for its element off.
    std::optional<std::string> userIdElement_;
    std::optional<std::string> passwordElement_;
    std::optional<std::string> signInButtonElement_;
    std::optional<std::string> staySignedInElement_;
    // Null while no wait is running; it is reset when the page is ready and when the timer fires.
    std::shared_ptr<base::Timer> webViewReadyTimer_;
    std::uint64_t webViewReadyRetryCount_ = 0;
    std::shared_ptr<ZKNLoginWindowControllerURLChecker> urlChecker_;
    // Requests the same address as the web view, only to learn the status. It stays set after the
    // load ends, until the next probe or cancelProbe.
    std::shared_ptr<net::URLConnection> probe_;
    // The controller has to hold this strongly, because the window does not; without it the
    // closing of the window would go unnoticed.
    std::shared_ptr<WindowDelegateProxy> windowDelegate_;
    base::ObserverToken loginSuccessfulObservation_;
    // Ended by the first closing of the sign-up window, and the one below by the first completion,
    // so each handler runs once per sign-up.
    base::ObserverToken signupWillCloseObservation_;
    base::ObserverToken signupDidCompleteObservation_;

    // 7.104
    std::shared_ptr<ColorView> windowBackground_;
    // Its visibility tells setWebViewReady whether the startup screen is still up.
    std::shared_ptr<ui::ImageView> startupLogo_;
    std::shared_ptr<ui::ProgressIndicator> startupProgressIndicator_;
    std::shared_ptr<ui::ImageView> cornerLogo_;
    std::shared_ptr<ui::ProgressIndicator> cornerProgressIndicator_;
    std::shared_ptr<ColorView> windowForeground_;
    // Compared with shownPanel() when the window closes, to find out whether the fields are to be
    // saved.
    std::shared_ptr<ColorView> signInBackground_;
    // Its delegates point to this controller and have to be cleared before the controller goes
    // away.
    std::shared_ptr<web::WebView> webView_;
    std::shared_ptr<ColorView> fetchingCompanyInfoBackground_;
    std::shared_ptr<ui::TextField> fetchingCompanyInfoLabel_;
    std::shared_ptr<ColorView> companyListBackground_;
    std::shared_ptr<ui::TableView> companyListTableView_;
    std::shared_ptr<ui::TextField> selectACompanyLabel_;
    std::shared_ptr<ui::Button> openCompanyButton_;
    std::shared_ptr<ui::Button> cancelOpenCompanyButton_;
    std::string windowTitle_;
    std::vector<std::shared_ptr<OAuthRealmInfo>> sortedRealms_;
    RealmCallback realmCallback_;
    // Invalidated by the destructor, so it cannot fire after the controller is gone.
    std::shared_ptr<base::Timer> progressIndicatorTimer_;
};
