#include "login/ZKNAppStoreCreateAccountViewController.h"

#include <initializer_list>

#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "base/SequenceChecker.h"
#include "base/Thread.h"
#include "base/Timer.h"
#include "login/ZKNAppStoreSignupWebScriptingDelegate.h"
#include "login/ZKNLoginWindowController.h"
#include "net/URLError.h"
#include "ui/View.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"
#include "web/DataSource.h"
#include "web/Frame.h"
#include "web/WebView.h"
#include "web/server/ZKNJavaScriptBridge.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWConfigurationManager.h"

namespace {

constexpr double kViewWidth = 420;
constexpr double kViewHeight = 570;

std::optional<std::string> elementIdentifier(const base::Dictionary& section, std::string_view dictionary, std::string_view key) {
    const auto* elements = section.get(dictionary).asDictionary();
    const auto* text = elements ? elements->get(key).asString() : nullptr;
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

std::optional<std::string> frameURLString(const web::Frame& frame) {
    const auto& source = frame.provisionalDataSource() ? frame.provisionalDataSource() : frame.dataSource();
    if (!source || !source->request().url()) return std::nullopt;
    return source->request().url()->absoluteString();
}

}  // namespace

// ---- Creation ------------------------------------------------------------------------------------------

ZKNAppStoreCreateAccountViewController::ZKNAppStoreCreateAccountViewController(std::optional<net::URL> signupURL,
                                                                               WebDelegate webDelegate)
    : ui::ViewController(std::string("ZKNAppStoreCreateAccountView"), nullptr),
      signupURL_(std::move(signupURL)),
      webDelegate_(std::move(webDelegate)) {
    const auto section = ZKWConfigurationManager::sharedInstance()->configurationForKey(kClassName, false);
    auto fresh = [&section](std::string_view key) { return elementIdentifier(section, kSignupElementsKey, key); };
    auto existing = [&section](std::string_view key) { return elementIdentifier(section, kSignupExistingElementsKey, key); };
    emailElement_ = fresh("UKV_SIGNUP_EMAIL_ELEMENT");
    firstNameElement_ = fresh("UKV_SIGNUP_FIRST_NAME_ELEMENT");
    lastNameElement_ = fresh("UKV_SIGNUP_LAST_NAME_ELEMENT");
    mobilePhoneElement_ = fresh("UKV_SIGNUP_MOBILE_PHONE_ELEMENT");
    passwordElement_ = fresh("UKV_SIGNUP_PASSWORD_ELEMENT");
    confirmPasswordElement_ = fresh("UKV_SIGNUP_CONFIRM_PASSWORD_ELEMENT");
    securityAnswerElement_ = fresh("UKV_SIGNUP_SECURITY_ANSWER_ELEMENT");
    createAccountButtonElement_ = fresh("UKV_SIGNUP_CREATE_ACCOUNT_BUTTON_ELEMENT");
    termsOfServiceElement_ = fresh("UKV_SIGNUP_CREATE_ACCOUNT_TERMS_OF_SERVICE_ELEMENT");
    existingUserIdElement_ = existing("UKV_SIGNUP_EXISTING_USERID_ELEMENT");
    existingPasswordElement_ = existing("UKV_SIGNUP_EXISTING_PASSWORD_ELEMENT");
    existingSignInButtonElement_ = existing("UKV_SIGNUP_EXISTING_SIGN_IN_BUTTON_ELEMENT");
    existingStaySignedInElement_ = existing("UKV_SIGNUP_EXISTING_STAY_SIGNED_IN_ELEMENT");
    existingCreateAccountLink_ = existing("UKV_SIGUP_EXISTING_CREATE_ACCOUNT_ELEMENT");
}

std::shared_ptr<ZKNAppStoreCreateAccountViewController> ZKNAppStoreCreateAccountViewController::make(std::optional<net::URL> signupURL,
                                                                                                     WebDelegate webDelegate) {
    return std::make_shared<ZKNAppStoreCreateAccountViewController>(std::move(signupURL), std::move(webDelegate));
}

ZKNAppStoreCreateAccountViewController::~ZKNAppStoreCreateAccountViewController() {
    stopWebViewReadyTimer();
    unloadScriptingDelegate();
    if (webView_) webView_->close();
}

void ZKNAppStoreCreateAccountViewController::loadView() {
    auto view = ui::View::make({0, 0, kViewWidth, kViewHeight});
    webView_ = web::WebView::make({0, 0, kViewWidth, kViewHeight}, "", "ZKNAppStoreCreateAccountView");
    webView_->setHidden(true);  // shown once the page starts loading
    view->addSubview(webView_);
    setView(view);
}

void ZKNAppStoreCreateAccountViewController::viewDidLoad() {
    webView_->setShouldCloseWithWindow(true);
    webView_->setPolicyDelegate(webDelegate_.policy);
    webView_->setUIDelegate(webDelegate_.ui);
    webView_->setResourceLoadDelegate(webDelegate_.resourceLoad);
    webView_->setFrameLoadDelegate(std::static_pointer_cast<web::FrameLoadDelegate>(shared_from_this()));
    webView_->setCustomUserAgent(ZKWCommon::getUserAgent(*webView_));
    loadSignupURL();
}

// ---- Loading and the page-ready watch ------------------------------------------------------------------

void ZKNAppStoreCreateAccountViewController::loadSignupURL() {
    ZK_DCHECK_MAIN_THREAD();
    startWebViewReadyTimer();
    if (!webView_) return;
    if (signupURL_) webView_->loadRequest(net::URLRequest(*signupURL_));
    webView_->setHidden(false);
}

void ZKNAppStoreCreateAccountViewController::startWebViewReadyTimer() {
    stopWebViewReadyTimer();
    std::weak_ptr<ZKNAppStoreCreateAccountViewController> weak = shared_from_this();
    webViewReadyTimer_ = base::Timer::make(kWebViewReadyTimeout, false, [weak](base::Timer&) {
        if (auto me = weak.lock()) me->webViewReadyTimedOut();
    });
    base::RunLoop::current().addTimer(webViewReadyTimer_);
}

void ZKNAppStoreCreateAccountViewController::stopWebViewReadyTimer() {
    if (!webViewReadyTimer_) return;
    webViewReadyTimer_->invalidate();
    webViewReadyTimer_.reset();
}

bool ZKNAppStoreCreateAccountViewController::isWebViewReadyTimerRunning() const {
    return webViewReadyTimer_ && webViewReadyTimer_->isValid();
}

void ZKNAppStoreCreateAccountViewController::unloadScriptingDelegate() {
    if (webScriptingDelegate_) webScriptingDelegate_->unload();
}

void ZKNAppStoreCreateAccountViewController::webViewReadyTimedOut() {
    ZK_DCHECK_MAIN_THREAD();
    auto keep = shared_from_this();
    webViewReadyTimer_.reset();
    ++webViewReadyRetryCount_;
    unloadScriptingDelegate();
    if (webView_) webView_->stopLoading();
    const std::string domain(net::kURLErrorDomain);
    const std::string className(kClassName);
    const std::string selector = "webViewReadyTimedOut:";
    const auto attempts = static_cast<long>(webViewReadyRetryCount_);
    trackEvent("CreateCompany", "TimeOutError", domain, net::URLErrorTimedOut,
               base::format("Web view was not ready within %f seconds (%ld attempts)", kWebViewReadyTimeout, attempts), className,
               selector);
    if (webViewReadyRetryCount_ > kWebViewReadyMaxRetries) {
        trackEvent("CreateCompany", "RetryLimitExceeded", domain, net::URLErrorTimedOut,
                   base::format("Web view timeout retry limit exceeded (%ld retries)", attempts), className, selector);
        webViewReadyRetryCount_ = 0;
        base::NotificationCenter::defaultCenter().post(kZKNAppStoreUkvSignupWebViewLoadErrorNotification);
        return;
    }
    loadSignupURL();
}

void ZKNAppStoreCreateAccountViewController::setWebViewReady(bool ready) {
    ZK_DCHECK_MAIN_THREAD();
    auto keep = shared_from_this();
    webViewReady_ = ready;
    if (ready) {
        stopWebViewReadyTimer();
        webViewReadyRetryCount_ = 0;
        if (!existingUser_) base::NotificationCenter::defaultCenter().post(kZKNAppStoreUkvSignupWebViewReadyNotification, keep);
        focusOnFirstEmptyField();
    }
    if (webViewReady_) updateUserElements();  // on the main thread already
}

void ZKNAppStoreCreateAccountViewController::terminateWebOperations() {
    if (!base::Thread::isMainThread()) {
        std::weak_ptr<ZKNAppStoreCreateAccountViewController> weak = shared_from_this();
        base::RunLoop::performOnMainThread([weak] {
            if (auto me = weak.lock()) me->terminateWebOperations();
        }, true);
        return;
    }
    stopWebViewReadyTimer();
    if (webView_) {
        webView_->setPolicyDelegate({});
        webView_->setUIDelegate({});
        webView_->setFrameLoadDelegate({});
        webView_->setResourceLoadDelegate({});
        webView_->stopLoading();
    }
    existingUser_ = false;
}

void ZKNAppStoreCreateAccountViewController::webViewBack() {
    ZK_DCHECK_MAIN_THREAD();
    if (webView_ && webView_->canGoBack()) (void)webView_->goBack();  // answers whether it went; the focus follows either way
    std::weak_ptr<ZKNAppStoreCreateAccountViewController> weak = shared_from_this();
    base::DispatchQueue::main()->async([weak] {
        if (auto me = weak.lock()) me->focusOnFirstEmptyField();
    });
}

// ---- The form ------------------------------------------------------------------------------------------

std::optional<std::string> ZKNAppStoreCreateAccountViewController::elementScript(std::string_view format,
                                                                                 const std::optional<std::string>& identifier) const {
    if (!identifier || identifier->empty()) return std::nullopt;
    if (!ZKNLoginWindowController::isPlainElementIdentifier(*identifier)) {
        ZKP_LOG_WARNING(base::format("Refused the account page element identifier %@: not a plain identifier",
                                     ZKNJavaScriptBridge::scriptStringLiteral(*identifier)));
        return std::nullopt;
    }
    return base::format(format, *identifier);
}

std::string ZKNAppStoreCreateAccountViewController::evaluate(const std::string& script) {
    return webView_ ? webView_->evaluate(script) : std::string();
}

void ZKNAppStoreCreateAccountViewController::focusOnFirstEmptyField() {
    ZK_DCHECK_MAIN_THREAD();
    const auto fields = existingUser_ ? std::vector<const std::optional<std::string>*>{&existingUserIdElement_, &existingPasswordElement_}
                                      : std::vector<const std::optional<std::string>*>{
                                            &emailElement_, &firstNameElement_, &lastNameElement_, &mobilePhoneElement_,
                                            &passwordElement_, &confirmPasswordElement_, &securityAnswerElement_};
    for (const auto* field : fields) {
        auto script = elementScript("var focusElement = $('#%@'); focusElement.focus(); focusElement.val();", *field);
        // A field without a usable identifier reads as empty: the walk ends there.
        if (!script || evaluate(*script).empty()) return;
    }
}

void ZKNAppStoreCreateAccountViewController::updateUserElements() {
    ZK_DCHECK_MAIN_THREAD();
    if (existingUser_) {
        if (auto script = elementScript("$('#%@').val('Sign Up');", existingSignInButtonElement_)) (void)evaluate(*script);
        if (auto script = elementScript("$('#%@').hide();", existingCreateAccountLink_)) (void)evaluate(*script);
    } else {
        if (auto script = elementScript("$('#%@').removeAttr('target');", termsOfServiceElement_)) (void)evaluate(*script);
    }
    if (webView_) webView_->setNeedsDisplay(true);
}

// ---- Frame loads ---------------------------------------------------------------------------------------

void ZKNAppStoreCreateAccountViewController::didClearWindowObject(web::WebView& webView,
                                                                  const std::shared_ptr<web::ScriptObject>& windowObject,
                                                                  web::Frame& frame) {
    if (webView.mainFrame().get() != &frame) return;
    auto bridge = std::make_shared<ZKNAppStoreSignupWebScriptingDelegate>();
    bridge->setParentController(shared_from_this());
    webScriptingDelegate_ = bridge;
    bridge->didClearWindowObject(webView, windowObject, frame);
}

void ZKNAppStoreCreateAccountViewController::trackLoadFailure(const base::Error& error, web::Frame& frame, const char* selector) {
    if (error.code() == net::URLErrorCancelled) return;
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) {
        tracker->trackEvent("CreateCompany", "CreateCompanyError",
                            ZKWCommon::trackingSegmentsForError(error, frameURLString(frame), std::string(kClassName), std::string(selector)));
    }
}

void ZKNAppStoreCreateAccountViewController::didFailLoadWithError(web::WebView&, const base::Error& error, web::Frame& frame) {
    trackLoadFailure(error, frame, "webView:didFailLoadWithError:forFrame:");
}

void ZKNAppStoreCreateAccountViewController::didFailProvisionalLoadWithError(web::WebView&, const base::Error& error, web::Frame& frame) {
    trackLoadFailure(error, frame, "webView:didFailProvisionalLoadWithError:forFrame:");
}

// ---- Analytics -----------------------------------------------------------------------------------------

std::optional<std::string> ZKNAppStoreCreateAccountViewController::mainFrameURLString() const {
    auto url = webView_ ? webView_->mainFrameURL() : std::nullopt;
    return url ? std::optional<std::string>(url->absoluteString()) : std::nullopt;
}

void ZKNAppStoreCreateAccountViewController::trackEvent(const std::string& category, const std::string& action,
                                                        const std::string& errorDomain, std::int64_t errorCode,
                                                        const std::string& message, const std::string& className,
                                                        const std::string& selector) {
    auto tracker = ZKNAnalyticsWebTrackerInterface::shared();
    if (!tracker) return;
    const base::Error error(errorDomain, errorCode,
                            base::Dictionary{{std::string(base::kLocalizedDescriptionKey), base::Value(message)}});
    tracker->trackEvent(category, action, ZKWCommon::trackingSegmentsForError(error, mainFrameURLString(), className, selector));
}
