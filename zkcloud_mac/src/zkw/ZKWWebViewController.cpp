#include "zkw/ZKWWebViewController.h"

#include <cmath>
#include <cstdint>

#include "app/ZKPAppContext.h"
#include "base/Ascii.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "base/Timer.h"
#include "base/UserDefaults.h"
#include "web/commands/ZKNWebCommandFactory.h"
#include "net/URLError.h"
#include "oauth/OAuthRealmInfo.h"
#include "reusable/ColorView.h"
#include "web/server/ZKNJavaScriptBridge.h"
#include "web/server/ZKNWebServer.h"
#include "web/server/ZKNWebServerConstants.h"
#include "ui/Window.h"
#include "uiNavigation/OpenZKWNavigationCommand.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"
#include "utilities/Dictionary+Helpers.h"
#include "utilities/URL+Helpers.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"
#include "web/BackForwardList.h"
#include "web/Frame.h"
#include "web/HistoryItem.h"
#include "web/WebView.h"
#include "zkw/ZKNDragDropWebViewInterface.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWConfigurationManager.h"
#include "zkw/ZKWStatusViewController.h"
#include "zkw/ZKWWebCacheInterface.h"
#include "zkw/ZKWWebCommandFactory.h"

namespace {

constexpr std::string_view kSection = "ZKWWebViewController";

// The text as the inside of a single-quoted script string.
std::string singleQuotedScriptText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\' || c == '\'' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7f) {
            out += base::format("\\x%02X", static_cast<unsigned>(c));
        } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The text after the last "/" (a trailing "/" ignored), as a path's last component.
std::string lastPathComponent(std::string_view text) {
    while (text.size() > 1 && text.back() == '/') text.remove_suffix(1);
    const auto slash = text.rfind('/');
    return std::string(slash == std::string_view::npos ? text : text.substr(slash + 1));
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

// ---- Creation

std::shared_ptr<ZKWWebViewController> ZKWWebViewController::make() {
    auto made = std::make_shared<ZKWWebViewController>();
    if (const auto maker = ZKWWebViewControllerServices::shared()->makeDelegates) made->delegates_ = maker(made);
    return made;
}

ZKWWebViewController::ZKWWebViewController() : ZKNViewController(std::string("ZKWWebView"), nullptr) {
    zkwUrls_ = ZKWConfigurationManager::sharedInstance()->configurationForKey(kSection);
    resetPageLoadControls();
}

ZKWWebViewController::~ZKWWebViewController() {
    terminateWebOperations();
    observations_.clear();
}


void ZKWWebViewController::loadView() {
    const ui::Rect frame{0, 0, 800, 600};
    auto root = ui::View::make(frame);
    containerView_ = ColorView::make(frame);
    root->addSubview(containerView_);
    const auto maker = ZKWWebViewControllerServices::shared()->makeWebView;
    webView_ = maker ? maker() : web::WebView::make();
    if (webView_) webView_->setFrame(containerView_->bounds());
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{containerView_, webView_}) {
        if (view) view->setAutoresizingMask(ui::kViewWidthSizable | ui::kViewHeightSizable);
    }
    setView(root);
}

void ZKWWebViewController::viewDidLoad() {
    auto self = shared_from_this();
    if (webView_) {
        containerView_->addSubview(webView_);
        webView_->setShouldCloseWithWindow(false);
        webView_->setPolicyDelegate(std::static_pointer_cast<web::PolicyDelegate>(self));
        webView_->setFrameLoadDelegate(std::static_pointer_cast<web::FrameLoadDelegate>(self));
        webView_->setEditingDelegate(std::static_pointer_cast<web::EditingDelegate>(self));
        webView_->setResourceLoadDelegate(delegates_.resourceLoad);
        webView_->setDownloadDelegate(delegates_.download);
        webView_->setUIDelegate(delegates_.ui);
        if (auto dragging = std::dynamic_pointer_cast<ZKNDragDropWebViewInterface>(webView_)) dragging->setIsDragging(false);
    }
    if (auto cache = ZKWWebCacheInterface::shared()) {
        cache->resetCachePath();
        cache->setAppIsLoading(true);
    }
    statusViewController_ = ZKWStatusViewController::make(self);
    setupView();
}

void ZKWWebViewController::setupView() {
    containerView_->setBackgroundColor(ui::Color::white());
    initServer();
    registerForNotifications();
    if (webView_) webView_->setCustomUserAgent(ZKWCommon::getUserAgent(*webView_));
    if (ZKWCommon::isAppTurnedAway()) {
        displayTurnAwayNow();
    } else if (!isOnline()) {
        statusViewController_->showStatusView(true, false, false, 1);
    } else if (isSessionHydrated()) {
        statusViewController_->showStatusView(false, false, false, 0);
    } else {
        statusViewController_->showStatusView(true, true, true, 8);
    }
}

void ZKWWebViewController::initServer() { server_ = makeServer(webView_); }

std::shared_ptr<ZKNWebServer> ZKWWebViewController::makeServer(const std::shared_ptr<web::WebView>& webView) {
    // Where the engine cannot tell which frame starts a navigation, the maker's https pages reach the
    // bridge from their main frame through a channel of their own.
    std::vector<std::string> makerPages;
    for (const auto& domain : tavrikDomains()) makerPages.push_back("https://*." + domain + "/*");
    webView->setBridgeChannel(std::string(ZKNWebServerConstants::tavrikAjaxScheme), std::move(makerPages));
    auto bridge = std::make_shared<ZKNJavaScriptBridge>(webView, std::string(kCallbackPath));
    const auto maker = ZKWWebViewControllerServices::shared()->makeCommandFactory;
    std::shared_ptr<ZKNWebCommandFactory> factory = maker ? maker() : nullptr;
    if (!factory) factory = std::make_shared<ZKWWebCommandFactory>();
    return std::make_shared<ZKNWebServer>(std::move(bridge), std::move(factory));
}

// ---- Neighbours

std::shared_ptr<ZKNCompanyController> ZKWWebViewController::companyController() {
    if (isQuitting_) return nullptr;
    return ZKNViewController::companyController();
}

std::shared_ptr<ZKWWindowControllerInterface> ZKWWebViewController::myWindowController() const {
    auto root = isViewLoaded() ? const_cast<ZKWWebViewController*>(this)->view() : nullptr;
    auto window = root ? root->window() : nullptr;
    return window ? std::dynamic_pointer_cast<ZKWWindowControllerInterface>(window->delegate()) : nullptr;
}

bool ZKWWebViewController::isOnline() {
    auto controller = companyController();
    return controller && controller->isOnline();
}

bool ZKWWebViewController::isSessionHydrated() {
    auto controller = companyController();
    return controller && controller->isSessionHydrated();
}

void ZKWWebViewController::track(const std::string& category, const std::string& action,
                                 const std::optional<base::Dictionary>& segments) {
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackEvent(category, action, segments);
}

// ---- Timers

void ZKWWebViewController::clearTimer(std::shared_ptr<base::Timer>& timer) {
    if (timer) timer->invalidate();
    timer.reset();
}

std::shared_ptr<base::Timer> ZKWWebViewController::scheduleTimer(double seconds, void (ZKWWebViewController::*fired)()) {
    std::weak_ptr<ZKWWebViewController> weak = weak_from_this();
    return base::Timer::scheduled(seconds, false, [weak, fired](base::Timer&) {
        if (auto self = weak.lock()) ((*self).*fired)();
    });
}

void ZKWWebViewController::setPageRefreshDoneTimer(std::shared_ptr<base::Timer> timer) {
    if (pageRefreshDoneTimer_ != timer) clearTimer(pageRefreshDoneTimer_);
    pageRefreshDoneTimer_ = std::move(timer);
}

void ZKWWebViewController::resetPageLoadControls() {
    pageLoadRetryCount_ = 0;
    pageLoadTimeoutInterval_ = kDefaultPageLoadTimeout;
}

void ZKWWebViewController::hideStatusView() { statusViewController_->showStatusView(false, false, true); }

// ---- Routes

std::shared_ptr<OpenZKWNavigationCommand> ZKWWebViewController::validOpenNavCommand() {
    std::shared_ptr<ZKPNavigationCommand> command = currentNavCommand_;
    if (!command) command = originNavCommand();
    if (auto open = std::dynamic_pointer_cast<OpenZKWNavigationCommand>(command)) {
        if (auto link = open->effectiveLink(); link && !link->empty()) return open;
    }
    auto made = std::make_shared<OpenZKWNavigationCommand>();
    made->setZkwSmartLink(std::string());
    auto realm = ZKPAppContext::sharedInstance()->currentRealm();
    if (realm && realm->id() &&
        base::UserDefaults::standard().boolForKey(base::format("%@-isAccountant", *realm->id()))) {
        made->setZkwSmartLink(std::string("clients"));
    }
    setOriginNavCommand(made);
    currentNavCommand_.reset();
    return made;
}

std::optional<net::URL> ZKWWebViewController::pageURL() { return validOpenNavCommand()->linkEquivalentURL(); }

void ZKWWebViewController::restoreSavedNavCommand(std::shared_ptr<OpenZKWNavigationCommand> command) {
    currentNavCommand_ = std::move(command);
}

void ZKWWebViewController::updateCurrentNavCommand() {
    auto item = webView_ ? webView_->backForwardList().currentItem() : nullptr;
    updateCurrentNavCommand(item ? item->urlString() : std::string());
}

void ZKWWebViewController::updateCurrentNavCommand(const std::string& url) {
    if (url.empty()) return;
    const std::string appPath = zkwUrls_.empty() ? std::string("/app/") : zkwUrlStringForKey(zkwUrls_, "app");
    auto command = std::make_shared<OpenZKWNavigationCommand>();
    if (!appPath.empty() && contains(url, appPath)) {
        auto parsed = net::URL::parse(url);
        command->setZkwSmartLink(parsed ? parsed->lastPathComponent() : lastPathComponent(url));
    }
    currentNavCommand_ = std::move(command);
}

bool ZKWWebViewController::isCurrentNavCommandURLLoaded() const {
    if (!currentNavCommand_) return true;
    auto shown = webView_ ? webView_->mainFrameURL() : std::nullopt;
    auto route = currentNavCommand_->linkEquivalentURL();
    return shown && route && shown->absoluteString() == route->absoluteString();
}

bool ZKWWebViewController::isZKWURL(const net::URL& url) const {
    if (url.absoluteString() == "about:blank") return true;
    return isFromTavrik(url) && contains(url.absoluteString(), ZKWCommon::getZkwBaseUrl());
}

bool ZKWWebViewController::linkRequiresTrowser(const std::optional<std::string>& link) const {
    if (!link) return false;
    return ZKWConfigurationManager::stringContainsPattern(base::asciiLowercased(lastPathComponent(*link)), "ZKW_PATHS_REQUIRING_TROWSER",
                                                         kSection);
}

bool ZKWWebViewController::isLoginRedirectURL(const net::URL& url) const {
    if (!isFromTavrik(url)) return false;
    const std::string text = base::asciiLowercased(url.absoluteString());
    return ZKWConfigurationManager::stringContainsPattern(text, "ZKW_LOGIN_REDIRECT_URL_PATTERNS", kSection) ||
           ZKWConfigurationManager::stringMatchesRegularExpression(text, "ZKW_LOGIN_REDIRECT_URL_REGEX_PATTERNS", kSection);
}

bool ZKWWebViewController::isLogoutURL(const net::URL& url) const {
    if (!isFromTavrik(url)) return false;
    return ZKWConfigurationManager::stringContainsPattern(base::asciiLowercased(url.absoluteString()), "ZKW_LOGOUT_URL_PATTERNS", kSection) &&
           contains(url.absoluteString(), ZKWCommon::getZkwBaseUrl());
}

// ---- Loading

net::URLRequest ZKWWebViewController::requestFor(const net::URL& url, double timeout) const {
    return net::URLRequest(url, net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, timeout);
}

bool ZKWWebViewController::goToPage() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (ZKWCommon::isAppTurnedAway()) {
        displayTurnAwayNow();
        return true;
    }
    if (!isOnline()) {
        statusViewController_->showStatusView(true, false, false, 1);
        return false;
    }
    auto route = validOpenNavCommand();
    auto url = route->linkEquivalentURL();
    if (!url) {
        ZKP_LOG_ERROR(base::format("No URL for the route %@", route->effectiveLink().value_or("")));
        return true;
    }
    if (inSwitch_ || !isZKWPageReady_) {
        loadWebpage(requestFor(*url, pageLoadTimeoutInterval_));
        return true;
    }
    auto shown = webView_ ? webView_->mainFrameURL() : std::nullopt;
    if (shown && shown->absoluteString() == url->absoluteString()) {
        hideStatusView();
        return true;
    }
    const std::string link = route->effectiveLink().value_or("");
    if (isZKWURL(*url) && !link.empty() &&
        callZKWFacade(base::format("zkw.embeddedController.openNavItem('%@');", singleQuotedScriptText(link)))) {
        return true;
    }
    loadWebpage(requestFor(*url, kRequestTimeout));
    return true;
}

void ZKWWebViewController::loadWebpage(net::URLRequest request) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    isLoading_ = true;
    isZKWPageReady_ = false;
    if (webView_) webView_->mainFrame()->loadRequest(std::move(request));
    startLoadingStatusTimer();
}

void ZKWWebViewController::startLoadingStatusTimer() {
    clearTimer(loadingStatusTimer_);
    if (statusViewController_->isViewHidden() && !isLoading_) return;
    loadingStatusTimer_ = scheduleTimer(pageLoadTimeoutInterval_ + 1, &ZKWWebViewController::loadingStatusTimerFired);
}

void ZKWWebViewController::loadingStatusTimerFired() {
    clearTimer(loadingStatusTimer_);
    if (isSessionHydrated()) {
        if (isZKWPageReady_) {
            if (!linkRequiresTrowser(currentNavCommand_ ? currentNavCommand_->effectiveLink() : std::nullopt))
                hideStatusView();
        } else {
            retryGoToPage();
        }
        track("Login", "TimeOutError", std::nullopt);
        return;
    }
    if (!isOnline()) {
        applicationWentOffline();
    } else if (auto controller = companyController()) {
        controller->rehydrate();
    }
}

void ZKWWebViewController::retryGoToPage() {
    if (pageLoadRetryCount_ > 1) {
        resetPageLoadControls();
        statusViewController_->showStatusView(true, false, true, 15);
        return;
    }
    ++pageLoadRetryCount_;
    const auto bits = static_cast<std::uint32_t>(base::Clock::randomBits());
    const float r = static_cast<float>(bits % 2147483647u) * 0x1p-31f;
    pageLoadTimeoutInterval_ = static_cast<std::int32_t>(std::ceil(40 * r + 40 * pageLoadRetryCount_ + 40));
    std::weak_ptr<ZKWWebViewController> weak = weak_from_this();
    (void)base::Timer::performAfterDelay(retryToken_, 2 * r + 2, [weak] {
        if (auto self = weak.lock()) (void)self->goToPage();  // offline: it shows so itself
    });
    statusViewController_->showStatusView(true, true, true, 16);
}

void ZKWWebViewController::doUserRetryAction() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    auto controller = companyController();
    if (controller) controller->setPresentingHydrationError(false);
    if (controller && controller->isOnline()) {
        statusViewController_->showStatusView(true, true, true, 7);
        clearTimer(loadingStatusTimer_);
        resetPageLoadControls();
        (void)goToPage();  // online: it loads
        controller->syncDataInBackground();
        if (!controller->isSessionHydrated()) controller->rehydrate();
        return;
    }
    clearTimer(offlineLoadingTimer_);
    offlineLoadingTimer_ = scheduleTimer(kOfflineLoadingDelay, &ZKWWebViewController::offlineLoadingTimerFired);
    isLoading_ = true;
    if (isZKWPageReady_ && webView_ && webView_->canGoBack()) {
        (void)webView_->goBack();
    } else {
        auto home = std::make_shared<OpenZKWNavigationCommand>();
        home->setZkwSmartLink(std::string("homepage"));
        setOriginNavCommand(home);
        currentNavCommand_.reset();
        if (auto url = home->linkEquivalentURL(); url && webView_) webView_->mainFrame()->loadRequest(requestFor(*url, kRequestTimeout));
    }
    hideStatusView();
}

void ZKWWebViewController::offlineLoadingTimerFired() {
    clearTimer(offlineLoadingTimer_);
    if (isLoading_) statusViewController_->showStatusView(true, false, true);
}

std::optional<net::URL> ZKWWebViewController::getReloadURL() {
    std::optional<net::URL> url;
    if (ZKWCommon::isAppTurnedAway()) {
        const base::Dictionary properties = ZKWCommon::getAppTurnedAwayProperties();
        url = net::URL::parse(properties.get("TURN_AWAY_URL").stringValue());
    } else if (webView_) {
        url = webView_->mainFrameURL();
    }
    if (url && (isLoginRedirectURL(*url) || isLogoutURL(*url))) {
        url = validOpenNavCommand()->linkEquivalentURL();
        ZKP_LOG_WARNING(base::format("Found bad mainFrameURL, using nav command instead: %@", url ? url->redactedString() : ""));
    }
    return url;
}

bool ZKWWebViewController::reloadMainPage() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    auto url = getReloadURL();
    if (!url || url->absoluteString() == "about:blank") {
        auto shown = webView_ ? webView_->mainFrameURL() : std::nullopt;
        ZKP_LOG_WARNING(base::format("ZKWWebViewController reloadMainPage called without valid mainFrameURL: %@",
                                     shown ? shown->redactedString() : std::string("(null)")));
        return false;
    }
    stopLoading();
    hideStatusView();
    statusViewController_->clearStatusMessage();
    if (auto cache = ZKWWebCacheInterface::shared()) cache->setIgnoreCachedData(true);
    loadWebpage(requestFor(*url, kRequestTimeout));
    return true;
}

void ZKWWebViewController::displayTurnAwayNow() {
    stopLoading();
    resetBackForwardList();
    resetPageLoadControls();
    (void)reloadMainPage();  // no turn-away URL: logged, the page stays
}

void ZKWWebViewController::resetBackForwardList() {
    if (!webView_) return;
    webView_->setMaintainsBackForwardList(false);
    webView_->setMaintainsBackForwardList(true);
}

void ZKWWebViewController::refreshData() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (mustReloadOnNextRefresh_) {
        mustReloadOnNextRefresh_ = !reloadMainPage();
        return;
    }
    if (!isZKWPageReady_) {
        (void)reloadMainPage();  // no URL yet: nothing to refresh
        return;
    }
    if (auto cache = ZKWWebCacheInterface::shared()) cache->setIgnoreCachedData(true);
    if (webView_ && ZKWCommon::refreshViewData(*webView_)) {
        clearTimer(stopSpinnerTimer_);
        std::weak_ptr<ZKWWebViewController> weak = weak_from_this();
        stopSpinnerTimer_ = base::Timer::scheduled(kStopSpinnerDelay, false, [weak](base::Timer&) {
            auto self = weak.lock();
            if (!self) return;
            clearTimer(self->stopSpinnerTimer_);
            self->showSpinner(false, true);
        });
        return;
    }
    if (!reloadMainPage()) (void)goToPage();  // offline: it shows so itself
}

void ZKWWebViewController::stopLoading() {
    clearTimer(loadingStatusTimer_);
    isLoading_ = false;
    if (webView_) webView_->stopLoading();
}

void ZKWWebViewController::loadNewWebContent(const std::optional<std::string>&, const net::URL& url) {
    stopLoading();
    if (webView_) webView_->mainFrame()->loadRequest(net::URLRequest(url));
}

void ZKWWebViewController::zkwVersionChanged() {
    clearTimer(offlineLoadingTimer_);
    clearTimer(pageRefreshDoneTimer_);
    clearTimer(loadingStatusTimer_);
    stopLoading();
    isLoading_ = false;
    isZKWPageReady_ = false;
}

void ZKWWebViewController::applicationWentOffline() {
    if (isLoading_) stopLoading();
    if (!statusViewController_->isViewHidden()) statusViewController_->setStatusCode(1);
}

void ZKWWebViewController::handleServerError(const base::Error& error, bool displayStatusMessage) {
    ZKP_LOG_WARNING("Handling a server error");
    track("ZKWWeb", "ServerError",
          ZKWCommon::trackingSegmentsForError(error, std::nullopt, className(), "handleServerError:displayStatusMessage:"));
    if (displayStatusMessage) {
        clearTimer(loadingStatusTimer_);
        statusViewController_->showStatusView(true, false, false, 3);
    }
    if (!isOnline()) applicationWentOffline();
}

// ---- Hydration

void ZKWWebViewController::hydrationSuccessful() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (auto cache = ZKWWebCacheInterface::shared()) cache->setAppIsLoading(false);
    if (isLoading_) return;
    if (inSwitch_) {
        reloadAfterSwitch();
        return;
    }
    if (isQuitting_) return;
    if (isZKWPageReady_ && isCurrentNavCommandURLLoaded()) {
        if (!(webView_ && ZKWCommon::isPageDirty(*webView_)) && !isInCompanySetup_) refreshData();
        hideStatusView();
        return;
    }
    validOpenNavCommand()->beginNavigation();
}

void ZKWWebViewController::reloadAfterSwitch() {
    if (auto cache = ZKWWebCacheInterface::shared()) cache->resetCachePath();
    resetBackForwardList();
    auto home = std::make_shared<OpenZKWNavigationCommand>();
    home->setZkwSmartLink(std::string("homepage"));
    home->beginNavigation();
}

void ZKWWebViewController::hydrationFailed() {
    if (statusViewController_ && statusViewController_->isViewHidden()) statusViewController_->showStatusView(true, true, true);
}

void ZKWWebViewController::startFresh() {
    if (isSessionHydrated()) (void)goToPage();  // hydrated means online
}

// ---- The page

bool ZKWWebViewController::callZKWFacade(std::string_view script, std::string* result) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (isQuitting_ || !isZKWPageReady_ || !webView_) return false;
    if (webView_->evaluate("typeof zkw.embeddedController") != "object") return false;
    std::string answer = webView_->evaluate(script);
    if (result) *result = std::move(answer);
    return true;
}

void ZKWWebViewController::zkwPageIsReady() {
    resetPageLoadControls();
    clearTimer(loadingStatusTimer_);
    isZKWPageReady_ = true;
    auto shown = webView_ ? webView_->mainFrameURL() : std::nullopt;
    updateCurrentNavCommand(shown ? shown->absoluteString() : std::string());
}

void ZKWWebViewController::showSpinner(bool show, bool immediately) {
    if (!webView_ || webView_->evaluate("typeof zkw.embeddedController.showSpinner") != "function") return;
    (void)webView_->evaluate(base::format("zkw.embeddedController.showSpinner(%@, %@);", show ? "true" : "false",
                                          immediately ? "true" : "false"));
}

// ---- Frame-load and editing delegate

void ZKWWebViewController::didFinishLoadForFrame(web::WebView& webView, web::Frame&) {
    const auto mainURL = webView.mainFrameURL();
    const std::string mainText = mainURL ? mainURL->absoluteString() : std::string();
    if (!isZKWPageReady_ && isLoading_ &&
        ZKWConfigurationManager::stringContainsPattern(mainText, "ZKW_FTU_ALLOW_URL_PATTERNS", kSection)) {
        zkwPageIsReady();
    }
    if (isZKWPageReady_) hideStatusView();
    if (isLoading_) {
        if (mainURL && isLoginRedirectURL(*mainURL)) return;
        isLoading_ = false;
    }
    if (!linkRequiresTrowser(currentNavCommand_ ? currentNavCommand_->effectiveLink() : std::nullopt))
        statusViewController_->finishAnimation();
    if (inSwitch_) {
        inSwitch_ = false;
        if (webView.backForwardList().items().empty())
            webView.backForwardList().addItem(std::make_shared<web::HistoryItem>(mainText, "homepage", 0));
        base::NotificationCenter::defaultCenter().post(CompanyFinishedSwitchingNotification, shared_from_this());
    }
}

void ZKWWebViewController::didFailLoadWithError(web::WebView&, const base::Error& error, web::Frame& frame) {
    if (!frame.isMainFrame()) return;
    isLoading_ = false;
    if (error.code() != net::URLErrorCancelled) handleServerError(error, true);
}

void ZKWWebViewController::didFailProvisionalLoadWithError(web::WebView&, const base::Error& error, web::Frame& frame) {
    if (!frame.isMainFrame()) return;
    if ((error.domain() == web::kWebKitErrorDomain && error.code() == web::kWebKitErrorFrameLoadInterruptedByPolicyChange) ||
        error.code() == net::URLErrorCancelled) {
        return;
    }
    isLoading_ = false;
    track("ZKWWeb", "ProvisionalLoadFailed",
          ZKWCommon::trackingSegmentsForError(error, std::nullopt, className(), "webView:didFailProvisionalLoadWithError:forFrame:"));
}

void ZKWWebViewController::didClearWindowObject(web::WebView& webView, const std::shared_ptr<web::ScriptObject>& windowObject,
                                                web::Frame& frame) {
    if (delegates_.scripting) delegates_.scripting->didClearWindowObject(webView, windowObject, frame);
}

bool ZKWWebViewController::shouldChangeSelectedDOMRange(web::WebView&, const std::optional<web::DOMRange>&,
                                                        const std::optional<web::DOMRange>&, web::SelectionAffinity, bool) {
    auto dragging = std::dynamic_pointer_cast<ZKNDragDropWebViewInterface>(webView_);
    return !(dragging && dragging->isDragging());
}

// ---- Teardown

void ZKWWebViewController::terminateWebOperations() {
    if (hasTerminatedWebOperations_) return;
    hasTerminatedWebOperations_ = true;
    isZKWPageReady_ = false;
    clearTimer(offlineLoadingTimer_);
    clearTimer(pageRefreshDoneTimer_);
    clearTimer(loadingStatusTimer_);
    // A retry waiting for its back-off would load into the closed view.
    retryToken_ = std::make_shared<int>(0);
    observations_.clear();
    if (!webView_) return;
    webView_->setShouldCloseWithWindow(false);
    webView_->setPolicyDelegate({});
    webView_->setFrameLoadDelegate({});
    webView_->setResourceLoadDelegate({});
    webView_->setDownloadDelegate({});
    webView_->setUIDelegate({});
    webView_->setEditingDelegate({});
    if (auto dragging = std::dynamic_pointer_cast<ZKNDragDropWebViewInterface>(webView_)) dragging->setIsDragging(false);
    delegates_.ui.reset();
    delegates_.download.reset();
    delegates_.resourceLoad.reset();
    webView_->stopLoading();
    webView_->close();
    webView_.reset();
}

void ZKWWebViewController::cleanup() {
    terminateWebOperations();
    currentNavCommand_.reset();
    setOriginNavCommand(nullptr);
}
