#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Error.h"
#include "base/NotificationCenter.h"
#include "base/Value.h"
#include "login/ZKNSignupWindowControllerInterface.h"
#include "net/URL.h"
#include "ui/WindowController.h"
#include "web/PolicyDelegate.h"
#include "web/ResourceLoadDelegate.h"
#include "web/UIDelegate.h"
#include "zkw/services/VexoServiceDelegate.h"

class ColorView;
class ZKNAppStoreCreateAccountViewController;
class ZKNAppStoreProgressViewController;
class ZKNLoginWindowControllerURLChecker;
namespace ui {
class Button;
class ImageView;
class ProgressIndicator;
class UserInterfaceItem;
}
namespace web {
class WebView;
}

// The native sign-up window of the App Store channel. It hosts, one at a time, the account widget (the
// identity service's account page) and the progress page; watches the widget's traffic for the user's
// name, password and e-mail; hands the OAuth redirect to the sign-in window's callback; once the new
// sign-in announces its bearer token, creates the first company on the services platform and posts
// "SIGN_UP_DID_COMPLETE_NOTIFICATION". Every failure ends in an alert sheet. The view is built in code.
// Main thread.
class ZKNAppStoreSignupWindowController : public ui::WindowController,
                                          public ZKNSignupWindowControllerInterface,
                                          public web::PolicyDelegate,
                                          public web::UIDelegate,
                                          public web::ResourceLoadDelegate,
                                          public VexoServiceDelegate {
public:
    static constexpr std::string_view kClassName = "ZKNAppStoreSignupWindowController";
    static constexpr std::string_view kNibName = "ZKNAppStoreSignupWindow";
    static constexpr std::string_view kErrorDomain = "LoginWindowErrorCode";
    // Configuration keys of the class's own section.
    static constexpr std::string_view kRedirectUserNameKey = "OAUTH_REDIRECT_URL_USER_NAME";
    static constexpr std::string_view kSignupUserKey = "SIGNUP_URL_USER";
    static constexpr std::string_view kSignupUserNameKey = "SIGNUP_URL_USER_NAME";
    static constexpr std::string_view kSignupPasswordKey = "SIGNUP_URL_PASSWORD";
    static constexpr std::string_view kSignupEmailKey = "SIGNUP_URL_EMAIL";
    static constexpr std::string_view kSignupEmailAddressKey = "SIGNUP_URL_EMAIL_ADDRESS";

    enum ErrorCode : std::int64_t {
        kCreateCompanyError = 2,
        kUkvSignupError = 3,
        kUkvSignupPageLoadError = 5,
        kExistingUserPageLoadError = 6,
        kNetworkUnavailableError = 8,
        kUnknownError = 9,
    };

    // initWithURL:. The window is made when first asked for.
    static std::shared_ptr<ZKNAppStoreSignupWindowController> make(std::optional<net::URL> signupURL);
    explicit ZKNAppStoreSignupWindowController(std::optional<net::URL> signupURL);
    ~ZKNAppStoreSignupWindowController() override;

    static base::Dictionary initialSignupDetails();

    // ---- The sign-in window's side
    std::shared_ptr<ui::Window> window() override;
    bool isWindowLoaded() const override { return ui::WindowController::isWindowLoaded(); }
    void close() override;
    bool isAppStoreSignupWindow() const override { return true; }
    bool signupInProgress() const override { return appStoreSignupInProgress_; }
    void setRedirectURLCallback(std::function<void(const net::URLRequest&)> callback) override {
        redirectURLCallback_ = std::move(callback);
    }
    // The sign-in window protocol: only a successful sign-in changes anything here.
    void handleLoginSuccessful() { shouldQuitOnClose_ = false; }
    bool shouldQuitOnClose() const { return shouldQuitOnClose_; }

    // ---- State
    const std::optional<net::URL>& signupURL() const { return signupURL_; }
    bool appStoreSignupInProgress() const { return appStoreSignupInProgress_; }
    bool didShowCreateAccountVC() const { return didShowCreateAccountVC_; }
    const base::Dictionary& signupDetails() const { return signupDetails_; }
    void setSignupDetail(const std::string& key, std::string value) { signupDetails_.set(key, base::Value(std::move(value))); }
    const std::shared_ptr<ZKNAppStoreCreateAccountViewController>& createAccountVC() const { return createAccountVC_; }
    const std::shared_ptr<ZKNAppStoreProgressViewController>& appStoreProgressVC() const { return appStoreProgressVC_; }
    std::shared_ptr<web::WebView> webView() const;
    const std::shared_ptr<ColorView>& windowForeground() const { return windowForeground_; }
    const std::shared_ptr<ui::Button>& goBackButton() const { return goBackButton_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<ui::ProgressIndicator>& cornerProgressIndicator() const { return cornerProgressIndicator_; }

    // ---- Steps
    void showCreateAccountVC();
    void restartCreateAccountVC();
    void showAppStoreProgressView();
    void hideAppStoreProgressView();
    void terminateWebOperations();
    // Scheduled on the main queue: resets the details, then runs the code's handler.
    void handleErrorCode(std::int64_t code, const std::optional<base::Error>& error);
    void showAlertWithMessage(const std::string& message, std::int64_t errorCode, bool backButton, bool retryButton, bool quitButton);
    void handleAppStoreCompanyCreation();
    std::string getCompanyCreationRequestBody();
    static base::Dictionary headersForCompanyCreation();

    // ---- Actions
    void goBackClicked(ui::UserInterfaceItem* sender);
    void cancelClicked(ui::UserInterfaceItem* sender);
    void cancelAppStoreProgressClicked(ui::UserInterfaceItem* sender);
    void retryAppStoreProgressClicked(ui::UserInterfaceItem* /*sender*/) {}
    void cancelCompanySelectionAction(ui::UserInterfaceItem* sender);

    // ---- Company creation replies
    void serviceRetrievedResponse(const std::shared_ptr<VexoService>& service,
                                  const std::shared_ptr<VexoServiceResponse>& response) override;
    void serviceFailedWithError(const std::shared_ptr<VexoService>& service, const base::Error& error) override;

    // ---- Web view delegates of the widget
    void decidePolicyForNavigationAction(web::WebView& webView, const base::Dictionary& action, const net::URLRequest& request,
                                         web::Frame& frame, web::Frame* initiator,
                                         const std::shared_ptr<web::PolicyDecisionListener>& listener) override;
    std::optional<net::URLRequest> willSendRequest(web::WebView& webView, const base::Value& identifier, net::URLRequest request,
                                                   const std::shared_ptr<net::URLResponse>& redirectResponse,
                                                   web::DataSource& dataSource) override;
    void didReceiveResponse(web::WebView& webView, const base::Value& identifier, const std::shared_ptr<net::URLResponse>& response,
                            web::DataSource& dataSource) override;
    void didFailLoadingWithError(web::WebView& webView, const base::Value& identifier, const base::Error& error,
                                 web::DataSource& dataSource) override;
    std::vector<std::shared_ptr<ui::MenuItem>> contextMenuItemsForElement(web::WebView& webView, const base::Dictionary& element,
                                                                          std::vector<std::shared_ptr<ui::MenuItem>> defaultItems) override;

protected:
    void loadWindow() override;
    void windowDidLoad() override;

private:
    std::shared_ptr<ZKNAppStoreSignupWindowController> self();
    void awakeFromNib();
    void observeNotifications();
    void runErrorHandler(std::int64_t code);
    void trackErrorAlert(std::int64_t code, const std::string& message, const char* selector);
    void alertEnded(std::int64_t errorCode, std::int64_t answer, bool backButton, bool retryButton, bool quitButton);
    void endSignupAndClose();
    void dropCreateAccountVC();
    void hideProgress();
    void captureAccountCreation(const net::URLRequest& request);
    void captureClientAccess(const net::URLRequest& request);
    bool isWidgetWebView(const web::WebView& webView) const;
    std::string detail(std::string_view key) const;

    std::optional<net::URL> signupURL_;
    std::function<void(const net::URLRequest&)> redirectURLCallback_;
    bool appStoreSignupInProgress_ = true;
    bool didShowCreateAccountVC_ = false;
    bool shouldQuitOnClose_ = true;
    base::Dictionary signupDetails_;
    std::shared_ptr<ZKNLoginWindowControllerURLChecker> urlChecker_;
    std::shared_ptr<ZKNAppStoreCreateAccountViewController> createAccountVC_;
    std::shared_ptr<ZKNAppStoreProgressViewController> appStoreProgressVC_;

    std::shared_ptr<ColorView> windowBackground_;
    std::shared_ptr<ColorView> windowForeground_;
    std::shared_ptr<ui::ProgressIndicator> cornerProgressIndicator_;
    std::shared_ptr<ui::ImageView> cornerLogo_;
    std::shared_ptr<ui::Button> goBackButton_;
    std::shared_ptr<ui::Button> cancelButton_;

    base::ObserverToken bearerTokenObservation_;
    base::ObserverToken webViewReadyObservation_;
    base::ObserverToken webViewLoadErrorObservation_;
};
