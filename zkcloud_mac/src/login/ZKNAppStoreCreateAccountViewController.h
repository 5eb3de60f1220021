#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Error.h"
#include "net/URL.h"
#include "ui/ViewController.h"
#include "web/FrameLoadDelegate.h"
#include "web/PolicyDelegate.h"
#include "web/ResourceLoadDelegate.h"
#include "web/UIDelegate.h"

class ZKNAppStoreSignupWebScriptingDelegate;
namespace base {
class Timer;
}
namespace web {
class WebView;
}

// Posted by the account widget: its page is ready (object: the widget; not on the existing-user form),
// and its page did not get ready in three loads (no object).
inline constexpr std::string_view kZKNAppStoreUkvSignupWebViewReadyNotification = "ZKN_APPSTORE_UKVSIGNUP_WEBVIEW_READY";
inline constexpr std::string_view kZKNAppStoreUkvSignupWebViewLoadErrorNotification = "ZKN_APPSTORE_UKVSIGNUP_WEBVIEW_LOAD_ERROR";

// The account widget of the native sign-up window: the identity service's account page in a web view. It
// loads the page and waits for its document to be complete (told by its script bridge), loads it again when
// it is not ready within 20 s (three loads in all, then the load-error notification), focuses the first
// empty field and adjusts the form through scripts on element identifiers from the configuration. The
// navigation, page-interface and resource handling of its web view belong to the window, its web delegate.
// The view is built in code. Main thread.
class ZKNAppStoreCreateAccountViewController : public ui::ViewController,
                                               public web::FrameLoadDelegate,
                                               public std::enable_shared_from_this<ZKNAppStoreCreateAccountViewController> {
public:
    static constexpr std::string_view kClassName = "ZKNAppStoreCreateAccountViewController";
    static constexpr double kWebViewReadyTimeout = 20;
    static constexpr std::uint64_t kWebViewReadyMaxRetries = 2;
    static constexpr std::string_view kSignupElementsKey = "UKV_SIGNUP_ELEMENTS";
    static constexpr std::string_view kSignupExistingElementsKey = "UKV_SIGNUP_EXISTING_ELEMENTS";

    // The window's side of the web view: it decides navigations, answers the page's interface requests and
    // watches the resources. Held weakly.
    struct WebDelegate {
        std::weak_ptr<web::PolicyDelegate> policy;
        std::weak_ptr<web::UIDelegate> ui;
        std::weak_ptr<web::ResourceLoadDelegate> resourceLoad;

        WebDelegate() = default;
        template <class Window>
        WebDelegate(const std::shared_ptr<Window>& window) : policy(window), ui(window), resourceLoad(window) {}  // NOLINT
    };

    // initWithURL:webDelegate:. The view (and the load) comes with the first call of view().
    static std::shared_ptr<ZKNAppStoreCreateAccountViewController> make(std::optional<net::URL> signupURL, WebDelegate webDelegate);
    ZKNAppStoreCreateAccountViewController(std::optional<net::URL> signupURL, WebDelegate webDelegate);
    ~ZKNAppStoreCreateAccountViewController() override;

    // ---- State
    const std::shared_ptr<web::WebView>& webView() const { return webView_; }
    const std::optional<net::URL>& signupURL() const { return signupURL_; }
    bool existingUser() const { return existingUser_; }
    void setExistingUser(bool existing) { existingUser_ = existing; }
    bool webViewReady() const { return webViewReady_; }
    std::uint64_t webViewReadyRetryCount() const { return webViewReadyRetryCount_; }
    bool isWebViewReadyTimerRunning() const;
    const std::shared_ptr<ZKNAppStoreSignupWebScriptingDelegate>& webScriptingDelegate() const { return webScriptingDelegate_; }

    // ---- Operations
    void loadSignupURL();
    void terminateWebOperations();
    void webViewBack();
    void updateUserElements();
    void focusOnFirstEmptyField();
    void setWebViewReady(bool ready);
    void webViewReadyTimedOut();
    void trackEvent(const std::string& category, const std::string& action, const std::string& errorDomain, std::int64_t errorCode,
                    const std::string& message, const std::string& className, const std::string& selector);

    // ---- Element identifiers
    const std::optional<std::string>& emailElement() const { return emailElement_; }
    const std::optional<std::string>& firstNameElement() const { return firstNameElement_; }
    const std::optional<std::string>& lastNameElement() const { return lastNameElement_; }
    const std::optional<std::string>& mobilePhoneElement() const { return mobilePhoneElement_; }
    const std::optional<std::string>& passwordElement() const { return passwordElement_; }
    const std::optional<std::string>& confirmPasswordElement() const { return confirmPasswordElement_; }
    const std::optional<std::string>& securityAnswerElement() const { return securityAnswerElement_; }
    const std::optional<std::string>& createAccountButtonElement() const { return createAccountButtonElement_; }
    const std::optional<std::string>& termsOfServiceElement() const { return termsOfServiceElement_; }
    const std::optional<std::string>& existingUserIdElement() const { return existingUserIdElement_; }
    const std::optional<std::string>& existingPasswordElement() const { return existingPasswordElement_; }
    const std::optional<std::string>& existingSignInButtonElement() const { return existingSignInButtonElement_; }
    const std::optional<std::string>& existingStaySignedInElement() const { return existingStaySignedInElement_; }
    const std::optional<std::string>& existingCreateAccountLink() const { return existingCreateAccountLink_; }

    // ---- Frame-load delegate
    void didClearWindowObject(web::WebView& webView, const std::shared_ptr<web::ScriptObject>& windowObject, web::Frame& frame) override;
    void didFailLoadWithError(web::WebView& webView, const base::Error& error, web::Frame& frame) override;
    void didFailProvisionalLoadWithError(web::WebView& webView, const base::Error& error, web::Frame& frame) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void startWebViewReadyTimer();
    void stopWebViewReadyTimer();
    void unloadScriptingDelegate();
    void trackLoadFailure(const base::Error& error, web::Frame& frame, const char* selector);
    // The script of the format and a configured, plain identifier; none (and a warning for a refused one)
    // otherwise.
    std::optional<std::string> elementScript(std::string_view format, const std::optional<std::string>& identifier) const;
    std::string evaluate(const std::string& script);
    std::optional<std::string> mainFrameURLString() const;

    std::optional<net::URL> signupURL_;
    WebDelegate webDelegate_;
    bool existingUser_ = false;
    bool webViewReady_ = false;
    std::shared_ptr<base::Timer> webViewReadyTimer_;
    std::uint64_t webViewReadyRetryCount_ = 0;
    std::shared_ptr<ZKNAppStoreSignupWebScriptingDelegate> webScriptingDelegate_;
    std::shared_ptr<web::WebView> webView_;

    std::optional<std::string> emailElement_;
    std::optional<std::string> firstNameElement_;
    std::optional<std::string> lastNameElement_;
    std::optional<std::string> mobilePhoneElement_;
    std::optional<std::string> passwordElement_;
    std::optional<std::string> confirmPasswordElement_;
    std::optional<std::string> securityAnswerElement_;
    std::optional<std::string> createAccountButtonElement_;
    std::optional<std::string> termsOfServiceElement_;
    std::optional<std::string> existingUserIdElement_;
    std::optional<std::string> existingPasswordElement_;
    std::optional<std::string> existingSignInButtonElement_;
    std::optional<std::string> existingStaySignedInElement_;
    std::optional<std::string> existingCreateAccountLink_;
};
