#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Value.h"
#include "login/ZKNSignupWindowControllerInterface.h"
#include "net/URL.h"
#include "ui/WindowController.h"
#include "ui/WindowDelegate.h"
#include "web/FrameLoadDelegate.h"
#include "web/PolicyDelegate.h"
#include "web/ResourceLoadDelegate.h"
#include "web/UIDelegate.h"

namespace base {
class Timer;
}
namespace ui {
class ProgressIndicator;
class Window;
}
namespace web {
class WebView;
}

// The web sign-up window: shows the service's sign-up page, captures the user id and password the user
// sends from it (form and JSON bodies), and posts "SIGN_UP_DID_COMPLETE_NOTIFICATION" with them once the
// page reaches the registered-setup page. The page must load within 30 s (the timer also runs while a
// modal panel is up); errors end in a sheet that closes the window. Its class operations answer the
// sign-up settings of the user's country. The view is built in code. Main thread.
class ZKWFTUWindowController : public ui::WindowController,
                               public ZKNSignupWindowControllerInterface,
                               public ui::WindowDelegate,
                               public web::PolicyDelegate,
                               public web::FrameLoadDelegate,
                               public web::UIDelegate,
                               public web::ResourceLoadDelegate {
public:
    static constexpr std::string_view kClassName = "ZKWFTUWindowController";
    static constexpr double kLoadingStatusTimeout = 30;
    static constexpr double kWindowSize = 1100;
    // Configuration keys of the class's section.
    static constexpr std::string_view kSignInURLPatternsKey = "ZK_SIGNUP_SIGN_IN_URL_PATTERNS";
    static constexpr std::string_view kRegisteredSetupPatternsKey = "ZK_SIGNUP_REGISTERED_SETUP_PATTERNS";
    static constexpr std::string_view kLaunchExternalURLPatternsKey = "ZK_SIGNUP_LAUNCH_EXTERNAL_URL_PATTERNS";
    static constexpr std::string_view kGlobalSignupConfigurationsKey = "GLOBAL_SIGNUP_CONFIGURATIONS";
    static constexpr std::string_view kIsNonUSLocaleKey = "IS_NON_US_LOCALE";

    // initWithURL:. The window is made when first asked for.
    static std::shared_ptr<ZKWFTUWindowController> make(std::optional<net::URL> signupURL);
    explicit ZKWFTUWindowController(std::optional<net::URL> signupURL);
    ~ZKWFTUWindowController() override;

    static std::string_view completionNotification() { return kSignUpDidCompleteNotification; }
    // The country's entry of "GLOBAL_SIGNUP_CONFIGURATIONS" (empty without one) with "IS_NON_US_LOCALE".
    static base::Dictionary getSignupProperties();
    // The current locale's country; "US" for a locale without components, none for one without a country.
    static std::optional<std::string> getUserCountryCode();
    static std::string loadTimeoutErrorMessage();
    static std::string serverErrorMessage();
    static std::string configurationErrorMessage();

    // ---- The sign-in window's side
    std::shared_ptr<ui::Window> window() override;
    bool isWindowLoaded() const override { return ui::WindowController::isWindowLoaded(); }
    void close() override;

    // ---- State
    const std::optional<net::URL>& signupURL() const { return signupURL_; }
    const std::optional<std::string>& signupUserID() const { return signupUserID_; }
    const std::optional<std::string>& signupUserPassword() const { return signupUserPassword_; }
    const std::shared_ptr<web::WebView>& webView() const { return webView_; }
    const std::shared_ptr<ui::ProgressIndicator>& activityIndicator() const { return activityIndicator_; }
    bool isLoadingStatusTimerRunning() const;

    // ---- Steps
    void loadingStatusTimedOut();
    void displayErrorAndQuit(const std::string& message, const std::string& trackingAction);
    void handleSignupCompleted();
    void terminateWebOperations();

    // ---- Window delegate
    void windowWillClose(ui::Window& window) override;

    // ---- Web view delegates
    void decidePolicyForNavigationAction(web::WebView& webView, const base::Dictionary& action, const net::URLRequest& request,
                                         web::Frame& frame, web::Frame* initiator,
                                         const std::shared_ptr<web::PolicyDecisionListener>& listener) override;
    void decidePolicyForMIMEType(web::WebView& webView, const std::string& type, const net::URLRequest& request, web::Frame& frame,
                                 const std::shared_ptr<web::PolicyDecisionListener>& listener) override;
    base::Value identifierForInitialRequest(web::WebView& webView, const net::URLRequest& request, web::DataSource& dataSource) override;
    std::optional<net::URLRequest> willSendRequest(web::WebView& webView, const base::Value& identifier, net::URLRequest request,
                                                   const std::shared_ptr<net::URLResponse>& redirectResponse,
                                                   web::DataSource& dataSource) override;
    void didFinishLoadingFromDataSource(web::WebView& webView, const base::Value& identifier, web::DataSource& dataSource) override;
    void didFailLoadWithError(web::WebView& webView, const base::Error& error, web::Frame& frame) override;
    void didFailProvisionalLoadWithError(web::WebView& webView, const base::Error& error, web::Frame& frame) override;
    std::shared_ptr<web::WebView> createWebViewWithRequest(web::WebView& webView, const std::optional<net::URLRequest>& request) override;
    void runJavaScriptAlertPanelWithMessage(web::WebView& webView, const std::string& message, web::Frame& frame) override;

protected:
    void loadWindow() override;
    void windowDidLoad() override;

private:
    std::shared_ptr<ZKWFTUWindowController> self();
    void startLoadingStatusTimer();
    void stopLoadingStatusTimer();
    void stopActivityIndicator();
    void captureFromFormBody(const std::string& body);
    void captureFromJSONBody(const std::string& body);
    static bool urlMatches(const net::URLRequest& request, std::string_view key);

    std::optional<net::URL> signupURL_;
    std::optional<std::string> signupUserID_;
    std::optional<std::string> signupUserPassword_;
    // The password as sent in a form body still carries its percent escapes; completion removes them.
    bool signupUserPasswordEscaped_ = false;
    std::shared_ptr<web::WebView> webView_;
    std::shared_ptr<ui::ProgressIndicator> activityIndicator_;
    std::shared_ptr<base::Timer> loadingStatusTimer_;
};
