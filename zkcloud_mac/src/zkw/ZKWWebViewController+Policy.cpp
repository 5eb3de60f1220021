// The web container's navigation policy: which navigations the web view follows, which go to the bridge,
// the operating system, a popup or PDF window or a download, and the resources and downloads that change
// the session.

#include "app/ZKPAppContext.h"
#include "base/Ascii.h"
#include "config/ZKPAppConfig.h"
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/SequenceChecker.h"
#include "base/Timer.h"
#include "base/UserDefaults.h"
#include "net/HTTPURLResponse.h"
#include "net/URLSession.h"
#include "oauth/OAuthRealmInfo.h"
#include "sys/Workspace.h"
#include "ui/Alert.h"
#include "ui/Window.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNSingleSignOnManagerInterface.h"
#include "uiNavigation/ZKNSubWindowControllerInterface.h"
#include "uiNavigation/SignOutNavigationCommand.h"
#include "uiNavigation/ZKWWindowControllerInterface.h"
#include "utilities/Dictionary+Helpers.h"
#include "utilities/URL+Helpers.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPNotificationHelper.h"
#include "web/BackForwardList.h"
#include "web/DataSource.h"
#include "web/Frame.h"
#include "web/WebView.h"
#include "web/server/ZKNWebServer.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWConfigurationManager.h"
#include "zkw/ZKWStatusViewController.h"
#include "zkw/ZKWWebCacheInterface.h"
#include "zkw/ZKWWebViewController.h"

namespace {

constexpr std::string_view kSection = "ZKWWebViewController";
constexpr std::string_view kBridgeScheme = "TavrikNative";
constexpr double kPageRefreshDoneDelay = 5;

bool containsPattern(std::string_view text, std::string_view key) {
    return ZKWConfigurationManager::stringContainsPattern(text, key, kSection);
}
bool matchesPattern(std::string_view text, std::string_view key) {
    return ZKWConfigurationManager::stringMatchesRegularExpression(text, key, kSection);
}
std::string lowerText(const net::URL& url) { return base::asciiLowercased(url.absoluteString()); }
bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The string value of the container's section, none when it is not a non-empty string.
std::optional<std::string> sectionString(const base::Dictionary& section, std::string_view key) {
    const base::Value& value = section.get(std::string(key));
    if (!value.isString() || value.stringValue().empty()) return std::nullopt;
    return value.stringValue();
}

// The URL of the document a frame shows (its committed load).
std::optional<net::URL> shownURL(const web::Frame& frame) {
    const auto& source = frame.dataSource();
    if (!source) return std::nullopt;
    if (auto url = source->request().url()) return url;
    return source->initialRequest().url();
}

std::string trimmed(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

// ---- URL tests

bool ZKWWebViewController::isLaunchInWorkspaceURL(const net::URL& url) const {
    return !url.scheme().empty() && containsPattern(base::asciiLowercased(url.scheme()), "OPEN_IN_WORKSPACE_URL_SCHEMES");
}

bool ZKWWebViewController::isAttachmentDownloadURL(const net::URL& url) {
    return matchesPattern(lowerText(url), "ZKW_ATTACHMENTS_URL_PATTERNS");
}

bool ZKWWebViewController::isZKTClientLogoutURL(const net::URL& url) const {
    return isFromTavrik(url) && containsPattern(lowerText(url), "ZKT_CLIENT_LOGOUT_URL_PATTERNS") &&
           contains(url.absoluteString(), ZKWCommon::getZkwBaseUrl());
}

bool ZKWWebViewController::isAccountantRedirectURL(const net::URL& url) const {
    return isFromTavrik(url) && containsPattern(lowerText(url), "ZKW_ACCOUNTANT_REDIRECT_URL_PATTERNS");
}

bool ZKWWebViewController::isPayrollSignedoutURL(const net::URL& url) {
    if (!isFromTavrik(url)) return false;
    const std::string text = lowerText(url);
    bool found = false;
    for (const char* key : {"payroll_login_jsf", "payroll_internal_error"}) {
        if (auto value = sectionString(zkwUrls_, key); value && contains(text, base::asciiLowercased(*value))) found = true;
    }
    if (found) track("ZKWWeb", "PayrollUserSignedOut", std::nullopt);
    return found;
}

bool ZKWWebViewController::isBlankPageURL(const net::URL& url) const {
    return containsPattern(url.absoluteString(), "BLANK_PAGE_URL_PATTERNS");
}

bool ZKWWebViewController::isOpenInAppURL(const net::URL& url, const std::optional<net::URL>& fromURL) {
    const auto host = url.host();
    if (fromURL && host && fromURL->host() == host) return true;
    if (containsPattern(base::asciiLowercased(url.path()), "EXTERNAL_BROWSER_REQUIRED_URL_PATTERNS")) return false;
    return !containsPattern(base::asciiLowercased(host.value_or("")), "EXTERNAL_BROWSER_REQUIRED_DOMAINS");
}

bool ZKWWebViewController::isRerouteInMainFrameURL(const net::URL& url) const {
    return isFromTavrik(url) && containsPattern(lowerText(url), "ZKW_REROUTE_TO_MAIN_FRAME_PATTERNS");
}

bool ZKWWebViewController::isOpenURLInPopupURL(const net::URL& url) {
    return containsPattern(lowerText(url), "ZKW_OPEN_IN_POPUP_URL_PATTERNS");
}

bool ZKWWebViewController::isPrintPageURL(const net::URL& url, const base::Dictionary& section) {
    const auto print = sectionString(section, "print");
    if (!print) return false;
    const auto payroll = sectionString(section, "payroll_pdf");
    return contains(url.lastPathComponent(), *print) || (payroll && contains(lowerText(url), base::asciiLowercased(*payroll)));
}

bool ZKWWebViewController::isDownloadableMimeType(const std::string& type) const {
    return matchesPattern(type, "ZKW_DOWNLOADABLE_MIME_TYPES");
}

bool ZKWWebViewController::isURLForCurrentHost(const net::URL& url) const {
    if (!isFromTavrik(url) || !webView_) return false;
    auto main = webView_->mainFrameURL();
    auto host = main ? main->host() : std::nullopt;
    return host && !host->empty() && contains(url.absoluteString(), *host);
}

bool ZKWWebViewController::isZKTSwitchContextURL(const net::URL& url) const {
    return isFromTavrik(url) && containsPattern(lowerText(url), "ZKT_SWITCH_CONTEXT_URL_PATTERNS");
}

bool ZKWWebViewController::isTrustedBridgeFrame(const web::Frame& frame) {
    auto shown = shownURL(frame);
    return shown && shown->hasScheme("https") && isFromTavrik(*shown);
}

bool ZKWWebViewController::acceptsBridgeCallFrom(const web::Frame* initiator) {
    if (initiator && isTrustedBridgeFrame(*initiator)) return true;
    auto shown = initiator ? shownURL(*initiator) : std::nullopt;
    ZKP_LOG_WARNING(base::format("Ignored a bridge call from a page that is not the service's: %@",
                                 shown ? shown->absoluteString() : std::string("(null)")));
    return false;
}

// ---- Decisions

void ZKWWebViewController::decidePolicyForNavigationAction(web::WebView&, const base::Dictionary&, const net::URLRequest& request,
                                                           web::Frame&, web::Frame* initiator,
                                                           const std::shared_ptr<web::PolicyDecisionListener>& listener) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    const auto& url = request.url();
    if (isQuitting_ || !url) {
        listener->ignore();
        return;
    }
    if (!ZKWCommon::isAppTurnedAway()) {
        if (statusViewController_->isViewHidden() && isOnline() && !isSessionHydrated()) {
            // The web session is lost: the route is shown again once it is hydrated.
            updateCurrentNavCommand();
            if (auto controller = companyController()) controller->rehydrate();
            statusViewController_->showStatusView(true, false, true, 8);
            startLoadingStatusTimer();
            isZKWPageReady_ = false;
            listener->ignore();
            return;
        }
        if (!currentNavCommand_) updateCurrentNavCommand(url->absoluteString());
    }
    if (isLaunchInWorkspaceURL(*url)) {
        listener->ignore();
        openInWorkspace(*url);
        return;
    }
    if (url->hasScheme(kBridgeScheme)) {
        listener->ignore();
        if (!acceptsBridgeCallFrom(initiator)) return;  // the frame that started it, not the one it lands in
        if (server_)
            server_->handleURL(*url, base::Dictionary{{"controller", base::Value(shared_from_this())},
                                                      {"contentId", base::Value(contentId_)}});
        return;
    }
    if (isAttachmentDownloadURL(*url)) {
        listener->download();
        return;
    }
    if (isZKTClientLogoutURL(*url)) {
        listener->ignore();
        stopLoading();
        statusViewController_->setStatusCode(17);
        return;
    }
    if (isLogoutURL(*url)) {
        listener->ignore();
        beginSignOut(false);
        return;
    }
    if (checkForCompanyIdChange(*url)) {
        listener->use();  // the page goes on while the client switch runs
        return;
    }
    if (isPayrollSignedoutURL(*url)) {
        listener->ignore();
        ignoreNextPageReady_ = true;
        stopLoading();
        statusViewController_->showStatusView(true, false, false, 14);
        return;
    }
    if (isBlankPageURL(*url)) {
        listener->ignore();
        return;
    }
    if (isOpenInAppURL(*url, pageURL())) listener->use();
    else listener->ignore();
}

void ZKWWebViewController::decidePolicyForNewWindowAction(web::WebView&, const base::Dictionary&, const net::URLRequest& request,
                                                          const std::string& frameName,
                                                          const std::shared_ptr<web::PolicyDecisionListener>& listener) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    const auto& url = request.url();
    if (!url) {
        listener->ignore();
        return;
    }
    if (isRerouteInMainFrameURL(*url)) {
        listener->ignore();
        loadWebpage(request);
        return;
    }
    if (!isOpenInAppURL(*url, pageURL())) {
        listener->ignore();
        openInWorkspace(*url);
        return;
    }
    if (isOpenURLInPopupURL(*url)) {
        listener->ignore();
        (void)openInPopupWindow(request);
        return;
    }
    auto controller = companyController();
    if (controller) controller->setRequestedFrameName(frameName);
    if (isPrintPageURL(*url, zkwUrls_)) {
        listener->ignore();
        showPDF(url->absoluteString(), true);
    } else {
        listener->use();  // the user-interface delegate makes the window
    }
    if (controller) controller->setRequestedFrameName(std::nullopt);
}

void ZKWWebViewController::decidePolicyForMIMEType(web::WebView&, const std::string& type, const net::URLRequest&, web::Frame&,
                                                   const std::shared_ptr<web::PolicyDecisionListener>& listener) {
    const std::string mime = trimmed(type);
    if (isDownloadableMimeType(mime)) listener->download();
    else if (mime == "application/pdf" || web::WebView::canShowMIMEType(mime)) listener->use();
    else listener->download();
}

void ZKWWebViewController::unableToImplementPolicyWithError(web::WebView&, const base::Error& error, web::Frame&) {
    ZKP_LOG_WARNING(base::format("Unable to implement policy with error:%@", error.description()));
}

void ZKWWebViewController::openInWorkspace(const net::URL& url) {
    ZK_DCHECK_MAIN_THREAD();
    if (!url.hasScheme("http") && !url.hasScheme("https") && !url.hasScheme("mailto")) {
        ZKP_LOG_WARNING(base::format("Not opening %@ outside the client: only http, https and mailto links are", url.redactedString()));
        return;
    }
    if (auto opened = sys::Workspace::shared().openURL(url.absoluteString()); !opened)
        ZKP_LOG_WARNING(base::format("Could not open %@: %@", url.redactedString(), opened.error().description()));
}

void ZKWWebViewController::beginSignOut(bool sessionLost) {
    auto command = std::make_shared<SignOutNavigationCommand>();
    if (sessionLost) {
        command->setSkipSaveWindowStates(true);
        command->setZkwSessionTokenInvalid(true);
    }
    command->beginNavigation();
}

// ---- Client switch by URL

bool ZKWWebViewController::checkForCompanyIdChange(const net::URL& url) {
    if (!isAccountantRedirectURL(url)) return false;
    auto realmId = ZKWCommon::getCurrentRealmIdFromZKWCookie();
    if (!realmId || realmId->empty()) return false;
    auto current = ZKPAppContext::sharedInstance()->currentRealm();
    if (current && current->id() && *current->id() == *realmId) return false;
    auto controller = companyController();
    if (!controller || !controller->signOnManager()) return false;
    controller->signOnManager()->startZKTSwitchRealm(*realmId);
    resetBackForwardList();
    return true;
}

// ---- Popup and PDF windows

std::shared_ptr<ZKNSubWindowControllerInterface> ZKWWebViewController::openInPopupWindow(const std::optional<net::URLRequest>& request) {
    auto controller = companyController();
    auto popup = controller ? controller->newPopupWindowController() : nullptr;
    if (popup && request) popup->loadRequest(*request);
    return popup;
}

void ZKWWebViewController::showPDF(const std::string& url, bool print) {
    std::string spaced;
    for (char c : url) spaced += c == ' ' ? std::string("%20") : std::string(1, c);
    auto parsed = net::URL::parse(spaced);
    if (!parsed) {
        ZKP_LOG_ERROR(base::format("Error retrieving the PDF: %@", std::string("bad URL ") + spaced));
        return;
    }
    showSpinner(true, true);
    std::weak_ptr<ZKWWebViewController> weak = weak_from_this();
    auto task = net::URLSession::shared()->dataTask(
        net::URLRequest(*parsed), [weak, spaced, print](base::Data data, std::shared_ptr<net::URLResponse>, std::optional<base::Error> error) {
            base::DispatchQueue::main()->async([weak, spaced, print, data = std::move(data), error = std::move(error)] {
                auto self = weak.lock();
                if (!self) return;
                self->showSpinner(false, true);
                if (error) {
                    ZKP_LOG_ERROR(base::format("Error retrieving the PDF: %@", error->description()));
                    return;
                }
                self->showPDFDocument(data, spaced, print);
            });
        });
    task->resume();
}

void ZKWWebViewController::showPDFDocument(const base::Data& document, const std::string& identifier, bool print) {
    auto controller = companyController();
    auto window = controller ? controller->newPDFWindowControllerForId(identifier) : nullptr;
    if (!window) return;
    window->setPDFDocument(document);
    if (print) window->printDocument();
    else window->showDocument();
}

// ---- Resources and downloads

std::optional<net::URLRequest> ZKWWebViewController::handleResource(const base::Value&, net::URLRequest request,
                                                                    const std::shared_ptr<net::URLResponse>&, web::DataSource&) {
    const auto notFound = sectionString(zkwUrls_, "404ViewControllerName");
    if (notFound && request.url() && request.url()->lastPathComponent() == *notFound) {
        ZKP_LOG_WARNING("404 error (view controller) from ZKW");
        track("ZKWWeb", "ServerResourceNotFound", std::nullopt);
        if (webView_ && webView_->canGoBack()) {
            (void)webView_->goBack();
        } else {
            ignoreNextPageReady_ = true;
            ZKPNotificationHelper::post("ZKPN_SERVER_ERROR", nullptr);
        }
    }
    return request;
}

void ZKWWebViewController::handleResourceDidFinishLoading(const base::Value&, web::DataSource& dataSource) {
    auto response = std::dynamic_pointer_cast<net::HTTPURLResponse>(dataSource.response());
    if (response) {
        const int status = response->statusCode();
        if ((status == 200 && isLoginRedirectURL(response->url())) || status == 403) {
            // The web session is lost.
            stopLoading();
            if (base::UserDefaults::standard().boolForKey("staySignedIn")) {
                statusViewController_->showStatusView(true, false, true, 8);
                isZKWPageReady_ = false;
                if (auto controller = companyController()) controller->rehydrate();
            } else {
                beginSignOut(true);
            }
            return;
        }
    }
    if (isZKWPageReady_ && isSessionHydrated() && !inSwitch_) {
        clearTimer(pageRefreshDoneTimer_);
        std::weak_ptr<ZKWWebViewController> weak = weak_from_this();
        pageRefreshDoneTimer_ = base::Timer::scheduled(kPageRefreshDoneDelay, false, [weak](base::Timer&) {
            auto self = weak.lock();
            if (!self) return;
            clearTimer(self->pageRefreshDoneTimer_);
            if (auto cache = ZKWWebCacheInterface::shared()) cache->setIgnoreCachedData(false);
        });
    }
}

void ZKWWebViewController::handleDownload(web::Download&, const base::Error& error) {
    if (auto window = myWindowController() ? myWindowController()->window() : nullptr) {
        auto alert = ui::Alert::make();
        alert->setMessageText(error.localizedDescription());
        if (auto reason = error.localizedFailureReason()) alert->setInformativeText(*reason);
        (void)alert->addButton(
            ZKPAppConfig::sharedInstance()->localizedStringForKey("ZKW_WEB.ALERT.OK", "OK", std::nullopt).value_or("OK"));
        alert->beginSheetModalForWindow(window, [](std::int64_t) {});
    }
    track("ZKWWeb", "DownloadFailed",
          ZKWCommon::trackingSegmentsForError(error, std::nullopt, className(), "handleDownload:didFailWithError:"));
    handleServerError(error, false);
}
