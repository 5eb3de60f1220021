#include "login/ZKWFTUWindowController.h"

#include "app/ZKPAppContext.h"
#include "base/Ascii.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "base/Locale.h"
#include "base/NotificationCenter.h"
#include "base/PercentEncoding.h"
#include "base/RunLoop.h"
#include "base/SequenceChecker.h"
#include "base/Timer.h"
#include "config/ZKPAppConfig.h"
#include "reusable/ColorView.h"
#include "sys/Workspace.h"
#include "ui/Alert.h"
#include "ui/ProgressIndicator.h"
#include "ui/Window.h"
#include "utilities/String+Helpers.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"
#include "web/Frame.h"
#include "web/WebView.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWConfigurationManager.h"

namespace {

constexpr const char* kCategory = "CreateCompany";
constexpr double kSpinnerSize = 32;

void track(const std::string& action) {
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackEvent(kCategory, action, std::nullopt);
}

bool nonEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

std::optional<std::string> textMember(const base::Value& object, std::string_view key) {
    const auto* text = object.isDictionary() ? object.asDictionary()->get(key).asString() : nullptr;
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

// The request's body bytes as text; none without a body.
std::optional<std::string> bodyText(const net::URLRequest& request) {
    const auto& body = request.httpBody();
    if (!body) return std::nullopt;
    return body->toString();
}

// The value after the first `marker` of a form body, up to the next "&" or the end.
std::optional<std::string> formValue(std::string_view body, std::string_view marker) {
    const auto at = body.find(marker);
    if (at == std::string_view::npos) return std::nullopt;
    const auto start = at + marker.size();
    const auto end = body.find('&', start);
    return std::string(body.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

}  // namespace

// ---- Creation ------------------------------------------------------------------------------------------

ZKWFTUWindowController::ZKWFTUWindowController(std::optional<net::URL> signupURL)
    : ui::WindowController(std::string("ZKWFTUWindow")), signupURL_(std::move(signupURL)) {}

std::shared_ptr<ZKWFTUWindowController> ZKWFTUWindowController::make(std::optional<net::URL> signupURL) {
    return std::make_shared<ZKWFTUWindowController>(std::move(signupURL));
}

ZKWFTUWindowController::~ZKWFTUWindowController() {
    // The delegates are weak and already read as gone: a view still open is what is left to end.
    stopLoadingStatusTimer();
    if (webView_ && !webView_->isClosed()) {
        stopActivityIndicator();
        terminateWebOperations();
    }
}

std::shared_ptr<ZKWFTUWindowController> ZKWFTUWindowController::self() {
    return std::static_pointer_cast<ZKWFTUWindowController>(shared_from_this());
}

std::shared_ptr<ui::Window> ZKWFTUWindowController::window() { return ui::WindowController::window(); }

void ZKWFTUWindowController::close() { ui::WindowController::close(); }

void ZKWFTUWindowController::loadWindow() {
    auto window = ui::Window::make("", {0, 0, kWindowSize, kWindowSize},
                                   ui::kWindowStyleTitled | ui::kWindowStyleClosable | ui::kWindowStyleMiniaturizable);
    auto background = ColorView::make({0, 0, kWindowSize, kWindowSize});
    background->setBackgroundColor(ui::Color::white());
    window->setContentView(background);
    webView_ = web::WebView::make({0, 0, kWindowSize, kWindowSize}, "", "ZKWFTUWindow");
    background->addSubview(webView_);
    activityIndicator_ = ui::ProgressIndicator::make(
        {(kWindowSize - kSpinnerSize) / 2, (kWindowSize - kSpinnerSize) / 2, kSpinnerSize, kSpinnerSize},
        ui::ProgressIndicatorStyle::Spinning);
    activityIndicator_->setDisplayedWhenStopped(false);
    background->addSubview(activityIndicator_);
    setWindow(window);
}

void ZKWFTUWindowController::windowDidLoad() {
    ZK_DCHECK_MAIN_THREAD();
    auto me = self();
    track("ClickedSignUp");
    activityIndicator_->setHidden(true);

    auto window = ui::WindowController::window();
    window->setDelegate(std::static_pointer_cast<ui::WindowDelegate>(me));
    window->setContentSize({kWindowSize, kWindowSize});
    window->center();
    window->makeKeyAndOrderFront();

    webView_->setShouldCloseWithWindow(true);
    webView_->setPolicyDelegate(std::static_pointer_cast<web::PolicyDelegate>(me));
    webView_->setFrameLoadDelegate(std::static_pointer_cast<web::FrameLoadDelegate>(me));
    webView_->setUIDelegate(std::static_pointer_cast<web::UIDelegate>(me));
    webView_->setResourceLoadDelegate(std::static_pointer_cast<web::ResourceLoadDelegate>(me));
    webView_->setCustomUserAgent(ZKWCommon::getUserAgent(*webView_));

    if (!ZKPAppContext::isInternetReachable_synchronous()) {
        displayErrorAndQuit(ZKWCommon::internetRequiredErrorMessage(localized("LOCALIZED_TASK.SIGN_IN", "sign in")),
                            "CreateCompanyNetworkUnavailable");
        return;
    }
    if (!signupURL_ || signupURL_->absoluteString().empty()) {
        displayErrorAndQuit(configurationErrorMessage(), "CreateCompanyConfigurationError");
        return;
    }
    activityIndicator_->setHidden(false);
    activityIndicator_->startAnimation();
    startLoadingStatusTimer();
    webView_->loadRequest(net::URLRequest(*signupURL_));
}

// ---- Texts and sign-up settings ------------------------------------------------------------------------

std::string ZKWFTUWindowController::loadTimeoutErrorMessage() {
    return localized("ZKW_SIGNUP.PAGE_LOAD_TIMEOUT.ERROR",
                     "There was a problem loading the trial signup content. Please try again later.");
}

std::string ZKWFTUWindowController::serverErrorMessage() { return loadTimeoutErrorMessage(); }

std::string ZKWFTUWindowController::configurationErrorMessage() {
    return localized("ZKW_SIGNUP.CONFIGURATION.ERROR",
                     "There was a problem signing up. Please try again later. If this problem persists, you may need to "
                     "reinstall the application.");
}

std::optional<std::string> ZKWFTUWindowController::getUserCountryCode() {
    const auto locale = base::Locale::currentLocale();
    if (locale.identifier().empty()) return std::string("US");
    auto country = locale.countryCode();
    return country.empty() ? std::nullopt : std::optional<std::string>(std::move(country));
}

base::Dictionary ZKWFTUWindowController::getSignupProperties() {
    const auto section = ZKWConfigurationManager::sharedInstance()->configurationForKey(kClassName);
    const auto country = getUserCountryCode();
    base::Dictionary properties;
    const auto* countries = section.get(kGlobalSignupConfigurationsKey).asDictionary();
    if (country && countries) {
        if (const auto* entry = countries->get(*country).asDictionary()) properties = *entry;
    }
    properties.set(std::string(kIsNonUSLocaleKey), base::Value(!(country && *country == "US")));
    return properties;
}

// ---- Page-load timer -----------------------------------------------------------------------------------

void ZKWFTUWindowController::startLoadingStatusTimer() {
    stopLoadingStatusTimer();
    std::weak_ptr<ZKWFTUWindowController> weak = self();
    loadingStatusTimer_ = base::Timer::make(kLoadingStatusTimeout, false, [weak](base::Timer&) {
        if (auto me = weak.lock()) me->loadingStatusTimedOut();
    });
    auto& loop = base::RunLoop::current();
    loop.addTimer(loadingStatusTimer_, base::kDefaultRunLoopMode);
    loop.addTimer(loadingStatusTimer_, base::kModalPanelRunLoopMode);
}

void ZKWFTUWindowController::stopLoadingStatusTimer() {
    if (!loadingStatusTimer_) return;
    loadingStatusTimer_->invalidate();
    loadingStatusTimer_.reset();
}

bool ZKWFTUWindowController::isLoadingStatusTimerRunning() const {
    return loadingStatusTimer_ && loadingStatusTimer_->isValid();
}

void ZKWFTUWindowController::stopActivityIndicator() {
    if (!activityIndicator_) return;
    activityIndicator_->stopAnimation();
    activityIndicator_->setHidden(true);
}

void ZKWFTUWindowController::loadingStatusTimedOut() {
    ZK_DCHECK_MAIN_THREAD();
    auto keep = self();
    if (webView_) webView_->stopLoading();
    stopActivityIndicator();
    stopLoadingStatusTimer();
    const auto message = ZKPAppContext::isInternetReachable_synchronous()
                             ? loadTimeoutErrorMessage()
                             : ZKWCommon::internetRequiredErrorMessage(localized("LOCALIZED_TASK.SIGN_UP", "sign up"));
    displayErrorAndQuit(message, "TimeOutError");
}

// ---- Errors --------------------------------------------------------------------------------------------

void ZKWFTUWindowController::displayErrorAndQuit(const std::string& message, const std::string& trackingAction) {
    ZK_DCHECK_MAIN_THREAD();
    track(trackingAction);
    auto alert = ui::Alert::make();
    alert->setMessageText(message);
    (void)alert->addButton(localized("FTU.TIMER.OK", "OK"));
    std::weak_ptr<ZKWFTUWindowController> weak = self();
    alert->beginSheetModalForWindow(ui::WindowController::window(), [weak](std::int64_t) {
        if (auto me = weak.lock()) me->close();
    });
}

// ---- Completion and ending -----------------------------------------------------------------------------

void ZKWFTUWindowController::handleSignupCompleted() {
    ZK_DCHECK_MAIN_THREAD();
    auto keep = self();  // the sign-in window closes and drops this window while it hears the notification
    track("SignupSuccessful");
    auto& center = base::NotificationCenter::defaultCenter();
    if (nonEmpty(signupUserID_) && nonEmpty(signupUserPassword_)) {
        // The user id lost its escapes when it was captured; a form's password still has them.
        if (signupUserPasswordEscaped_) {
            if (auto decoded = base::percentDecode(*signupUserPassword_)) signupUserPassword_ = std::move(*decoded);
            signupUserPasswordEscaped_ = false;
        }
        auto credentials = std::make_shared<ZKNSignupCompletion>(base::Dictionary{
            {"UserID", base::Value(*signupUserID_)}, {"Password", base::Value(*signupUserPassword_)}});
        center.post(kSignUpDidCompleteNotification, credentials);
    } else {
        center.post(kSignUpDidCompleteNotification);
    }
    // The sign-in window has taken them: the window keeps no copy.
    signupUserID_.reset();
    signupUserPassword_.reset();
    signupUserPasswordEscaped_ = false;
}

void ZKWFTUWindowController::terminateWebOperations() {
    ZK_DCHECK_MAIN_THREAD();
    stopLoadingStatusTimer();
    auto webView = webView_;
    if (!webView) return;
    webView->setPolicyDelegate({});
    webView->setUIDelegate({});
    webView->setFrameLoadDelegate({});
    webView->setResourceLoadDelegate({});
    webView->stopLoading();
    webView->close();
}

void ZKWFTUWindowController::windowWillClose(ui::Window&) {
    auto keep = self();
    stopActivityIndicator();
    terminateWebOperations();
}

// ---- Policy: navigations and responses -----------------------------------------------------------------

bool ZKWFTUWindowController::urlMatches(const net::URLRequest& request, std::string_view key) {
    if (!request.url()) return false;
    return ZKWConfigurationManager::stringContainsPattern(base::asciiLowercased(request.url()->absoluteString()), key, kClassName);
}

void ZKWFTUWindowController::decidePolicyForNavigationAction(web::WebView&, const base::Dictionary&, const net::URLRequest& request,
                                                             web::Frame&, web::Frame*,
                                                             const std::shared_ptr<web::PolicyDecisionListener>& listener) {
    if (urlMatches(request, kLaunchExternalURLPatternsKey)) {
        listener->ignore();
        if (auto opened = sys::Workspace::shared().openURL(request.url()->absoluteString()); !opened)
            ZKP_LOG_WARNING(opened.error().description());
        return;
    }
    if (urlMatches(request, kSignInURLPatternsKey)) {
        if (auto body = bodyText(request)) captureFromFormBody(*body);
    }
    listener->use();
}

void ZKWFTUWindowController::captureFromFormBody(const std::string& body) {
    auto userId = formValue(body, "&userId=");
    if (!userId) userId = formValue(body, "&existingUserId=");
    if (nonEmpty(userId)) {
        // A value whose escapes do not decode is kept as it came.
        auto decoded = base::percentDecode(*userId);
        signupUserID_ = decoded ? std::move(*decoded) : std::move(*userId);
    }
    auto password = formValue(body, "userPassword=");
    if (!password) password = formValue(body, "&existingUserPassword=");
    if (nonEmpty(password)) {
        signupUserPassword_ = std::move(password);
        signupUserPasswordEscaped_ = true;
    }
}

void ZKWFTUWindowController::decidePolicyForMIMEType(web::WebView&, const std::string&, const net::URLRequest& request, web::Frame&,
                                                     const std::shared_ptr<web::PolicyDecisionListener>& listener) {
    if (!urlMatches(request, kRegisteredSetupPatternsKey)) {
        listener->use();
        return;
    }
    auto keep = self();
    listener->ignore();
    terminateWebOperations();
    handleSignupCompleted();
}

// ---- Resources -----------------------------------------------------------------------------------------

base::Value ZKWFTUWindowController::identifierForInitialRequest(web::WebView&, const net::URLRequest& request, web::DataSource&) {
    return request.url() ? base::Value(request.url()->absoluteString()) : base::Value();
}

std::optional<net::URLRequest> ZKWFTUWindowController::willSendRequest(web::WebView&, const base::Value&, net::URLRequest request,
                                                                       const std::shared_ptr<net::URLResponse>&, web::DataSource&) {
    if (urlMatches(request, kSignInURLPatternsKey)) {
        if (auto body = bodyText(request)) captureFromJSONBody(*body);
    }
    return request;
}

void ZKWFTUWindowController::captureFromJSONBody(const std::string& body) {
    auto parsed = base::JSON::read(body);
    if (!parsed) return;
    signupUserID_ = textMember(*parsed, "username");
    signupUserPassword_ = textMember(*parsed, "password");
    signupUserPasswordEscaped_ = false;  // JSON texts carry no percent escapes
    if (nonEmpty(signupUserID_) && nonEmpty(signupUserPassword_)) {
        track("ExistingUserAccount");
        return;
    }
    if (const auto* user = parsed->isDictionary() ? &parsed->asDictionary()->get("user") : nullptr; user && user->isDictionary()) {
        signupUserID_ = textMember(*user, "username");
        signupUserPassword_ = textMember(*user, "password");
    }
    track("NewUserAccount");
}

void ZKWFTUWindowController::didFinishLoadingFromDataSource(web::WebView&, const base::Value& identifier, web::DataSource&) {
    const auto* name = identifier.asString();
    if (!name || !signupURL_ || *name != signupURL_->absoluteString()) return;
    stopActivityIndicator();
    stopLoadingStatusTimer();
}

// ---- Frame loads and the page's user interface ---------------------------------------------------------

void ZKWFTUWindowController::didFailLoadWithError(web::WebView&, const base::Error& error, web::Frame& frame) {
    ZKP_LOG_WARNING("ERROR! WebFrameLoadDelegate: didFailLoadWithError: " + error.description() + " forFrame: " + frame.name());
}

void ZKWFTUWindowController::didFailProvisionalLoadWithError(web::WebView&, const base::Error& error, web::Frame& frame) {
    ZKP_LOG_WARNING("ERROR! WebFrameLoadDelegate: didFailProvisionalLoadWithError: " + error.description() +
                    " forFrame: " + frame.name());
}

std::shared_ptr<web::WebView> ZKWFTUWindowController::createWebViewWithRequest(web::WebView&,
                                                                              const std::optional<net::URLRequest>& request) {
    if (webView_ && request) webView_->loadRequest(*request);
    return webView_;
}

void ZKWFTUWindowController::runJavaScriptAlertPanelWithMessage(web::WebView&, const std::string& message, web::Frame&) {
    auto alert = ui::Alert::make();
    alert->setMessageText(message);
    (void)alert->addButton(localized("FTU.ALERT.OK", "OK"));
    alert->beginSheetModalForWindow(ui::WindowController::window(), nullptr);
}
