/*
 * Runs one popup web window from building its views to tearing them down. make() wires the
 * delegates, loadWindow() creates the web view, and windowDidLoad() attaches the bridge server and
 * delegates before loadRequest() starts a page. After that the web view calls back here for a
 * verdict on navigations, new windows and responses, and those verdicts also decide when the
 * window comes to the front. Closing the window leads through windowWillClose() to terminate(),
 * which sets terminated_ and drops the web view. From then on load requests are dropped and
 * navigations ignored. With a modal session set, the popup's hold on itself lasts until
 * setModalSession() is called with none.
 */
#include "zkw/ZKWPopupWindowController.h"

#include "base/Ascii.h"
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "reusable/ColorView.h"
#include "ui/Alert.h"
#include "ui/Event.h"
#include "ui/ProgressIndicator.h"
#include "ui/Window.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"
#include "utilities/String+Helpers.h"
#include "utilities/URL+Helpers.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"
#include "web/DataSource.h"
#include "web/Frame.h"
#include "web/WebView.h"
#include "web/server/ZKNWebServer.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWConfigurationManager.h"
#include "zkw/ZKWWebCachingManager.h"
#include "zkw/ZKWWebDownloadDelegate.h"
#include "zkw/ZKWWebResourceLoadDelegate.h"
#include "zkw/ZKWWebScriptingDelegate.h"
#include "zkw/ZKWWebUIDelegate.h"
#include "zkw/ZKWWebViewController.h"

namespace {

constexpr ui::Rect kWindowFrame = {0, 0, 800, 600};
constexpr double kSpinnerSize = 32;
constexpr std::string_view kBridgeScheme = "TavrikNative";

// Returned by value and fetched anew on each call, so a caller that keeps references into the
// section must first keep the dictionary itself.
base::Dictionary section() {
    return ZKWConfigurationManager::sharedInstance()->configurationForKey(ZKWPopupWindowController::kClassName);
}

// Case-sensitive, so callers lower-case the text first. An empty part is found in every text.
bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

// Wiring is done here and not in the constructor because the delegates take a shared pointer to
// the popup, which does not exist until make_shared has returned. A popup constructed directly has
// no delegates, which is why other methods test them for null.
std::shared_ptr<ZKWPopupWindowController> ZKWPopupWindowController::make() {
    auto popup = std::make_shared<ZKWPopupWindowController>();
    popup->webUIDelegate_ = std::make_shared<ZKWWebUIDelegate>();
    popup->webUIDelegate_->setWebViewController(popup);
    popup->webDownloadDelegate_ = std::make_shared<ZKWWebDownloadDelegate>(popup);
    popup->webResourceLoadDelegate_ = std::make_shared<ZKWWebResourceLoadDelegate>(popup);
    popup->webScriptingDelegate_ = std::make_shared<ZKWWebScriptingDelegate>();
    return popup;
}

ZKWPopupWindowController::ZKWPopupWindowController() = default;

// terminate() closes and resets the web view, so this closes only one that was never terminated.
ZKWPopupWindowController::~ZKWPopupWindowController() {
    if (webView_) webView_->close();
}

// Needs a shared pointer already owning the popup; shared_from_this() throws otherwise, so it must
// not be called from the constructor or destructor.
std::shared_ptr<ZKWPopupWindowController> ZKWPopupWindowController::self() {
    ZK_DCHECK_MAIN_THREAD();
    return std::static_pointer_cast<ZKWPopupWindowController>(shared_from_this());
}

// ---- Window

void ZKWPopupWindowController::loadWindow() {
    ZK_DCHECK_MAIN_THREAD();
    auto window = ui::Window::make("", kWindowFrame);
    auto background = ColorView::make({0, 0, kWindowFrame.width, kWindowFrame.height});
    background->setBackgroundColor(ui::Color::white());
    window->setContentView(background);
    webView_ = web::WebView::make({0, 0, kWindowFrame.width, kWindowFrame.height}, "", std::string(kInterfaceName));
    background->addSubview(webView_);
    // Centred in the window: x = (800 - 32) / 2 = 384 and y = (600 - 32) / 2 = 284. It is added to
    // the background after the web view, so it lies above the page.
    activityIndicator_ = ui::ProgressIndicator::make(
        {(kWindowFrame.width - kSpinnerSize) / 2, (kWindowFrame.height - kSpinnerSize) / 2, kSpinnerSize, kSpinnerSize},
        ui::ProgressIndicatorStyle::Spinning);
    activityIndicator_->setDisplayedWhenStopped(false);
    background->addSubview(activityIndicator_);
    setWindow(window);
}

void ZKWPopupWindowController::windowDidLoad() {
    ZK_DCHECK_MAIN_THREAD();
    auto me = self();
    webView_->setCustomUserAgent(ZKWCommon::getUserAgent(*webView_));
    // The server is made before the policy delegate is set, because navigation decisions hand
    // bridge URLs to server_.
    initServer();
    webView_->setPolicyDelegate(std::static_pointer_cast<web::PolicyDelegate>(me));
    webView_->setFrameLoadDelegate(std::static_pointer_cast<web::FrameLoadDelegate>(me));
    webView_->setUIDelegate(webUIDelegate_);
    webView_->setResourceLoadDelegate(webResourceLoadDelegate_);
    webView_->setDownloadDelegate(webDownloadDelegate_);
    webView_->setShouldCloseWithWindow(true);
    auto window = ZKWAccessoryWindowController::window();
    window->setDelegate(std::static_pointer_cast<ui::WindowDelegate>(me));
    window->setNextResponder(me);  // keys the page leaves come here
    // Held weakly: a strong pointer in the callback would keep the popup alive for as long as the
    // observer is registered, and the popup itself owns that registration's token.
    std::weak_ptr<ZKWPopupWindowController> weak = me;
    cachedDataObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        CachedDataChangedNotification, nullptr, [weak](const base::Notification& notification) {
            if (auto popup = weak.lock()) popup->cachedDataChanged(notification);
        });
    activityIndicator_->setHidden(false);
    activityIndicator_->startAnimation();
}

void ZKWPopupWindowController::initServer() { server_ = ZKWWebViewController::makeServer(webView_); }

void ZKWPopupWindowController::loadRequest(const net::URLRequest& request) {
    // webView_ is null until loadWindow() has run, so window() is asked for first and its result
    // discarded. After terminate() the request is dropped silently.
    ZK_DCHECK_MAIN_THREAD();
    (void)window();
    if (webView_ && !terminated_) webView_->mainFrame()->loadRequest(request);
}

void ZKWPopupWindowController::printForFormAction() {
    ZK_DCHECK_MAIN_THREAD();
    if (webView_ && webUIDelegate_) webUIDelegate_->printFrameView(*webView_, *webView_->mainFrame());
}

void ZKWPopupWindowController::showWindow() { bringToFront(); }

void ZKWPopupWindowController::bringToFront() {
    ZK_DCHECK_MAIN_THREAD();
    if (auto shown = window()) shown->makeKeyAndOrderFront();
}

// modalSelf_ is a deliberate reference cycle. It is broken by turning modal off, by terminate()
// when no session is set, or by setModalSession() with none after termination. A popup already
// terminated takes no new hold.
void ZKWPopupWindowController::setModalPopup(bool modal) {
    ZK_DCHECK_MAIN_THREAD();
    modalPopup_ = modal;
    if (modal && !terminated_) modalSelf_ = self();
    else if (!modal) modalSelf_.reset();
}

// If the window closes while a session is set, terminate() leaves modalSelf_ in place, and passing
// none here releases it. That may destroy the popup, so the release has to stay the last statement
// and the caller must not use the popup afterwards without a reference of its own.
void ZKWPopupWindowController::setModalSession(std::optional<std::uint64_t> session) {
    ZK_DCHECK_MAIN_THREAD();
    modalSession_ = session;
    // The loop has ended: a closed modal popup may go now.
    if (!session && terminated_) modalSelf_.reset();
}

// ---- Decisions

std::shared_ptr<ZKWWebViewController> ZKWPopupWindowController::mainViewController() {
    auto company = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
    auto window = company ? company->frontZKWWindowController() : nullptr;
    return window ? std::dynamic_pointer_cast<ZKWWebViewController>(window->zkwWebViewController()) : nullptr;
}

std::optional<net::URL> ZKWPopupWindowController::mainPageURL() const {
    ZK_DCHECK_MAIN_THREAD();
    auto main = mainViewController();
    return main ? main->pageURL() : std::nullopt;
}

bool ZKWPopupWindowController::shouldWindowBeVisibleForURL(const net::URL& url) const {
    ZK_DCHECK_MAIN_THREAD();
    // Keeps the section alive for the whole loop, since the patterns are read through references
    // into it.
    const base::Dictionary values = section();
    const base::Value& patterns = values.get(std::string(kHiddenPopupPatternsKey));
    const base::Array* list = patterns.asArray();
    if (!list) return true;
    const std::string text = base::asciiLowercased(url.absoluteString());
    for (const auto& pattern : *list) {
        // An empty pattern would be found in every address and hide every popup, so it is skipped,
        // as are entries that are not strings.
        if (!pattern.isString() || pattern.stringValue().empty()) continue;
        // Both sides are lower-cased, so the pattern "/Silent" hides an address containing
        // "/silent/start".
        if (contains(text, base::asciiLowercased(pattern.stringValue()))) return false;
    }
    return true;
}

void ZKWPopupWindowController::setSquareScroll(const net::URL& url) {
    ZK_DCHECK_MAIN_THREAD();
    // Set before the checks, so decidePolicyForNavigationAction() does not come back here for
    // later addresses.
    needsSetScroll_ = true;
    // A substring test on the lower-cased path: "/App/Integration/Auth/start" matches, while the
    // same text in the query does not count.
    if (!webView_ || !contains(base::asciiLowercased(url.path()), kIntegrationAuthPath)) return;
    auto& main = *webView_->mainFrame();
    if (!main.allowsScrolling()) main.setAllowsScrolling(true);
}

// The whole label has to be equal apart from case: "AdServing" matches, "myadserving" does not. An
// address without a second-level domain is not advertising.
bool ZKWPopupWindowController::isAdvertisingURL(const net::URL& url) {
    auto domain = secondLevelDomain(url);
    return domain && base::asciiLowercased(*domain) == kAdvertisingDomainLabel;
}

// Every path gives the listener exactly one verdict, and the first matching case wins. The special
// schemes must therefore be dealt with before the general case at the end, which would load them
// as pages.
void ZKWPopupWindowController::decidePolicyForNavigationAction(web::WebView&, const base::Dictionary&, const net::URLRequest& request,
                                                               web::Frame&, web::Frame* initiator,
                                                               const std::shared_ptr<web::PolicyDecisionListener>& listener) {
    ZK_DCHECK_MAIN_THREAD();
    const auto& url = request.url();
    if (!url || terminated_) {
        listener->ignore();
        return;
    }
    // A download brings no page to show, so the window is taken off the screen.
    if (ZKWWebViewController::isAttachmentDownloadURL(*url)) {
        if (auto shown = window()) shown->orderOut();
        listener->download();
        return;
    }
    if (url->hasScheme("itmss")) {
        ZKWWebViewController::openInWorkspace(*url);  // store links are refused there, with a log line
        listener->ignore();
        return;
    }
    if (url->hasScheme(kBridgeScheme)) {
        // The navigation is refused first, whether or not the bridge accepts the calling frame; a
        // bridge URL is a call and never a page to load.
        listener->ignore();
        if (ZKWWebViewController::acceptsBridgeCallFrom(initiator) && server_) server_->handleURL(*url);
        return;
    }
    if (url->hasScheme("mailto")) {
        listener->ignore();
        ZKWWebViewController::openInWorkspace(*url);
        return;
    }
    // Addresses without a host, such as about:blank, skip the advertising and scrolling checks but
    // are still loaded.
    if (url->host()) {
        if (isAdvertisingURL(*url)) {
            listener->ignore();
            return;
        }
        // A modal popup qualifies without comparing addresses; otherwise the address must count as
        // in-application against the main page's URL.
        if (!needsSetScroll_ && (modalPopup_ || ZKWWebViewController::isOpenInAppURL(*url, mainPageURL()))) setSquareScroll(*url);
    }
    // A match with a hidden pattern only withholds the window and the load goes on;
    // decidePolicyForMIMEType() brings it to the front later.
    if (shouldWindowBeVisibleForURL(*url)) bringToFront();
    listener->use();
}

void ZKWPopupWindowController::decidePolicyForNewWindowAction(web::WebView&, const base::Dictionary&, const net::URLRequest& request,
                                                              const std::string&,
                                                              const std::shared_ptr<web::PolicyDecisionListener>& listener) {
    ZK_DCHECK_MAIN_THREAD();
    const auto& url = request.url();
    if (!url) {
        listener->ignore();
        return;
    }
    // A local file is no page of the application, whatever host it names (none passes as in-application).
    if (url->isFileURL()) {
        ZKP_LOG_WARNING(base::format("Refused a window for %@: a page does not open local files", url->absoluteString()));
        listener->ignore();
        return;
    }
    // Links outside the application are handed to the workspace, and this popup keeps its current
    // page.
    if (!ZKWWebViewController::isOpenInAppURL(*url, mainPageURL())) {
        listener->ignore();
        ZKWWebViewController::openInWorkspace(*url);
        return;
    }
    if (ZKWWebViewController::isPrintPageURL(*url, section())) {
        listener->ignore();  // printing pages are the page's own business
        return;
    }
    // What remains is an in-application address that is no printing page; it is fetched as a
    // download and opens no second window.
    listener->download();
}

void ZKWPopupWindowController::decidePolicyForMIMEType(web::WebView&, const std::string&, const net::URLRequest& request, web::Frame&,
                                                       const std::shared_ptr<web::PolicyDecisionListener>& listener) {
    ZK_DCHECK_MAIN_THREAD();
    // Tested before bringToFront(), so an attachment does not bring up the window. The verdict
    // rests on the address alone; the MIME type is not consulted.
    if (request.url() && ZKWWebViewController::isAttachmentDownloadURL(*request.url())) {
        listener->download();
        return;
    }
    bringToFront();
    listener->use();
}

// ---- Parent of the web view delegates

void ZKWPopupWindowController::handleJavaScriptAlert(const std::string& message) {
    ZK_DCHECK_MAIN_THREAD();
    auto shown = window();
    // Without a window there is nothing to attach the sheet to, and the message is dropped.
    if (!shown) return;
    auto alert = ui::Alert::make();
    alert->setMessageText(message);
    (void)alert->addButton(localized("POPUPWINDOW.ALERT.OK", "OK"));
    alert->beginSheetModalForWindow(shown, [](std::int64_t) {});
}

std::optional<net::URLRequest> ZKWPopupWindowController::handleResource(const base::Value&, net::URLRequest request,
                                                                        const std::shared_ptr<net::URLResponse>&,
                                                                        web::DataSource& dataSource) {
    ZK_DCHECK_MAIN_THREAD();
    const auto& initial = dataSource.initialRequest().url();
    // None is returned when the request is for the data source's own initial address and that
    // address is advertising. Other requests go back unchanged.
    if (request.url() && initial && *request.url() == *initial && request.url()->host() && isAdvertisingURL(*initial))
        return std::nullopt;
    return request;
}

void ZKWPopupWindowController::handleDownload(web::Download&, const base::Error& error) {
    ZK_DCHECK_MAIN_THREAD();
    if (auto shown = window()) {
        auto alert = ui::Alert::make();
        alert->setMessageText(error.localizedDescription());
        if (auto reason = error.localizedFailureReason()) alert->setInformativeText(*reason);
        alert->beginSheetModalForWindow(shown, [](std::int64_t) {});
    }
    // Outside the window check, so a failed download is tracked even when no alert could be shown.
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared())
        tracker->trackEvent("ZKWWeb", "DownloadFailed",
                            ZKWCommon::trackingSegmentsForError(error, std::nullopt, className(), "handleDownload:didFailWithError:"));
}

// ---- Frame loads, window, keys, notifications

void ZKWPopupWindowController::didFinishLoadForFrame(web::WebView&, web::Frame&) {
    ZK_DCHECK_MAIN_THREAD();
    // The frame is not examined, so the first one to finish, a subframe included, hides the
    // spinner.
    if (!activityIndicator_) return;
    activityIndicator_->setHidden(true);
    activityIndicator_->stopAnimation();
}

void ZKWPopupWindowController::didClearWindowObject(web::WebView& webView, const std::shared_ptr<web::ScriptObject>& windowObject,
                                                    web::Frame& frame) {
    ZK_DCHECK_MAIN_THREAD();
    if (webScriptingDelegate_) webScriptingDelegate_->didClearWindowObject(webView, windowObject, frame);
}

bool ZKWPopupWindowController::windowShouldClose(ui::Window&) {
    ZK_DCHECK_MAIN_THREAD();
    // Replaces the page with a blank one while the web view is still open. Closing itself is never
    // refused.
    if (webView_ && !webView_->isClosed()) webView_->mainFrame()->loadRequest(net::URLRequest(*net::URL::parse("about:blank")));
    return true;
}

void ZKWPopupWindowController::windowWillClose(ui::Window&) {
    ZK_DCHECK_MAIN_THREAD();
    auto keep = self();  // the company's table or the modal hold may have the last reference
    // While a modal session is set, the popup only raises the flag that terminateLoop() reports
    // and does not leave the company here. Either way terminate() follows.
    if (modalSession_) terminateLoop_ = true;
    else leaveCompany();
    terminate();
}

void ZKWPopupWindowController::keyDown(const ui::Event& event) {
    ZK_DCHECK_MAIN_THREAD();
    if (event.keyCode == ui::kKeyCodeEscape && modalPopup_) {
        close();
        return;
    }
    ZKWAccessoryWindowController::keyDown(event);
}

void ZKWPopupWindowController::cachedDataChanged(const base::Notification&) {
    ZK_DCHECK_MAIN_THREAD();
    std::weak_ptr<ZKWPopupWindowController> weak = self();
    // The refresh runs later on the main queue, and the popup may be gone or terminated by then,
    // so both the popup and its web view are checked again. A page reported dirty is left as it
    // is.
    base::DispatchQueue::main()->async([weak] {
        auto popup = weak.lock();
        if (!popup || !popup->webView_) return;
        if (!ZKWCommon::isPageDirty(*popup->webView_)) (void)ZKWCommon::refreshViewData(*popup->webView_);
    });
}

// May be called twice: the second call finds webView_ null and only resets empty members.
// Releasing modalSelf_ at the end can drop the last reference, so a caller must hold its own, as
// windowWillClose() does.
void ZKWPopupWindowController::terminate() {
    ZK_DCHECK_MAIN_THREAD();
    // Set before the web view is taken apart, so a navigation or load request arriving during the
    // teardown is turned away.
    terminated_ = true;
    cachedDataObserver_ = base::ObserverToken();
    if (webView_) {
        // The policy, UI, resource and frame-load delegates are detached before close(), so
        // closing does not call back into a popup that is half torn down.
        webView_->setPolicyDelegate({});
        webView_->setUIDelegate({});
        webView_->setResourceLoadDelegate({});
        webUIDelegate_.reset();
        webDownloadDelegate_.reset();
        webView_->setFrameLoadDelegate({});
        webView_->close();
        webView_.reset();
    }
    webResourceLoadDelegate_.reset();
    server_.reset();
    // A modal popup whose loop still runs goes when the loop has ended.
    if (!modalSession_) modalSelf_.reset();
}

std::optional<std::string> ZKWPopupWindowController::webScriptNameForSelector(std::string_view selector) const {
    ZK_DCHECK_MAIN_THREAD();
    return webScriptingDelegate_ ? webScriptingDelegate_->webScriptNameForSelector(selector) : std::nullopt;
}

bool ZKWPopupWindowController::isSelectorExcludedFromWebScript(std::string_view selector) const {
    ZK_DCHECK_MAIN_THREAD();
    // Without a scripting delegate every selector counts as excluded, so page scripts get access
    // to none.
    return !webScriptingDelegate_ || webScriptingDelegate_->isSelectorExcludedFromWebScript(selector);
}
