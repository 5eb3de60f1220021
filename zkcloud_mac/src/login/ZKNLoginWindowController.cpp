/*
 * Runs the sign-in window: it loads a sign-in page in a web view, watches the load with a probe
 * connection and a timer, fills the fields by script and hands the final redirect to a callback.
 * navigateWithRequest starts a cycle; setWebViewReady ends the wait, while webViewReadyTimedOut
 * repeats the load and at last reports an error. Sign-up links lead to a separate window, whose
 * notifications bring the user and any new credentials back here. Filling depends on webViewReady_
 * and on the committed main-frame URL. Controllers have to come from make, since delegates and
 * timers need an object already owned by a shared_ptr.
 */
#include "login/ZKNLoginWindowController.h"

#include "app/ZKPAppContext.h"
#include "base/Ascii.h"
#include "base/Bundle.h"
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "base/SequenceChecker.h"
#include "base/Strings.h"
#include "base/Thread.h"
#include "base/Timer.h"
#include "base/UserDefaults.h"
#include "config/ZKPAppConfig.h"
#include "login/ZKNLoginWebScriptingDelegate.h"
#include "login/ZKNLoginWindowControllerServices.h"
#include "login/ZKNLoginWindowControllerURLChecker.h"
#include "login/ZKNSignupWindowControllerInterface.h"
#include "login/ZKNSingleSignOnManager.h"
#include "login/ZKNSingleSignOnManagerServices.h"
#include "net/HTTPURLResponse.h"
#include "reusable/ColorView.h"
#include "ui/ImageView.h"
#include "net/URLConnection.h"
#include "net/URLConnectionDelegate.h"
#include "net/URLError.h"
#include "oauth/OAuthManager.h"
#include "sys/Workspace.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "utilities/String+Helpers.h"
#include "utilities/URLDataFetchManager.h"
#include "utilities/UrlUtils.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"
#include "web/DataSource.h"
#include "web/Frame.h"
#include "web/server/ZKNJavaScriptBridge.h"
#include "web/WebView.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWConfigurationManager.h"

namespace {

// Events are dropped silently when there is no shared tracker, so callers need no check of their
// own.
void track(const std::string& category, const std::string& action, const std::optional<base::Dictionary>& segments) {
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackEvent(category, action, segments);
}

// A missing and an empty text both count as absent; callers test this before they dereference the
// optional.
bool nonEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

// asString gives a null pointer for a value that is not text, which becomes nullopt here. An empty
// configured string is passed on as it is, so users of the result test it with nonEmpty.
std::optional<std::string> configuredText(const base::Dictionary& section, std::string_view key) {
    const auto* text = section.get(key).asString();
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

// This is the key under which user ids are remembered. An unset server becomes an empty string,
// and saveSignInElements then stores no id.
std::string serverURL() { return ZKPAppConfig::sharedInstance()->getServerUrl().value_or(""); }

// The URL of the frame's committed document (after redirects); none before the first commit.
std::optional<net::URL> committedURL(const web::Frame& frame) {
    const auto& document = frame.dataSource();
    // Callers read a missing URL as "not a sign-in page", so nothing is filled and no bridge is
    // given before a document is there.
    return document ? document->request().url() : std::nullopt;
}

// Places `moving` centred on `fixed`, on both axes.
ui::Point centredOrigin(const ui::Rect& fixed, const ui::Rect& moving) {
    // Half the difference in size is taken off the fixed origin. With fixed x 100 and width 400, a
    // moving width of 600 gives 100 - (600 - 400) / 2 = 0, and a width of 200 gives 100 - (200 -
    // 400) / 2 = 200.
    return {fixed.x - (moving.width - fixed.width) / 2, fixed.y - (moving.height - fixed.height) / 2};
}

}  // namespace

// The window's delegate: the window keeps it weakly, the controller strongly.
class ZKNLoginWindowController::WindowDelegateProxy : public ui::WindowDelegate {
public:
    explicit WindowDelegateProxy(std::weak_ptr<ZKNLoginWindowController> owner) : owner_(std::move(owner)) {}
    // The locked pointer holds the controller for the whole call; once the controller is gone the
    // event is ignored.
    void windowWillClose(ui::Window&) override {
        if (auto owner = owner_.lock()) owner->windowWillClose();
    }

private:
    // A strong pointer would form a cycle, as the controller owns this proxy through
    // windowDelegate_.
    std::weak_ptr<ZKNLoginWindowController> owner_;
};

// The probe connection's delegate (the connection keeps it until the load ends; it keeps the window weakly).
class ZKNLoginWindowController::ProbeDelegate : public net::URLConnectionDelegate {
public:
    explicit ProbeDelegate(std::weak_ptr<ZKNLoginWindowController> owner) : owner_(std::move(owner)) {}
    // The connection is passed on as a shared pointer because the handler gives it to
    // handleErrorCodeForConnection, which takes one.
    void didReceiveResponse(net::URLConnection& connection, const std::shared_ptr<net::URLResponse>& response) override {
        if (auto owner = owner_.lock()) owner->connectionDidReceiveResponse(connection.shared_from_this(), response);
    }
    void didFailWithError(net::URLConnection& connection, const base::Error& error) override {
        if (auto owner = owner_.lock()) owner->connectionDidFailWithError(connection.shared_from_this(), error);
    }

private:
    // The controller owns the probe connection and the connection holds this delegate, so a strong
    // pointer here would close the ring and could keep the controller alive until the load ends.
    std::weak_ptr<ZKNLoginWindowController> owner_;
};

// ---- Creation ------------------------------------------------------------------------------------------

ZKNLoginWindowController::ZKNLoginWindowController(const std::optional<std::string>& username,
                                                   const std::optional<std::string>& password)
    : ui::WindowController(std::string(kClassName)),
      username_(username),
      password_(password),
      urlChecker_(std::make_shared<ZKNLoginWindowControllerURLChecker>()) {
    // The element identifiers are read once, here, so a later configuration change does not reach
    // an existing controller. isOAuthRedirectURL differs: it looks up its prefix at each call.
    const auto section = ZKWConfigurationManager::sharedInstance()->configurationForKey(kClassName, false);
    userIdElement_ = configuredText(section, kUserIdElementKey);
    passwordElement_ = configuredText(section, kPasswordElementKey);
    signInButtonElement_ = configuredText(section, kSignInButtonElementKey);
    staySignedInElement_ = configuredText(section, kStaySignedInElementKey);
}

// Creation takes two steps because weak owners and self() work only once a shared_ptr owns the
// object, which is not yet so inside the constructor. Both helper objects are set before the
// window is loaded, since windowDidLoad hands windowDelegate_ to the window. The load goes through
// the base class's window(), because this class's own window() returns null until a window exists.
std::shared_ptr<ZKNLoginWindowController> ZKNLoginWindowController::make(const std::optional<std::string>& username,
                                                                         const std::optional<std::string>& password) {
    auto controller = std::make_shared<ZKNLoginWindowController>(username, password);
    controller->webScriptingDelegate_ = std::make_shared<ZKNLoginWebScriptingDelegate>();
    controller->webScriptingDelegate_->setParentController(controller);
    controller->windowDelegate_ = std::make_shared<WindowDelegateProxy>(controller);
    (void)controller->ui::WindowController::window();  // built and loaded, not shown
    return controller;
}

// Timers and the probe are stopped before the web view is taken down, and the table is detached
// from its data source and delegate. Nothing called from here may use self(), as no shared owner
// is left.
ZKNLoginWindowController::~ZKNLoginWindowController() {
    if (webViewReadyTimer_) webViewReadyTimer_->invalidate();
    if (progressIndicatorTimer_) progressIndicatorTimer_->invalidate();
    if (probe_) probe_->cancel();
    terminateWebOperations();
    if (companyListTableView_) {
        companyListTableView_->setDataSource(nullptr);
        companyListTableView_->setDelegate(nullptr);
    }
}

std::shared_ptr<ZKNLoginWindowController> ZKNLoginWindowController::self() {
    return std::static_pointer_cast<ZKNLoginWindowController>(shared_from_this());
}

// Asking for the window must not create it, which the base class's window() would do, so the
// loaded state is tested first. Callers such as openSignup and signupWillClose therefore handle
// null.
std::shared_ptr<ui::Window> ZKNLoginWindowController::window() const {
    if (!isWindowLoaded()) return nullptr;
    return const_cast<ZKNLoginWindowController*>(this)->ui::WindowController::window();  // loaded: no load happens
}

// webView_ must exist by the time this returns, because windowDidLoad uses it without a test.
void ZKNLoginWindowController::loadWindow() {
    buildViews();
    awakeFromNib();
}

void ZKNLoginWindowController::windowDidLoad() {
    // The controller implements all four web delegate interfaces itself, and each cast picks the
    // base its setter expects. terminateWebOperations clears the same four, so a delegate added
    // here must be cleared there.
    auto me = self();
    webView_->setPolicyDelegate(std::static_pointer_cast<web::PolicyDelegate>(me));
    webView_->setFrameLoadDelegate(std::static_pointer_cast<web::FrameLoadDelegate>(me));
    webView_->setUIDelegate(std::static_pointer_cast<web::UIDelegate>(me));
    webView_->setResourceLoadDelegate(std::static_pointer_cast<web::ResourceLoadDelegate>(me));
    webView_->setCustomUserAgent(ZKWCommon::getUserAgent(*webView_));
    if (auto window = ui::WindowController::window()) window->setDelegate(windowDelegate_);
    track("Login", "LoginShown", std::nullopt);
}

// While a sign-up window is loaded it stands in for this one and is brought to the front instead.
// Without this test both windows could be visible at once.
void ZKNLoginWindowController::showWindow() {
    ZK_DCHECK_MAIN_THREAD();
    if (signupWindowController_ && signupWindowController_->isWindowLoaded()) {
        if (auto window = signupWindowController_->window()) window->makeKeyAndOrderFront();
        return;
    }
    ui::WindowController::showWindow();
}

// A web sign-up under way does not count: the window must also be of the App Store kind.
bool ZKNLoginWindowController::appStoreSignupInProgress() const {
    return signupWindowController_ && signupWindowController_->isAppStoreSignupWindow() &&
           signupWindowController_->signupInProgress();
}

// ---- Loading -------------------------------------------------------------------------------------------

void ZKNLoginWindowController::navigateWithRequest(const net::URLRequest& request, RedirectCallback callback) {
    ZK_DCHECK_MAIN_THREAD();
    // On a retry, request refers to the value inside navigationRequest_ itself, so the member must
    // not be reset before this assignment. The callback comes by value, which lets
    // webViewReadyTimedOut pass redirectURLCallback_ back in.
    navigationRequest_ = request;
    redirectURLCallback_ = std::move(callback);
    // The request and the callback are stored before this test, so they are kept when the network
    // is unreachable. In that case this call starts no ready timer, and so brings about no
    // automatic retry.
    if (ZKPAppContext::isInternetReachable_synchronous()) {
        startProbe(request);
        // The page is loaded only if the probe connection could be made. The timer below starts in
        // both cases, so a load that never began still ends in a timeout.
        if (probe_) webView_->loadRequest(request);
        showStartupScreen(true);
        startWebViewReadyTimer();
    } else {
        showStartupScreen(false);
        showInternetRequiredAlert("LOCALIZED_TASK.SIGN_IN", "sign in");
    }
}

// The offline cases of sign-in and sign-up share this message and differ only in the task named in
// it. Working offline is not offered with it.
void ZKNLoginWindowController::showInternetRequiredAlert(const char* taskKey, const char* task) {
    showErrorStringAllowWorkingOffline(ZKWCommon::internetRequiredErrorMessage(localized(taskKey, task)), false);
}

// An earlier probe is cancelled first, so that a retry does not leave two running that would both
// report. The new connection may be null, which navigateWithRequest tests.
void ZKNLoginWindowController::startProbe(const net::URLRequest& request) {
    cancelProbe();
    probe_ = net::URLConnection::make(request, std::make_shared<ProbeDelegate>(self()));
}

void ZKNLoginWindowController::cancelProbe() {
    if (!probe_) return;
    probe_->cancel();
    probe_.reset();
}

// A response that is not HTTP and a status of 200 pass without effect: readiness is reported
// through setWebViewReady, not by the probe. Any other status counts as a failed load, so 404 and
// 503 give the generic error, and so does 204.
void ZKNLoginWindowController::connectionDidReceiveResponse(const std::shared_ptr<net::URLConnection>& connection,
                                                            const std::shared_ptr<net::URLResponse>& response) {
    auto http = net::asHTTP(response);
    if (!http || http->statusCode() == 200) return;  // the probe's body is not used
    handleErrorCodeForConnection(kLoginWindowErrorGeneric, connection, std::nullopt);
    track("Login", "LoginLoadError", base::Dictionary{{"responseCode", base::Value(std::int64_t{http->statusCode()})}});
}

void ZKNLoginWindowController::connectionDidFailWithError(const std::shared_ptr<net::URLConnection>& connection,
                                                          const base::Error& error) {
    ZKP_LOG_WARNING(base::format("Connection failed with error: %@", error.description()));
    // Errors in the URL loading domain give the generic code, those of another domain the unknown
    // one. As there is no HTTP status to track, the event below carries a text in place of the
    // number.
    const auto code = error.domain() == net::kURLErrorDomain ? kLoginWindowErrorGeneric : kLoginWindowErrorUnknown;
    handleErrorCodeForConnection(code, connection, error);
    track("Login", "LoginLoadError", base::Dictionary{{"responseCode", base::Value("NoResponse")}});
}

// ---- Page-ready watch ----------------------------------------------------------------------------------

void ZKNLoginWindowController::setWebViewReady(bool ready) {
    ZK_DCHECK_MAIN_THREAD();
    // A false value only clears the flag; the timer and the retry count are left alone. True ends
    // the wait and sets the count to zero, so a later navigation has its full number of attempts
    // again.
    webViewReady_ = ready;
    if (!ready) return;
    stopWebViewReadyTimer();
    webViewReadyRetryCount_ = 0;
    // A visible startup logo marks the startup screen. If the page reports ready while another
    // panel is up, that panel stays.
    if (startupLogo_ && !startupLogo_->isHidden()) showSignInScreen();
}

// A running timer is stopped first, so one wait is active at a time and each navigation gets the
// full period. The timer does not repeat; the next one is started through navigateWithRequest.
void ZKNLoginWindowController::startWebViewReadyTimer() {
    stopWebViewReadyTimer();
    // The controller holds the timer, so the timer's block holds the controller weakly to avoid a
    // cycle.
    std::weak_ptr<ZKNLoginWindowController> weak = self();
    webViewReadyTimer_ = base::Timer::scheduled(kWebViewReadyTimeout, false, [weak](base::Timer&) {
        if (auto me = weak.lock()) me->webViewReadyTimedOut();
    });
}

void ZKNLoginWindowController::stopWebViewReadyTimer() {
    if (!webViewReadyTimer_) return;
    webViewReadyTimer_->invalidate();
    webViewReadyTimer_.reset();
}

bool ZKNLoginWindowController::isWebViewReadyTimerRunning() const {
    return webViewReadyTimer_ && webViewReadyTimer_->isValid();
}

void ZKNLoginWindowController::webViewReadyTimedOut() {
    ZK_DCHECK_MAIN_THREAD();
    // The timer has fired and does not repeat, so it is only dropped. The count goes up before the
    // message is made, so that the message includes the attempt that has just failed.
    webViewReadyTimer_.reset();
    ++webViewReadyRetryCount_;
    const std::string domain = base::Bundle::main()->bundleIdentifier().value_or("");
    const auto description = base::format("Web view was not ready within %f seconds (%ld attempts)", kWebViewReadyTimeout,
                                          static_cast<long>(webViewReadyRetryCount_));
    const auto className = std::string(kClassName);
    const std::string selector = "webViewReadyTimedOut:";
    const auto error = makeError(domain, -1001, description);
    track("Login", "TimeOutError", ZKWCommon::trackingSegmentsForError(error, mainFrameURLString(), className, selector));
    // With a limit of 2, the first and second timeouts load the page again and the third, 3 > 2,
    // gives up. The count then returns to zero so that a later navigation starts afresh.
    if (webViewReadyRetryCount_ > kWebViewReadyMaxRetries) {
        track("Login", "RetryLimitExceeded",
              ZKWCommon::trackingSegmentsForError(error, mainFrameURLString(), className, selector));
        stopWebViewReadyTimer();
        webViewReadyRetryCount_ = 0;
        handleUnknownError();
        return;
    }
    // The stored request goes through the whole start again, with a new reachability test, a new
    // probe and a new timer.
    if (navigationRequest_) navigateWithRequest(*navigationRequest_, redirectURLCallback_);
}

base::Error ZKNLoginWindowController::makeError(std::string domain, std::int64_t code, const std::string& description) const {
    return base::Error(std::move(domain), code,
                       base::Dictionary{{std::string(base::kLocalizedDescriptionKey), base::Value(description)}});
}

// The result is a detail for tracked errors and may be none, when there is no web view or it has
// no URL.
std::optional<std::string> ZKNLoginWindowController::mainFrameURLString() const {
    auto url = webView_ ? webView_->mainFrameURL() : std::nullopt;
    return url ? std::optional<std::string>(url->absoluteString()) : std::nullopt;
}

// ---- Redirect capture and navigation policy ------------------------------------------------------------

bool ZKNLoginWindowController::isOAuthRedirectURL(const net::URL& url) {
    const auto section = ZKWConfigurationManager::sharedInstance()->configurationForKey(kClassName);
    const auto prefix = configuredText(section, kRedirectURLKey);
    // Only the URL is lower-cased, so the configured prefix has to be in lower case to match. With
    // the prefix "abc:/x", the URL "ABC:/X?c=1" becomes "abc:/x?c=1" and matches.
    return nonEmpty(prefix) && base::asciiLowercased(url.absoluteString()).starts_with(*prefix);
}

bool ZKNLoginWindowController::isSignInHostURL(const net::URL& url) {
    const auto format = URLDataFetchManager::sharedInstance()->getSignInBaseUrl();
    if (!format) return false;
    // The sign-in request is made from the same format and offering.
    const auto signIn = net::URL::parse(base::format(*format, ZKW_MAC_OFFERING_ID));
    const auto host = url.host();
    const auto signInHost = signIn ? signIn->host() : std::nullopt;
    // Both URLs must be https with a host, the hosts must agree without regard to case, and the
    // effective ports must be the same. Path and query play no part, so any page on that host and
    // port qualifies.
    return signIn && signIn->hasScheme("https") && url.hasScheme("https") && host && signInHost && !signInHost->empty() &&
           base::equalsCaseInsensitive(*host, *signInHost) && url.effectivePort() == signIn->effectivePort();
}

// The committed document counts, not one that is still on its way: during a navigation, scripts
// would still reach the old page.
bool ZKNLoginWindowController::showsSignInPage() const {
    if (!webView_ || !webView_->mainFrame()) return false;
    const auto url = committedURL(*webView_->mainFrame());
    return url && isSignInHostURL(*url);
}

std::optional<net::URLRequest> ZKNLoginWindowController::willSendRequest(web::WebView&, const base::Value&,
                                                                         net::URLRequest request,
                                                                         const std::shared_ptr<net::URLResponse>&,
                                                                         web::DataSource&) {
    // Requests that do not match the configured redirect go out unchanged, as does one without a
    // URL.
    if (!request.url() || !isOAuthRedirectURL(*request.url())) return request;
    auto keep = self();  // the callback may close the window
    if (redirectURLCallback_) {
        // The callback is copied before the call, since it may start a new navigation, which would
        // replace redirectURLCallback_ while it is still running.
        auto callback = redirectURLCallback_;
        callback(request);
    }
    showSignInSuccessful();
    // Returning no request stops the load of the redirect address; the callback has already
    // received the request.
    return std::nullopt;
}

void ZKNLoginWindowController::decidePolicyForNavigationAction(web::WebView&, const base::Dictionary&,
                                                               const net::URLRequest& request, web::Frame&, web::Frame*,
                                                               const std::shared_ptr<web::PolicyDecisionListener>& listener) {
    // Each path through this method answers the listener once, with use or ignore, and then
    // returns. A new branch must do the same, or the navigation stays undecided.
    if (!request.url()) {
        listener->use();
        return;
    }
    const auto& url = *request.url();
    // This test comes before openIfExternal, so a sign-up page that would also count as external
    // still takes the sign-up route.
    if (urlChecker_->isSignupPageURL(url)) {
        listener->ignore();
        if (ZKWCommon::isAppStoreDistributionChannel()) {
            doAppStoreSignupWithURL(url);
            return;
        }
        doZKWWebSignup();
        // doZKWWebSignup sets both flags and signupURL_, so it has to run before this test. Only a
        // non-US locale without embedded sign-up goes to the browser; the other cases use the
        // sign-up window.
        if (isNonUSLocale_ && !hasEmbeddedSignup_) {
            if (signupURL_) {
                if (auto opened = sys::Workspace::shared().openURL(signupURL_->absoluteString()); !opened)
                    ZKP_LOG_WARNING(opened.error().description());
            } else {
                ZKP_LOG_WARNING(base::format("There is no URL to open externally: %@", net::URL::redacted("?" + url.query().value_or("")).substr(1)));
            }
        }
        return;
    }
    if (urlChecker_->openIfExternal(url)) {
        listener->ignore();
        return;
    }
    listener->use();
}

void ZKNLoginWindowController::didFailLoadWithError(web::WebView& webView, const base::Error& error, web::Frame& frame) {
    // This method and the provisional variant below only log. What the user sees of a failed load
    // comes from the probe and the ready timer.
    ZKP_LOG_WARNING(base::format("ERROR! WebFrameLoadDelegate: didFailLoadWithError: %@  forFrame: %@ isMainFrame: %@ ",
                                 error.description(), frame.name(), webView.mainFrame().get() == &frame ? "YES" : "NO"));
}

void ZKNLoginWindowController::didFailProvisionalLoadWithError(web::WebView& webView, const base::Error& error,
                                                               web::Frame& frame) {
    ZKP_LOG_WARNING(base::format(
        "ERROR! WebFrameLoadDelegate: didFailProvisionalLoadWithError: %@  forFrame: %@ isMainFrame: %@ ",
        error.description(), frame.name(), webView.mainFrame().get() == &frame ? "YES" : "NO"));
}

void ZKNLoginWindowController::didClearWindowObject(web::WebView& webView, const std::shared_ptr<web::ScriptObject>& windowObject,
                                                    web::Frame& frame) {
    // Comparing the frame's address with the main frame keeps subframes out, whatever their URL
    // is.
    if (webView.mainFrame().get() != &frame) return;
    // The bridge goes only to a document of the sign-in hosts, wherever the navigation came from.
    const auto url = committedURL(frame);
    if (!url || !isSignInHostURL(*url)) return;
    webScriptingDelegate_->didClearWindowObject(windowObject);
}

std::vector<std::shared_ptr<ui::MenuItem>> ZKNLoginWindowController::contextMenuItemsForElement(
    web::WebView&, const base::Dictionary&, std::vector<std::shared_ptr<ui::MenuItem>>) {
    return {};  // the sign-in page has no context menu
}

// ---- Page fields ---------------------------------------------------------------------------------------

bool ZKNLoginWindowController::isPlainElementIdentifier(std::string_view identifier) {
    // The identifier is put into a quoted selector in a script, where a quote, a bracket or a
    // space would change the meaning. "user_id-2" is accepted; "user.id" and an empty text are
    // refused, and so are bytes of non-ASCII letters.
    if (identifier.empty()) return false;
    for (unsigned char c : identifier) {
        if (!base::isAsciiAlnum(static_cast<char>(c)) && c != '_' && c != '-') return false;
    }
    return true;
}

std::optional<std::string> ZKNLoginWindowController::elementScript(std::string_view format,
                                                                   const std::optional<std::string>& identifier,
                                                                   const std::string& argument) const {
    if (!nonEmpty(identifier)) return std::nullopt;
    if (!isPlainElementIdentifier(*identifier)) {
        ZKP_LOG_WARNING(base::format("Refused the sign-in page element identifier %@: not a plain identifier",
                                     ZKNJavaScriptBridge::scriptStringLiteral(*identifier)));
        return std::nullopt;
    }
    // An empty argument means that the format has one placeholder. Otherwise the argument fills
    // the second one as it stands, without added quotes, so callers pass a finished script
    // literal. Identifier "stay" and argument "true" turn the checkbox format into
    // $('#stay').prop('checked', true);
    return argument.empty() ? base::format(format, *identifier) : base::format(format, *identifier, argument);
}

// Without a web view the answer is an empty string, just as for an empty field, so readers of a
// value cannot tell the two apart.
std::string ZKNLoginWindowController::evaluate(const std::string& script) {
    return webView_ ? webView_->evaluate(script) : std::string();
}

// True means that the script was run, not that the page had such a field, since the answer is
// ignored.
bool ZKNLoginWindowController::fillElement(const std::optional<std::string>& identifier, const std::string& value) {
    // User ids and passwords may hold quotes or backslashes, which would end or alter the string
    // in the script; scriptStringLiteral turns the value into a literal first.
    auto script = elementScript("$('#%@').val(%@);", identifier, ZKNJavaScriptBridge::scriptStringLiteral(value));
    if (!script || !showsSignInPage()) return false;
    (void)evaluate(*script);  // the page answers nothing
    return true;
}

bool ZKNLoginWindowController::autoFillSignInScreen() {
    ZK_DCHECK_MAIN_THREAD();
    auto& defaults = base::UserDefaults::standard();
    const bool suppressFill = defaults.boolForKey(kDebugLoginMFASupressAutoFill);
    const bool suppressClick = defaults.boolForKey(kDebugLoginMFASupressAutoClick);
    bool clicked = false;
    if (webViewReady_ && !suppressFill) {
        // Each value is tested before it is dereferenced. The two fields are tried independently,
        // so the password is filled even when the user id was not; the click below needs both.
        const bool userIdFilled = nonEmpty(username_) && fillElement(userIdElement_, *username_);
        const bool passwordFilled = nonEmpty(password_) && fillElement(passwordElement_, *password_);
        auto click = elementScript("$('#%@').trigger('click');", signInButtonElement_);
        // A refused field stays empty: the form is not sent without it.
        if (userIdFilled && passwordFilled && !suppressClick && click) {
            std::weak_ptr<ZKNLoginWindowController> weak = self();
            (void)base::Timer::performAfterDelay(weak, kAutoClickDelay, [weak, script = *click] {
                auto me = weak.lock();
                if (me && me->showsSignInPage()) (void)me->evaluate(script);  // the page may have gone meanwhile
            });
            // The click is only scheduled at this point and is skipped if another page is shown by
            // then. signupDidComplete uses the result to leave the focus alone.
            clicked = true;
        }
    }
    // The credentials are dropped whether they were used or not, even when the page was not ready
    // or filling was suppressed. A call made too early therefore loses them.
    username_.reset();
    password_.reset();
    return clicked;
}

void ZKNLoginWindowController::focusOnFirstEmptyField() {
    ZK_DCHECK_MAIN_THREAD();
    // The page is asked for its user id first, so that a name already typed is not overwritten by
    // the remembered one. With a user id present or restored the focus goes to the password field,
    // otherwise to the user id field.
    const auto read = elementScript("$('#%@').val();", userIdElement_);
    const std::string value = read ? evaluate(*read) : std::string();
    const bool userIdFilled = !value.empty() || restoreUserIdField();
    if (auto focus = elementScript("$('#%@').focus();", userIdFilled ? passwordElement_ : userIdElement_)) (void)evaluate(*focus);
}

void ZKNLoginWindowController::saveSignInElements() {
    ZK_DCHECK_MAIN_THREAD();
    // Before the page is ready its user id could read as empty, and the code below would then
    // remove the remembered one.
    if (!webViewReady_) return;
    auto& defaults = base::UserDefaults::standard();
    const auto server = serverURL();
    if (auto read = elementScript("$('#%@').val();", userIdElement_); read && !server.empty()) {
        const auto value = evaluate(*read);
        auto ids = defaults.dictionaryForKey(kLoginWindowUserIdsKey).value_or(base::Dictionary());
        // An emptied field forgets the id for this server only, and entries of other servers stay.
        // When the last entry goes, the whole key is removed instead of storing an empty
        // dictionary.
        if (value.empty()) ids.remove(server);
        else ids.set(server, base::Value(value));
        if (ids.empty()) defaults.removeObject(kLoginWindowUserIdsKey);
        else defaults.setObject(base::Value(std::move(ids)), kLoginWindowUserIdsKey);
    }
    if (auto read = elementScript("$('#%@').prop('checked');", staySignedInElement_)) {
        // The answer arrives as text. Anything but "true", an empty answer included, is stored as
        // false.
        defaults.setBool(evaluate(*read) == "true", kStaySignedInKey);
    }
}

bool ZKNLoginWindowController::restoreUserIdField() {
    if (!webViewReady_ || !nonEmpty(userIdElement_)) return false;
    const auto ids = base::UserDefaults::standard().dictionaryForKey(kLoginWindowUserIdsKey);
    const auto* remembered = ids ? ids->get(serverURL()).asString() : nullptr;
    // The false result matters to focusOnFirstEmptyField, which then puts the focus on the user id
    // field.
    if (!remembered || remembered->empty()) return false;
    return fillElement(userIdElement_, *remembered);
}

bool ZKNLoginWindowController::restoreStaySignedInCheckbox() {
    if (!webViewReady_ || !nonEmpty(staySignedInElement_)) return false;
    // The raw object is read so that a choice never stored can be told from a stored false;
    // without a number the page keeps its own default.
    const auto stored = base::UserDefaults::standard().objectForKey(kStaySignedInKey);
    if (!stored.isNumber()) return false;
    auto script = elementScript("$('#%@').prop('checked', %@);", staySignedInElement_, stored.boolValue() ? "true" : "false");
    if (!script) return false;
    (void)evaluate(*script);
    return true;
}

void ZKNLoginWindowController::debugLoginMFARestoreDefaultSettings() {
    auto& defaults = base::UserDefaults::standard();
    // The debug switches are removed together, so a new one has to be added to this list to be
    // reset.
    for (auto key : {kDebugLoginMFASupressAutoFill, kDebugLoginMFASupressAutoClick, kDebugLoginMFASimulateLoadTimeout,
                     kDebugLoginMFASimulateLoadError}) {
        defaults.removeObject(key);
    }
}

// ---- Sign-up hand-over ---------------------------------------------------------------------------------

void ZKNLoginWindowController::doAppStoreSignupWithURL(const net::URL& url) {
    if (!ZKPAppContext::isInternetReachable_synchronous()) {
        showInternetRequiredAlert("LOCALIZED_TASK.SIGN_UP", "sign up");
        return;
    }
    // The factory is a function in the services object and may be unset. Then no controller is
    // made, openSignup returns at once and the sign-in window stays. The callback is handed over
    // before the window is shown.
    const auto make = ZKNLoginWindowControllerServices::shared()->makeAppStoreSignupWindowController;
    signupWindowController_ = make ? make(url) : nullptr;
    if (signupWindowController_) signupWindowController_->setRedirectURLCallback(redirectURLCallback_);
    track("CreateCompany", "ClickedSignUp", std::nullopt);
    openSignup();
}

void ZKNLoginWindowController::doZKWWebSignup() {
    if (!ZKPAppContext::isInternetReachable_synchronous()) {
        showInternetRequiredAlert("LOCALIZED_TASK.SIGN_UP", "sign up");
        return;
    }
    const auto services = ZKNLoginWindowControllerServices::shared();
    const auto properties = services->getSignupProperties ? services->getSignupProperties() : base::Dictionary();
    hasEmbeddedSignup_ = properties.get("hasEmbeddedSignup").boolValue();
    isNonUSLocale_ = properties.get("IS_NON_US_LOCALE").boolValue();
    // The key of the sign-up URL depends on hasEmbeddedSignup_, so the flag has to be set before
    // this lookup.
    const auto* text = properties.get(ZKWCommon::getWebSignUpUrlKey(hasEmbeddedSignup_)).asString();
    signupURL_ = text ? net::URL::parse(*text) : std::nullopt;
    // Without a factory or a valid URL the controller becomes null and openSignup does nothing. In
    // the other branch decidePolicyForNavigationAction opens signupURL_ after this method returns.
    if (!isNonUSLocale_ || hasEmbeddedSignup_) {
        signupWindowController_ = services->makeWebSignupWindowController && signupURL_
                                      ? services->makeWebSignupWindowController(*signupURL_)
                                      : nullptr;
        openSignup();
    } else {
        track("CreateCompany", "ClickedSignUp", std::nullopt);  // the browser opens it
    }
}

void ZKNLoginWindowController::openSignup() {
    if (!signupWindowController_) return;
    auto signupWindow = signupWindowController_->window();
    auto loginWindow = window();
    // Nothing has been moved or hidden yet, so returning here leaves the sign-in window usable.
    if (!signupWindow || !loginWindow) return;
    signupWindow->setFrameOrigin(centredOrigin(loginWindow->frame(), signupWindow->frame()));
    signupWindow->makeKeyAndOrderFront();
    // The window is hidden, not closed: closing it would run windowWillClose, which may quit the
    // application.
    loginWindow->orderOut();
    observeSignupWindow();
}

void ZKNLoginWindowController::observeSignupWindow() {
    auto signupWindow = signupWindowController_ ? signupWindowController_->window() : nullptr;
    if (!signupWindow) return;
    std::weak_ptr<ZKNLoginWindowController> weak = self();
    auto& center = base::NotificationCenter::defaultCenter();
    // This observer is tied to the one window, while the completion observer below accepts any
    // sender, because there the sender is the object that carries the credentials.
    signupWillCloseObservation_ = center.addObserver(ui::kWindowWillCloseNotification, signupWindow, [weak](const base::Notification&) {
        if (auto me = weak.lock()) me->signupWillClose();
    });
    signupDidCompleteObservation_ = center.addObserver(kSignUpDidCompleteNotification, nullptr, [weak](const base::Notification& note) {
        auto me = weak.lock();
        if (!me) return;
        // A sender of another type gives null, and the sign-up then completes without new
        // credentials. completion lives until the call is over, so the pointer to its dictionary
        // stays valid.
        auto completion = std::dynamic_pointer_cast<ZKNSignupCompletion>(note.senderObject());
        me->signupDidComplete(completion ? &completion->credentials() : nullptr);
    });
}

void ZKNLoginWindowController::signupWillClose() {
    ZK_DCHECK_MAIN_THREAD();
    signupWillCloseObservation_ = {};
    auto loginWindow = window();
    auto signupWindow = signupWindowController_ ? signupWindowController_->window() : nullptr;
    // The position is taken while the closing window still exists. For now the sign-in window goes
    // below the key window.
    if (loginWindow && signupWindow) {
        loginWindow->setFrameOrigin(centredOrigin(signupWindow->frame(), loginWindow->frame()));
        loginWindow->orderWindow(ui::WindowOrderingMode::Below, ui::Application::shared().keyWindow());
    }
    // From here on showWindow shows the sign-in window again instead of the sign-up window.
    signupWindowController_.reset();
    std::weak_ptr<ZKNLoginWindowController> weak = self();
    // Becoming the key window is put off to a later turn of the main queue, because the sign-up
    // window is still in the middle of closing when this notification arrives.
    base::DispatchQueue::main()->async([weak] {
        auto me = weak.lock();
        if (!me) return;
        if (auto window = me->window()) window->makeKeyAndOrderFront();
        me->focusOnFirstEmptyField();
    });
}

void ZKNLoginWindowController::signupDidComplete(const base::Dictionary* credentials) {
    ZK_DCHECK_MAIN_THREAD();
    signupDidCompleteObservation_ = {};
    // With a dictionary at hand all four values are replaced, and a missing one becomes none, so a
    // new user id is not paired with an older password. Without one the earlier values stay.
    if (const auto* fields = credentials) {
        auto field = [fields](std::string_view key) -> std::optional<std::string> {
            const auto* text = fields->get(key).asString();
            return text ? std::optional<std::string>(*text) : std::nullopt;
        };
        username_ = field("UserID");
        password_ = field("Password");
        companyName_ = field("CompanyName");
        companyId_ = field("CompanyId");
    }
    auto keep = self();
    // Closing can lead to signupWillClose, which resets signupWindowController_; the local copy
    // keeps that controller alive until close returns.
    if (auto signup = signupWindowController_) signup->close();
    if (!autoFillSignInScreen()) focusOnFirstEmptyField();
}

// ---- Closing -------------------------------------------------------------------------------------------

void ZKNLoginWindowController::windowWillClose() {
    ZK_DCHECK_MAIN_THREAD();
    auto keep = self();
    // Values are saved only while the sign-in panel is on show, so that closing the window from
    // another panel does not replace what was stored.
    if (webView_ && !webView_->isHiddenOrHasHiddenAncestor() && shownPanel() == signInBackground_) saveSignInElements();
    if (shouldQuitOnClose_) {
        if (const auto quit = ZKNSingleSignOnManagerServices::shared()->tarskQuitAction) quit();
    }
}

void ZKNLoginWindowController::terminateWebOperations() {
    // The block below captures this copy and not the controller, so it can also run on behalf of
    // the destructor.
    auto webView = webView_;
    if (!webView) return;
    auto terminate = [webView] {
        // The delegates are cleared before stopLoading, so that a load broken off here does not
        // call back into the controller.
        webView->setPolicyDelegate({});
        webView->setFrameLoadDelegate({});
        webView->setUIDelegate({});
        webView->setResourceLoadDelegate({});
        webView->stopLoading();
        webView->close();
    };
    if (base::Thread::isMainThread()) terminate();
    else base::RunLoop::performOnMainThread(terminate, true);
}
