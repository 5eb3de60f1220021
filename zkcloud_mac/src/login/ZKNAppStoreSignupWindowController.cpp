#include "login/ZKNAppStoreSignupWindowController.h"

#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "base/SequenceChecker.h"
#include "base/Thread.h"
#include "config/ZKPAppConfig.h"
#include "login/ZKNAppStoreCreateAccountViewController.h"
#include "login/ZKNAppStoreProgressViewController.h"
#include "login/ZKNLoginWindowController.h"
#include "login/ZKNLoginWindowControllerURLChecker.h"
#include "login/ZKNSingleSignOnManagerServices.h"
#include "net/HTTPURLResponse.h"
#include "oauth/OAuthManager.h"
#include "reusable/ColorView.h"
#include "sys/Workspace.h"
#include "ui/Alert.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ProgressIndicator.h"
#include "ui/Window.h"
#include "uiNavigation/SignOutNavigationCommand.h"
#include "utilities/String+Helpers.h"
#include "utilities/UrlUtils.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"
#include "web/WebView.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWConfigurationManager.h"
#include "zkw/services/CreateCompanyService.h"
#include "zkw/services/VexoServiceResponse.h"

namespace {

constexpr const char* kCategory = "CreateCompany";
constexpr double kWindowWidth = 1000;
constexpr double kWindowHeight = 720;
constexpr double kButtonHeight = 32;
constexpr double kCornerSize = 32;

void track(const std::string& action, const std::optional<base::Dictionary>& segments = std::nullopt) {
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackEvent(kCategory, action, segments);
}

std::optional<std::string> configuredText(const base::Dictionary& section, std::string_view key) {
    const auto* text = section.get(key).asString();
    return text && !text->empty() ? std::optional<std::string>(*text) : std::nullopt;
}

base::Dictionary ownSection() {
    return ZKWConfigurationManager::sharedInstance()->configurationForKey(ZKNAppStoreSignupWindowController::kClassName, false);
}

const std::string* textMember(const base::Value& object, const std::optional<std::string>& key) {
    if (!key || !object.isDictionary()) return nullptr;
    return object.asDictionary()->get(*key).asString();
}

std::optional<base::Value> jsonBody(const net::URLRequest& request) {
    const auto& body = request.httpBody();
    if (!body) return std::nullopt;
    auto parsed = base::JSON::read(body->view());
    if (!parsed || !parsed->isDictionary()) return std::nullopt;
    return std::move(*parsed);
}

// A text as a JSON string, with the escapes JSON needs.
std::string jsonString(const std::string& text) { return base::JSON::write(base::Value(text)).value_or("\"\""); }

void setFaded(const std::shared_ptr<ui::View>& view, bool visible) {
    if (!view) return;
    view->setHidden(false);
    view->setAlphaValue(visible ? 1.0 : 0.0);
}

}  // namespace

// ---- Creation ------------------------------------------------------------------------------------------

ZKNAppStoreSignupWindowController::ZKNAppStoreSignupWindowController(std::optional<net::URL> signupURL)
    : ui::WindowController(std::string(kNibName)),
      signupURL_(std::move(signupURL)),
      signupDetails_(initialSignupDetails()),
      urlChecker_(std::make_shared<ZKNLoginWindowControllerURLChecker>()) {}

std::shared_ptr<ZKNAppStoreSignupWindowController> ZKNAppStoreSignupWindowController::make(std::optional<net::URL> signupURL) {
    return std::make_shared<ZKNAppStoreSignupWindowController>(std::move(signupURL));
}

ZKNAppStoreSignupWindowController::~ZKNAppStoreSignupWindowController() {
    bearerTokenObservation_ = {};
    webViewReadyObservation_ = {};
    webViewLoadErrorObservation_ = {};
    if (createAccountVC_) createAccountVC_->terminateWebOperations();
}

base::Dictionary ZKNAppStoreSignupWindowController::initialSignupDetails() {
    return base::Dictionary{{"username", base::Value("")},
                            {"password", base::Value("")},
                            {"userEmail", base::Value("")},
                            {"billingCode", base::Value("")},
                            {"companyName", base::Value("")},
                            {"companyId", base::Value("")},
                            {"region", base::Value("US")},
                            {"partner", base::Value("MAC")},
                            {"sourceCode", base::Value("MOB-APP-MAC")},
                            {"industryType", base::Value("ALL_OTHER_MISCELLANEOUS_SERVICES")}};
}

std::shared_ptr<ZKNAppStoreSignupWindowController> ZKNAppStoreSignupWindowController::self() {
    return std::static_pointer_cast<ZKNAppStoreSignupWindowController>(ui::WindowController::shared_from_this());
}

std::shared_ptr<ui::Window> ZKNAppStoreSignupWindowController::window() { return ui::WindowController::window(); }

void ZKNAppStoreSignupWindowController::close() { ui::WindowController::close(); }

std::shared_ptr<web::WebView> ZKNAppStoreSignupWindowController::webView() const {
    return createAccountVC_ ? createAccountVC_->webView() : nullptr;
}

std::string ZKNAppStoreSignupWindowController::detail(std::string_view key) const {
    return signupDetails_.get(key).stringValue();
}

void ZKNAppStoreSignupWindowController::loadWindow() {
    auto window = ui::Window::make("", {0, 0, kWindowWidth, kWindowHeight}, ui::kWindowStyleTitled | ui::kWindowStyleClosable);
    windowBackground_ = ColorView::make({0, 0, kWindowWidth, kWindowHeight});
    windowBackground_->setBackgroundColor(ui::Color::white());
    window->setContentView(windowBackground_);
    windowForeground_ = ColorView::make({0, kButtonHeight * 2, kWindowWidth, kWindowHeight - kButtonHeight * 2});
    windowBackground_->addSubview(windowForeground_);
    cornerLogo_ = ui::ImageView::make("ZKNAppStoreSignupLogo", {16, kWindowHeight - kCornerSize - 16, kCornerSize, kCornerSize});
    windowBackground_->addSubview(cornerLogo_);
    cornerProgressIndicator_ = ui::ProgressIndicator::make(
        {kWindowWidth - kCornerSize - 16, kWindowHeight - kCornerSize - 16, kCornerSize, kCornerSize},
        ui::ProgressIndicatorStyle::Spinning);
    cornerProgressIndicator_->setDisplayedWhenStopped(false);
    windowBackground_->addSubview(cornerProgressIndicator_);
    goBackButton_ = ui::Button::make("", {16, 16, 100, kButtonHeight});
    cancelButton_ = ui::Button::make("", {kWindowWidth - 116, 16, 100, kButtonHeight});
    windowBackground_->addSubview(goBackButton_);
    windowBackground_->addSubview(cancelButton_);
    setWindow(window);
    awakeFromNib();
}

void ZKNAppStoreSignupWindowController::awakeFromNib() {
    auto me = self();
    setActionHandler("goBackClicked:", [weak = std::weak_ptr(me)](ui::UserInterfaceItem* sender) {
        if (auto self = weak.lock()) self->goBackClicked(sender);
    });
    setActionHandler("cancelClicked:", [weak = std::weak_ptr(me)](ui::UserInterfaceItem* sender) {
        if (auto self = weak.lock()) self->cancelClicked(sender);
    });
    setActionHandler(std::string(ZKNAppStoreProgressViewController::kCancelAction),
                     [weak = std::weak_ptr(me)](ui::UserInterfaceItem* sender) {
                         if (auto self = weak.lock()) self->cancelAppStoreProgressClicked(sender);
                     });
    setActionHandler(std::string(ZKNAppStoreProgressViewController::kRetryAction),
                     [weak = std::weak_ptr(me)](ui::UserInterfaceItem* sender) {
                         if (auto self = weak.lock()) self->retryAppStoreProgressClicked(sender);
                     });
    goBackButton_->setTitle(localized("GENERAL.BUTTON.BACK.TITLE", "Back"));
    goBackButton_->setTarget(std::static_pointer_cast<ui::ActionTarget>(std::static_pointer_cast<ui::WindowController>(me)));
    goBackButton_->setAction("goBackClicked:");
    cancelButton_->setTitle(localized("GENERAL.BUTTON.CANCEL.TITLE", "Cancel"));
    cancelButton_->setToolTip(localized("CREATE_COMPANY.BUTTON.CANCEL.TOOLTIP", "Go back to the sign in window"));
    cancelButton_->setTarget(std::static_pointer_cast<ui::ActionTarget>(std::static_pointer_cast<ui::WindowController>(me)));
    cancelButton_->setAction("cancelClicked:");
    for (const auto& button : {goBackButton_, cancelButton_}) {
        button->setEnabled(false);
        button->setHidden(true);
    }
    setFaded(cornerLogo_, false);
    setFaded(windowForeground_, false);
    observeNotifications();
}

void ZKNAppStoreSignupWindowController::observeNotifications() {
    std::weak_ptr<ZKNAppStoreSignupWindowController> weak = self();
    auto& center = base::NotificationCenter::defaultCenter();
    bearerTokenObservation_ = center.addObserver(BEARER_TOKEN_READY, nullptr, [weak](const base::Notification&) {
        if (auto me = weak.lock()) me->handleAppStoreCompanyCreation();
    });
    webViewReadyObservation_ = center.addObserver(kZKNAppStoreUkvSignupWebViewReadyNotification, nullptr,
                                                  [weak](const base::Notification&) {
                                                      if (auto me = weak.lock()) me->showCreateAccountVC();
                                                  });
    webViewLoadErrorObservation_ = center.addObserver(kZKNAppStoreUkvSignupWebViewLoadErrorNotification, nullptr,
                                                      [weak](const base::Notification&) {
                                                          if (auto me = weak.lock()) me->handleErrorCode(kUkvSignupPageLoadError, std::nullopt);
                                                      });
}

void ZKNAppStoreSignupWindowController::windowDidLoad() {
    ZK_DCHECK_MAIN_THREAD();
    auto window = ui::WindowController::window();
    window->center();
    cornerProgressIndicator_->startAnimation();
    showCreateAccountVC();
}

// ---- Pages ---------------------------------------------------------------------------------------------

void ZKNAppStoreSignupWindowController::showCreateAccountVC() {
    ZK_DCHECK_MAIN_THREAD();
    if (didShowCreateAccountVC_) return;
    if (!createAccountVC_) {
        auto me = self();
        createAccountVC_ = ZKNAppStoreCreateAccountViewController::make(signupURL_, ZKNAppStoreCreateAccountViewController::WebDelegate(me));
        (void)createAccountVC_->view();  // starts the load
        return;
    }
    if (!createAccountVC_->webViewReady()) return;
    cancelButton_->setEnabled(false);
    cancelButton_->setHidden(true);
    goBackButton_->setEnabled(true);
    goBackButton_->setHidden(false);
    for (auto subviews = windowForeground_->subviews(); const auto& view : subviews) view->removeFromSuperview();
    windowForeground_->addSubview(createAccountVC_->view());
    setFaded(windowForeground_, true);
    setFaded(cornerLogo_, true);
    cornerProgressIndicator_->stopAnimation();
    didShowCreateAccountVC_ = true;
}

void ZKNAppStoreSignupWindowController::restartCreateAccountVC() {
    didShowCreateAccountVC_ = false;
    showCreateAccountVC();
}

void ZKNAppStoreSignupWindowController::showAppStoreProgressView() {
    if (!appStoreProgressVC_) {
        appStoreProgressVC_ = ZKNAppStoreProgressViewController::make();
        appStoreProgressVC_->setParentController(
            std::static_pointer_cast<ui::ActionTarget>(std::static_pointer_cast<ui::WindowController>(self())));
    }
    for (auto subviews = windowForeground_->subviews(); const auto& view : subviews) view->removeFromSuperview();
    windowForeground_->addSubview(appStoreProgressVC_->view());
}

void ZKNAppStoreSignupWindowController::hideAppStoreProgressView() {
    if (!appStoreProgressVC_) return;
    if (appStoreProgressVC_->isViewLoaded() && appStoreProgressVC_->view()->superview().get() == static_cast<ui::View*>(windowForeground_.get()))
        appStoreProgressVC_->view()->removeFromSuperview();
    appStoreProgressVC_.reset();
}

void ZKNAppStoreSignupWindowController::hideProgress() {
    if (appStoreProgressVC_) appStoreProgressVC_->hideProgressIndicatorAndMessage();
}

void ZKNAppStoreSignupWindowController::dropCreateAccountVC() {
    if (!createAccountVC_) return;
    createAccountVC_->terminateWebOperations();
    if (createAccountVC_->isViewLoaded()) createAccountVC_->view()->removeFromSuperview();
    createAccountVC_.reset();
}

void ZKNAppStoreSignupWindowController::terminateWebOperations() {
    if (!base::Thread::isMainThread()) {
        auto me = self();
        base::DispatchQueue::main()->sync([me] { me->terminateWebOperations(); });
        return;
    }
    if (createAccountVC_) createAccountVC_->terminateWebOperations();
    appStoreSignupInProgress_ = false;
}

// ---- Buttons -------------------------------------------------------------------------------------------

void ZKNAppStoreSignupWindowController::goBackClicked(ui::UserInterfaceItem*) {
    if (createAccountVC_ && createAccountVC_->existingUser()) {
        createAccountVC_->webViewBack();
        createAccountVC_->setExistingUser(false);
        return;
    }
    dropCreateAccountVC();
    restartCreateAccountVC();
}

void ZKNAppStoreSignupWindowController::cancelClicked(ui::UserInterfaceItem*) {
    appStoreSignupInProgress_ = false;
    close();
}

void ZKNAppStoreSignupWindowController::cancelAppStoreProgressClicked(ui::UserInterfaceItem* sender) { cancelClicked(sender); }

void ZKNAppStoreSignupWindowController::cancelCompanySelectionAction(ui::UserInterfaceItem*) {
    std::make_shared<SignOutNavigationCommand>()->beginNavigation();
    shouldQuitOnClose_ = false;
    close();
}

// ---- Errors --------------------------------------------------------------------------------------------

void ZKNAppStoreSignupWindowController::handleErrorCode(std::int64_t code, const std::optional<base::Error>&) {
    std::weak_ptr<ZKNAppStoreSignupWindowController> weak = self();
    base::DispatchQueue::main()->async([weak, code] {
        auto me = weak.lock();
        if (!me) return;
        me->signupDetails_ = initialSignupDetails();
        me->runErrorHandler(code);
    });
}

void ZKNAppStoreSignupWindowController::trackErrorAlert(std::int64_t code, const std::string& message, const char* selector) {
    auto tracker = ZKNAnalyticsWebTrackerInterface::shared();
    if (!tracker) return;
    const base::Error error(std::string(kErrorDomain), code,
                            base::Dictionary{{std::string(base::kLocalizedDescriptionKey), base::Value(message)}});
    auto web = webView();
    auto mainFrame = web ? web->mainFrameURL() : std::nullopt;
    const auto resource = mainFrame ? std::optional<std::string>(mainFrame->absoluteString()) : std::nullopt;
    tracker->trackEvent(kCategory, "CreateCompanyErrorAlert",
                        ZKWCommon::trackingSegmentsForError(error, resource, std::string(kClassName), std::string(selector)));
}

void ZKNAppStoreSignupWindowController::runErrorHandler(std::int64_t code) {
    const auto pageLoad = [] {
        return localized("ALERT.LOGIN_CONNECTION_GENERIC_ERROR.MSG", "There was a problem loading this content. Please try again later.");
    };
    switch (code) {
        case kCreateCompanyError: {
            hideProgress();
            const auto message = localized("ALERT.CREATE_COMPANY.NEW_COMPANY.ERROR",
                                           "Your Tavrik account is working. However, there was a problem creating your company.");
            trackErrorAlert(code, message, "handleCreateCompanyError:");
            showAlertWithMessage(message, code, false, false, true);
            break;
        }
        case kUkvSignupError: {
            hideProgress();
            const auto message = localized("ALERT.CREATE_COMPANY.NEW_ACCOUNT.ERROR", "There was a problem creating your Tavrik account.");
            trackErrorAlert(code, message, "handleUkvSignupError:");
            showAlertWithMessage(message, code, true, false, false);
            break;
        }
        case kUkvSignupPageLoadError: {
            const auto message = pageLoad();
            trackErrorAlert(code, message, "handleUkvSignupPageLoadError:");
            showAlertWithMessage(message, code, false, true, false);
            break;
        }
        case kExistingUserPageLoadError: {
            const auto message = pageLoad();
            trackErrorAlert(code, message, "handleExistingUserPageLoadError:");
            showAlertWithMessage(message, code, false, false, true);
            break;
        }
        case kNetworkUnavailableError:
            break;  // shown where it is raised
        default: {
            const auto message = localized("ALERT.UNKNOWN_ERROR.MSG", "Oops. We've encountered an unknown error.");
            trackErrorAlert(kUnknownError, message, "handleUnknownError:");
            showAlertWithMessage(message, kUnknownError, false, false, true);
            break;
        }
    }
}

void ZKNAppStoreSignupWindowController::showAlertWithMessage(const std::string& message, std::int64_t errorCode, bool backButton,
                                                             bool retryButton, bool quitButton) {
    ZK_DCHECK_MAIN_THREAD();
    if (errorCode == kNetworkUnavailableError) track("CreateCompanyNetworkUnavailable");
    auto alert = ui::Alert::make();
    alert->setMessageText(message);
    if (backButton) {
        (void)alert->addButton(localized("GENERAL.BUTTON.BACK.TITLE", "Back"));
        retryButton = quitButton = false;
    } else if (retryButton) {
        (void)alert->addButton(localized("GENERAL.BUTTON.TRY_AGAIN.TITLE", "Try Again"));
        quitButton = false;
    } else if (quitButton) {
        (void)alert->addButton(localized("ALERT.QUIT", "Quit"));
    }
    (void)alert->addButton(localized("GENERAL.BUTTON.CANCEL.TITLE", "Cancel"));
    std::weak_ptr<ZKNAppStoreSignupWindowController> weak = self();
    alert->beginSheetModalForWindow(ui::WindowController::window(),
                                    [weak, errorCode, backButton, retryButton, quitButton](std::int64_t answer) {
                                        if (auto me = weak.lock()) me->alertEnded(errorCode, answer, backButton, retryButton, quitButton);
                                    });
}

void ZKNAppStoreSignupWindowController::alertEnded(std::int64_t errorCode, std::int64_t answer, bool backButton, bool retryButton,
                                                   bool quitButton) {
    auto keep = self();
    if (answer != ui::kAlertFirstButtonReturn || !(backButton || retryButton || quitButton)) {
        endSignupAndClose();
        return;
    }
    if (backButton) {
        goBackClicked(nullptr);
    } else if (retryButton) {
        if (errorCode == kUkvSignupPageLoadError) restartCreateAccountVC();
    } else {
        appStoreSignupInProgress_ = false;
        if (createAccountVC_) createAccountVC_->setExistingUser(false);
        if (const auto quit = ZKNSingleSignOnManagerServices::shared()->tarskQuitAction) quit();
    }
}

void ZKNAppStoreSignupWindowController::endSignupAndClose() {
    appStoreSignupInProgress_ = false;
    if (createAccountVC_) createAccountVC_->setExistingUser(false);
    close();
}

// ---- Navigation policy of the widget -------------------------------------------------------------------

void ZKNAppStoreSignupWindowController::decidePolicyForNavigationAction(web::WebView&, const base::Dictionary&,
                                                                        const net::URLRequest& request, web::Frame&, web::Frame*,
                                                                        const std::shared_ptr<web::PolicyDecisionListener>& listener) {
    if (!request.url()) {
        listener->use();
        return;
    }
    const auto& url = *request.url();
    if (urlChecker_->isSignInURL(url)) {
        if (createAccountVC_) createAccountVC_->setExistingUser(true);
        track("ExistingUserAccount");
        listener->use();
        return;
    }
    if (urlChecker_->openIfExternal(url)) {
        listener->ignore();
        return;
    }
    listener->use();
}

std::vector<std::shared_ptr<ui::MenuItem>> ZKNAppStoreSignupWindowController::contextMenuItemsForElement(
    web::WebView&, const base::Dictionary&, std::vector<std::shared_ptr<ui::MenuItem>>) {
    return {};
}

// ---- Requests and responses of the widget --------------------------------------------------------------

bool ZKNAppStoreSignupWindowController::isWidgetWebView(const web::WebView& webView) const {
    auto widget = this->webView();
    return widget && widget.get() == &webView;
}

std::optional<net::URLRequest> ZKNAppStoreSignupWindowController::willSendRequest(web::WebView&, const base::Value&,
                                                                                  net::URLRequest request,
                                                                                  const std::shared_ptr<net::URLResponse>&,
                                                                                  web::DataSource&) {
    if (!request.url()) return request;
    const auto& url = *request.url();
    if (ZKNLoginWindowController::isOAuthRedirectURL(url)) {
        auto keep = self();
        if (createAccountVC_ && createAccountVC_->existingUser()) {
            // A redirect without the user-name item leaves the user name empty: the completion needs a text.
            std::string user;
            if (const auto item = configuredText(ownSection(), kRedirectUserNameKey)) {
                const auto parameters = UrlUtils::parseUrlQueryParameters(url.query().value_or(""), false);
                if (const auto* value = parameters.get(*item).asString()) user = *value;
            }
            setSignupDetail("username", std::move(user));
        }
        if (redirectURLCallback_) {
            auto callback = redirectURLCallback_;
            callback(request);
        }
        return std::nullopt;
    }
    if (urlChecker_->isSignupURL(url)) {
        captureAccountCreation(request);
    } else if (urlChecker_->isClientAccessURL(url)) {
        captureClientAccess(request);
    }
    return request;
}

void ZKNAppStoreSignupWindowController::captureAccountCreation(const net::URLRequest& request) {
    showAppStoreProgressView();
    appStoreProgressVC_->showProgressIndicatorWithMessage(
        localized("CREATE_COMPANY.PROGRESS.CREATING_ACCOUNT", "Creating your Tavrik account..."));
    goBackButton_->setEnabled(false);
    goBackButton_->setHidden(true);
    const auto section = ownSection();
    if (auto body = jsonBody(request)) {
        const auto userKey = configuredText(section, kSignupUserKey);
        const auto& user = userKey ? body->asDictionary()->get(*userKey) : base::Value();
        if (user.isDictionary()) {
            if (const auto* name = textMember(user, configuredText(section, kSignupUserNameKey))) setSignupDetail("username", *name);
            if (const auto* password = textMember(user, configuredText(section, kSignupPasswordKey)))
                setSignupDetail("password", *password);
            const auto emailKey = configuredText(section, kSignupEmailKey);
            const auto& email = emailKey ? user.asDictionary()->get(*emailKey) : base::Value();
            if (const auto* address = textMember(email, configuredText(section, kSignupEmailAddressKey)))
                setSignupDetail("userEmail", *address);
        }
    }
    track("NewUserAccount");
}

void ZKNAppStoreSignupWindowController::captureClientAccess(const net::URLRequest& request) {
    auto body = jsonBody(request);
    if (!body) return;
    const auto section = ownSection();
    if (const auto* name = textMember(*body, configuredText(section, kSignupUserNameKey))) setSignupDetail("username", *name);
    if (const auto* password = textMember(*body, configuredText(section, kSignupPasswordKey))) setSignupDetail("password", *password);
}

void ZKNAppStoreSignupWindowController::didReceiveResponse(web::WebView&, const base::Value&,
                                                           const std::shared_ptr<net::URLResponse>& response, web::DataSource&) {
    const auto http = net::asHTTP(response);
    if (!http || http->statusCode() == 200) return;
    track("CreateCompanyError", ZKWCommon::trackingSegmentsForErrorResponse(response, std::nullopt, std::string(kClassName),
                                                                              "webView:resource:didReceiveResponse:fromDataSource:"));
    const auto& url = http->url();
    std::weak_ptr<ZKNAppStoreCreateAccountViewController> widget = createAccountVC_;
    const auto adjustAgain = [widget] {
        base::DispatchQueue::main()->async([widget] {
            if (auto page = widget.lock(); page && page->webViewReady()) page->updateUserElements();
        });
    };
    if (urlChecker_->isSignupURL(url)) {
        if (createAccountVC_ && createAccountVC_->webViewReady()) adjustAgain();
        handleErrorCode(kUkvSignupError, std::nullopt);
    } else if (urlChecker_->isClientAccessURL(url)) {
        if (createAccountVC_ && createAccountVC_->webViewReady()) adjustAgain();
    } else if (urlChecker_->isSignupPageURL(url)) {
        auto keep = self();
        dropCreateAccountVC();
        handleErrorCode(kUkvSignupPageLoadError, std::nullopt);
    } else if (urlChecker_->isSignInURL(url)) {
        handleErrorCode(kExistingUserPageLoadError, std::nullopt);
    }
}

void ZKNAppStoreSignupWindowController::didFailLoadingWithError(web::WebView& webView, const base::Value&, const base::Error& error,
                                                                web::DataSource&) {
    if (error.code() != -1009) return;
    if (isWidgetWebView(webView)) createAccountVC_->terminateWebOperations();
    hideProgress();
    showAlertWithMessage(ZKWCommon::internetRequiredErrorMessage(localized("LOCALIZED_TASK.SIGN_UP", "sign up")),
                         kNetworkUnavailableError, false, false, false);
}

// ---- Company creation ----------------------------------------------------------------------------------

void ZKNAppStoreSignupWindowController::handleAppStoreCompanyCreation() {
    ZK_DCHECK_MAIN_THREAD();
    showAppStoreProgressView();
    appStoreProgressVC_->showProgressIndicatorWithMessage(
        localized("CREATE_COMPANY.PROGRESS.CREATING_COMPANY", "Creating your new company..."));
    const auto body = getCompanyCreationRequestBody();
    auto service = std::make_shared<CreateCompanyService>();
    service->callServiceWithDelegate(std::static_pointer_cast<VexoServiceDelegate>(self()), base::Data::fromString(body),
                                     std::string("POST"), headersForCompanyCreation(), false);
}

std::string ZKNAppStoreSignupWindowController::getCompanyCreationRequestBody() {
    const auto user = detail("username");
    setSignupDetail("companyName", base::format("%@'s Company", user.empty() ? detail("userEmail") : user));
    static constexpr std::pair<const char*, const char*> kMembers[] = {
        {"userName", "username"}, {"billingCode", "billingCode"}, {"companyName", "companyName"}, {"region", "region"},
        {"partner", "partner"},   {"sourceCode", "sourceCode"},   {"industryType", "industryType"}};
    std::string body = "{ ";
    bool first = true;
    for (const auto& [member, key] : kMembers) {
        if (!first) body += ", ";
        first = false;
        body += jsonString(member) + ": " + jsonString(detail(key));
    }
    return body + " }";
}

base::Dictionary ZKNAppStoreSignupWindowController::headersForCompanyCreation() {
    return base::Dictionary{{"Content-Type", base::Value("application/json")},
                            {"Accept", base::Value("application/json")},
                            {"tavrik-realmid", base::Value("")}};
}

void ZKNAppStoreSignupWindowController::serviceRetrievedResponse(const std::shared_ptr<VexoService>&,
                                                                 const std::shared_ptr<VexoServiceResponse>& response) {
    ZK_DCHECK_MAIN_THREAD();
    auto keep = self();  // the sign-in window closes and drops this window while it hears the notification
    appStoreSignupInProgress_ = false;
    if (createAccountVC_) createAccountVC_->setExistingUser(false);
    const auto* companyId = response && response->json().isDictionary() ? response->json().asDictionary()->get("companyId").asString()
                                                                          : nullptr;
    setSignupDetail("companyId", companyId ? *companyId : std::string());
    track("SignupSuccessful", base::Dictionary{{"realmInfo", base::Value(base::format("%@:%@", detail("companyName"), detail("companyId")))}});
    auto credentials = std::make_shared<ZKNSignupCompletion>(base::Dictionary{{"UserID", base::Value(detail("username"))},
                                                                              {"Password", base::Value(detail("password"))},
                                                                              {"CompanyName", base::Value(detail("companyName"))},
                                                                              {"CompanyId", base::Value(detail("companyId"))}});
    base::NotificationCenter::defaultCenter().post(kSignUpDidCompleteNotification, credentials);
    // The sign-in window has taken the password: the window keeps no copy.
    setSignupDetail("password", "");
}

void ZKNAppStoreSignupWindowController::serviceFailedWithError(const std::shared_ptr<VexoService>& service, const base::Error& error) {
    track("CreateCompanyError", ZKWCommon::trackingSegmentsForError(error, service ? std::optional<std::string>(service->className())
                                                                                   : std::nullopt,
                                                                    std::string(kClassName), "service:failedWithError:"));
    handleErrorCode(kCreateCompanyError, error);
}
