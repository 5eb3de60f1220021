/*
 * Obtains the web session's cookies ("hydration") by sending one authorized GET and judging the
 * first reply. Notifications about login, connection and page status start or stop a run;
 * hydrate() checks whether one may begin, hydrateToHome() sends the request, and
 * handleNSURLSessionReponse() turns the status code into success, a new login or an error. A guard
 * timer ends runs that get no answer. The runs share the web authorization state, the hydrating
 * flag and a failure count, which together decide whether another attempt is let through.
 */
#include "zkw/ZKWAuthHandler.h"

#include "app/CompanyController.h"
#include "app/ZKPAppContext.h"
#include "app/ZKPUserCompanyContext.h"
#include "base/Ascii.h"
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/Thread.h"
#include "base/Timer.h"
#include "config/OAuthManagerInterface.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPServerEnvironment.h"
#include "error_handling/ZKPError.h"
#include "net/HTTPURLResponse.h"
#include "net/URLCache.h"
#include "net/URLSession.h"
#include "oauth/OAuthRealmInfo.h"
#include "oauth/ZKPRealmManager.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "uiNavigation/ZKNSingleSignOnManagerInterface.h"
#include "uiNavigation/ZKWWebStatusRequest.h"
#include "utilities/URL+Helpers.h"
#include "utilities/URLDataFetchManager.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPNotificationHelper.h"
#include "utilities/ZKPPerformanceTimer.h"
#include "web/ScriptEvaluator.h"
#include "zkw/ZKTContext.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWConfigurationManager.h"
#include "zkw/ZKWWebCachingManager.h"

namespace {

constexpr std::int64_t kCancelledErrorCode = -999;

void track(const std::string& category, const std::string& action, const std::optional<base::Dictionary>& segments) {
    // Without an installed tracker the event is dropped.
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackEvent(category, action, segments);
}

}  // namespace

// Hands the session's events to the handler without keeping it alive.
class ZKWAuthHandler::SessionDelegate : public net::URLSessionDelegate {
public:
    explicit SessionDelegate(std::weak_ptr<ZKWAuthHandler> handler) : handler_(std::move(handler)) {}

    std::optional<net::URLRequest> willPerformHTTPRedirection(net::URLSession&, net::URLSessionTask& task,
                                                              const std::shared_ptr<net::HTTPURLResponse>& response,
                                                              net::URLRequest) override {
        // The handler sees the reply before the task is cancelled. The completion that follows the
        // cancel carries the same task identifier and is ignored there.
        if (auto handler = handler_.lock()) handler->handleNSURLSessionReponse(response, task.taskIdentifier());
        task.cancel();
        // The redirect reply is itself the answer: its status and Location header are what the
        // handler needs.
        return std::nullopt;  // never followed
    }
    void didReceiveResponse(net::URLSession&, net::URLSessionTask& task, const std::shared_ptr<net::URLResponse>&) override {
        if (auto handler = handler_.lock()) handler->handleNSURLSessionReponse(task.response(), task.taskIdentifier());
        task.cancel();  // the body is not wanted
    }
    void didReceiveData(net::URLSession&, net::URLSessionTask& task, const base::Data&) override {
        if (auto handler = handler_.lock()) handler->handleNSURLSessionReponse(task.response(), task.taskIdentifier());
        task.cancel();
    }
    void didCompleteWithError(net::URLSession&, net::URLSessionTask& task, const std::optional<base::Error>&) override {
        // A transport failure is left to the guard timer.
        if (auto handler = handler_.lock()) handler->handleNSURLSessionReponse(task.response(), task.taskIdentifier());
    }

private:
    std::weak_ptr<ZKWAuthHandler> handler_;
};

std::shared_ptr<ZKWAuthHandler> ZKWAuthHandler::handlerForContext(const std::shared_ptr<ZKPUserCompanyContext>& context,
                                                                 bool developerEnvironment) {
    // The developer variant reports success without a server round trip on login and rehydrate.
    if (developerEnvironment) return makeWithContext<ZKWAuthHandlerDevEnv>(context);
    return makeWithContext<ZKWAuthHandler>(context);
}

ZKWAuthHandler::ZKWAuthHandler(const std::shared_ptr<ZKPUserCompanyContext>& context)
    : userCompanyContext_(context), performanceTimer_(std::make_shared<ZKPPerformanceTimer>()) {}

ZKWAuthHandler::~ZKWAuthHandler() {
    observations_.clear();
    // The timer and the session are held by others as well, so they are ended here rather than
    // merely released. Both reach the handler through weak pointers, so a late callback finds it
    // gone.
    if (hydrationTimeoutTimer_) hydrationTimeoutTimer_->invalidate();
    if (defaultSession_) defaultSession_->invalidateAndCancel();
}

void ZKWAuthHandler::start() {
    // Needs an owning shared_ptr, so this work cannot be done in the constructor. The observers
    // hold the handler weakly and do not prolong its life.
    std::weak_ptr<ZKWAuthHandler> weak = shared_from_this();
    auto& center = base::NotificationCenter::defaultCenter();
    auto observe = [&](std::string_view name, std::function<void(ZKWAuthHandler&, const base::Notification&)> action) {
        observations_.push_back(center.addObserver(name, nullptr, [weak, action](const base::Notification& notification) {
            if (auto handler = weak.lock()) action(*handler, notification);
        }));
    };
    observe(ZKPN_APP_IS_OFFLINE, [](ZKWAuthHandler& h, const base::Notification&) { h.applicationWentOffline(); });
    observe(ZKPN_APP_IS_ONLINE, [](ZKWAuthHandler& h, const base::Notification&) { h.applicationWentOnline(); });
    observe(kZKPN_LOGIN_SUCCESSFUL, [](ZKWAuthHandler& h, const base::Notification&) { h.loginSuccessful(); });
    observe(kZKPN_LOGOUT_SUCCESSFUL, [](ZKWAuthHandler& h, const base::Notification&) { h.logoutSuccessful(); });
    observe(ZKPN_COMPANY_WILL_CLOSE, [](ZKWAuthHandler& h, const base::Notification&) { h.handleCompanyClose(); });
    observe(kZKWStatusNotification, [](ZKWAuthHandler& h, const base::Notification& notification) {
        // A sender of any other type is ignored.
        if (auto request = std::dynamic_pointer_cast<ZKWWebStatusRequest>(notification.senderObject()))
            h.handleStatusUpdate(request->getMessage());
    });

    zkwConfig_ = ZKWConfigurationManager::sharedInstance()->configurationForKey(className());
    // Only a text counts; a number of any kind leaves the limit at 1.
    if (const auto* limit = zkwConfig_.get("ZKW_HYDRATION_FAILURE_LIMIT").asString())
        hydrationFailureLimit_ = static_cast<std::uint64_t>(base::Value(*limit).integerValue());
}

std::shared_ptr<ZKNCompanyController> ZKWAuthHandler::frontCompanyController() const {
    return ZKNCompaniesManager::sharedInstance()->frontCompanyController();
}

void ZKWAuthHandler::postWithContext(std::string_view name) const {
    // The company context goes along as the sender, so that observers can tell which company the
    // event concerns.
    base::NotificationCenter::defaultCenter().post(name, std::static_pointer_cast<void>(userCompanyContext()));
}

base::Error ZKWAuthHandler::hydrationError(std::int64_t code, std::string_view subtype) {
    // The subtype travels in the user info; hydrationFailedWithError() reads it back as the
    // tracked "Reason".
    return base::Error(ZKPError::zkpErrorDomain(), code,
                       base::Dictionary{{std::string(kZKW_HYDRATION_ERROR_SUBTYPE), base::Value(std::string(subtype))}});
}

// ---- Notification handlers

void ZKWAuthHandler::applicationWentOffline() { stopHydration(); }

void ZKWAuthHandler::applicationWentOnline() {
    auto front = frontCompanyController();
    const auto signOn = front ? front->signOnManager() : nullptr;
    // During a login nothing is started here, because loginSuccessful() hydrates when it ends. A
    // state other than 0 means the cookies are already there.
    if ((signOn && signOn->loginInProgress()) || zkwWebAuthState_ != 0) return;
    hydrate();
}

void ZKWAuthHandler::loginSuccessful() {
    // A new login makes the earlier web session void, even if hydrate() then declines to start.
    zkwWebAuthState_ = 0;
    hydrate();
}

void ZKWAuthHandler::logoutSuccessful() {
    // State 0 means no web session has been established, so there is nothing to sign out of.
    if (zkwWebAuthState_ == 0) return;
    cancelSession();
    stopGuardTimer();
    performanceTimer_->logInfo(std::string("Logout canceled loading ZKW"));
    signOut();
}

// Without observations, later login or connection events no longer reach this handler. A run
// already under way still ends by its reply or by the guard.
void ZKWAuthHandler::handleCompanyClose() { observations_.clear(); }

void ZKWAuthHandler::terminateWebOperations() { observations_.clear(); }

void ZKWAuthHandler::handleStatusUpdate(const std::string& message) {
    // The message is compared without regard to case; a message other than these two is ignored.
    if (base::asciiEqualsIgnoringCase(message, "session_expired")) {
        (void)rehydrate();  // a refusal is the company session's to act on when it asks itself
    } else if (base::asciiEqualsIgnoringCase(message, "page-ready")) {
        // A page that came up proves the session works, so the allowance of retries starts again.
        // hydrationDone() does not reset the count: cookies that arrive but expire at once must
        // still run into the limit.
        failedHydrations_ = 0;
    }
}

// ---- Hydration

void ZKWAuthHandler::hydrate() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (ZKWCommon::isAppTurnedAway() || isHydrating_) return;
    // Refuses only above the limit, while rehydrate() already refuses at it. With a limit of 1, a
    // first rehydrate raises the count from 0 to 1 and passes here; a second one finds 1 >= 1 and
    // is turned down.
    if (failedHydrations_ > static_cast<std::int64_t>(hydrationFailureLimit_)) return;
    // Cancels whatever the previous session still had outstanding, so that an old reply cannot
    // decide the new run.
    createNewSession();
    auto front = frontCompanyController();
    if (front && front->isOnline()) {
        startBrowserSessionHydration();
    } else {
        ZKP_LOG_INFO(std::string("Offline: no hydration"));
    }
}

void ZKWAuthHandler::createNewSession() {
    cancelSession();
    // Callbacks are delivered on the main queue, in keeping with the sequence check in the reply
    // handler.
    defaultSession_ = net::URLSession::make(net::URLSessionConfiguration::defaultConfiguration(),
                                            std::make_shared<SessionDelegate>(weak_from_this()),
                                            base::DispatchQueue::main());
}

void ZKWAuthHandler::cancelSession() {
    // The pointer stays set to the cancelled session; createNewSession() replaces it before the
    // next run.
    if (defaultSession_) defaultSession_->invalidateAndCancel();
}

void ZKWAuthHandler::startBrowserSessionHydration() {
    base::NotificationCenter::defaultCenter().post(kZKW_HYDRATION_WILL_START);
    zkwWebAuthState_ = 0;
    // From here on further calls of hydrate() return at once, until the run succeeds, fails or is
    // stopped.
    isHydrating_ = true;
    // A guard left from an earlier run would otherwise fire into this one.
    stopGuardTimer();
    const double interval =
        ZKPAppConfig::sharedInstance()->getServer() == ZKPServerEnvironmentDevInt ? kDevIntGuardInterval : kGuardInterval;
    std::weak_ptr<ZKWAuthHandler> weak = weak_from_this();
    // Armed before the request goes out, because hydrateToHome() can return without sending
    // anything and then only the guard ends the run. It fires once.
    hydrationTimeoutTimer_ = base::Timer::scheduled(interval, false, [weak](base::Timer&) {
        if (auto handler = weak.lock()) handler->hydrationTimeout();
    });
    hydrateToHome();
}

void ZKWAuthHandler::hydrateToHome() {
    ZKWCommon::perfTimeLog(std::string("ZKWPerfStartupLog, Hydration Start"), false);
    auto context = userCompanyContext();
    auto realm = context ? context->currentRealm() : nullptr;
    // A missing context, realm or id becomes an empty string, which is then looked up like any
    // other id.
    const std::string realmId = realm ? realm->id().value_or("") : std::string();
    // A realm the manager does not know means the user has been signed out, so a new login is
    // asked for instead of sending a request.
    if (!ZKPRealmManager::sharedInstance()->getRealmWithId(realmId)) {
        ZKP_LOG_WARNING(base::format("We were signed out: currentRealm is nil, currentRealmId=%@", realmId));
        stopHydration();  // nothing is outstanding: the guard must not report a time-out later
        signOut();
        relogin();
        return;
    }
    auto fetcher = URLDataFetchManager::sharedInstance();
    const auto base = fetcher->getHydrateBaseUrl();
    std::optional<std::string> url;
    auto front = frontCompanyController();
    auto accountant = front ? front->zktContext() : nullptr;
    // The status is checked as well as the id, since the id can be set on its own by
    // setSavedAccountantRealmId().
    const auto accountantRealmId = accountant && accountant->accountantStatus() == ZKTContext::kStatusAccountant
                                       ? accountant->getAccountantRealmId()
                                       : std::nullopt;
    // An accountant working in a client's company needs both realms: with current realm 123 and
    // own realm 456, the client URL gets 123 first and 456 second. If the environment has no
    // client URL, the plain one is not tried in its place.
    if (accountantRealmId && *accountantRealmId != realmId) {
        if (auto client = fetcher->getZOVClientHydrateBaseUrl()) url = base::format(*client, realmId, *accountantRealmId);
    } else if (base) {
        // Here the accountant's realm is either absent or equal to the current one, so the URL
        // gets the current realm id in both cases.
        url = base::format(*base, accountantRealmId.value_or(realmId));
    }
    auto parsed = url ? net::URL::parse(*url) : std::nullopt;
    if (!parsed) {
        // Nothing can be sent; the guard reports the failure.
        ZKP_LOG_ERROR(base::format("No hydrate URL for the environment (%@)", url.value_or("")));
        return;
    }
    // The local cache is bypassed, because the reply has to come from the server itself.
    net::URLRequest request(*parsed, net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, kRequestTimeout);
    request.setHTTPMethod("GET");
    // The headers are made for the current realm, also when the URL names an accountant's realm
    // beside it. Without a manager the request goes out unauthorized.
    if (auto manager = OAuthManagerInterface::shared()) request = manager->addWebAuthorizationHeaders(request, realmId);
    track("Login", "HydrationStarted", std::nullopt);
    if (!defaultSession_) createNewSession();
    defaultSession_->dataTask(std::move(request))->resume();
}

// Moves the base URL to the host named by the reply, given as an absolute URL text. None,
// unparsable text and an unchanged host leave it as it is.
void ZKWAuthHandler::moveToHostOf(const std::optional<std::string>& text) {
    auto url = text ? net::URL::parse(*text) : std::nullopt;
    const auto host = url ? url->host() : std::nullopt;
    if (!host || host->empty()) return;  // a relative Location changes nothing
    auto current = net::URL::parse(ZKWCommon::getZkwBaseUrl());
    const auto currentHost = current ? current->host() : std::nullopt;
    // Host names are compared without regard to case, so a mere difference in spelling triggers no
    // reload.
    if (!currentHost || base::asciiEqualsIgnoringCase(*currentHost, *host)) return;
    // The host comes from a reply, so it is taken only with https and when isFromTavrik() accepts
    // it. A refused host does not fail the run: the caller goes on to hydrationDone() with the old
    // base.
    if (!base::asciiEqualsIgnoringCase(url->scheme(), "https") || !isFromTavrik(*url)) {
        ZKP_LOG_WARNING(base::format("Hydration reply names a host that is not the service's; staying on %@: %@",
                                     *currentHost, url->absoluteString()));
        return;
    }
    // Only scheme and host are taken over; a port, path or query in the reply is dropped.
    ZKWCommon::setZkwBaseHostURI(base::format("%@://%@", url->scheme(), *host));
    auto companyContext = ZKNCompaniesManager::sharedInstance()->frontUserCompanyContext();
    // Posted after the base has changed, so that views reloading in response pick up the new host.
    base::NotificationCenter::defaultCenter().post(WebViewsMustReloadNotification,
                                                   std::static_pointer_cast<void>(companyContext),
                                                   base::Dictionary{{std::string(kFULL_REFRESH_REQUIRED), base::Value(true)}});
}

// Reached from several session callbacks, and possibly more than once for one task. The status
// code alone decides how the run ends.
void ZKWAuthHandler::handleNSURLSessionReponse(const std::shared_ptr<net::URLResponse>& response,
                                               std::uint64_t taskIdentifier) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    auto http = net::asHTTP(response);
    // A task that failed before any HTTP reply ends here, without being marked as handled.
    if (!http) return;
    // One decision per task: its later callbacks carry the same reply.
    if (!handledTasks_.insert(taskIdentifier).second) return;
    const int status = http->statusCode();
    // Of the redirects only 302 is a success; others, such as 301 or 307, fall to the default and
    // count as a server error.
    switch (status) {
    case 200:
    case 302:
        // The host is settled before hydrationDone() announces success, so observers that load
        // pages then use the new base. For a 200 the reply's own URL names the host, for a 302 the
        // Location header does.
        moveToHostOf(status == 200 ? std::optional(http->url().absoluteString()) : http->valueForHTTPHeaderField("Location"));
        (void)ZKWCommon::saveZKWVersionAndCheckForChange(*http);  // the change is tracked there
        hydrationDone();
        break;
    case 401:
        ++failedHydrations_;
        // Clears the hydrating flag before the new login; otherwise the hydrate() that follows a
        // successful login would return at once.
        stopHydration();
        postWithContext(kZKW_HYDRATION_FAILED);
        // With a limit of 1, the first 401 makes the count 1 and leads to a new login; a second
        // makes it 2 and shows the error. After a rehydrate, which has already counted 1, the
        // first 401 shows the error.
        if (failedHydrations_ <= static_cast<std::int64_t>(hydrationFailureLimit_)) {
            relogin();
        } else {
            hydrationFailedWithError(hydrationError(kZKWHydrationUnauthorizedErrorCode, kZKW_UNAUTHORIZED), response);
        }
        break;
    case 400:
    case 403:
    case 408:
    case 504:
        // These replies do not raise the failure count; only a 401 and rehydrate() do.
        hydrationFailedWithError(hydrationError(kZKWHydrationFailedErrorCode, kZKW_GOT_HTTP_ERROR), response);
        break;
    case 404:
        // Same error code as above, but a subtype of its own tells this case apart.
        hydrationFailedWithError(hydrationError(kZKWHydrationFailedErrorCode, kZKW_CLASSIC_COMPANY_ERROR), response);
        break;
    default:
        hydrationFailedWithError(hydrationError(kZKWHydrationServerErrorCode, kZKW_GOT_HTTP_ERROR), response);
        break;
    }
}

void ZKWAuthHandler::hydrationTimeout() {
    ZKP_LOG_WARNING(base::format("Timed out. zkwWebAuthState %u", static_cast<std::uint32_t>(zkwWebAuthState_)));
    // Cancelled before the failure is reported, so that the request is no longer running when the
    // error is shown.
    cancelSession();
    isHydrating_ = false;
    performanceTimer_->logInfo(std::string("Hydration timeout loading ZKW"));
    // There is no reply to pass on, so the tracked event has neither "feature" nor "responseCode".
    hydrationFailedWithError(hydrationError(kZKWHydrationFailedErrorCode, kZKW_TIMED_OUT), nullptr);
}

void ZKWAuthHandler::hydrationFailedWithError(const base::Error& error, const std::shared_ptr<net::URLResponse>& response) {
    // A cancelled request is not a failure; it leaves the state, the timer and the user alone.
    if (error.code() == kCancelledErrorCode) return;
    stopHydration();
    ZKP_LOG_ERROR(base::format("Hydration failed: %@ (%ld)", error.localizedDescription(), error.code()));
    base::Dictionary segments = trackingSegmentsForErrorResponse(response);
    if (const auto* subtype = error.userInfo().get(kZKW_HYDRATION_ERROR_SUBTYPE).asString()) {
        segments.set("Reason", base::Value(*subtype));
        ZKP_LOG_WARNING(base::format("Hydration error subtype: %@", *subtype));
    }
    postWithContext(kZKW_HYDRATION_FAILED);
    track("Login", "ReHydrationFailed", segments);
    stopGuardTimer();
    // Without a front company window the failure is only logged, posted and tracked.
    if (auto front = frontCompanyController()) {
        if (error.domain() == ZKPError::zkpErrorDomain()) {
            front->presentRehydrationError(error);
        } else {
            // The window gets errors of the application's own domain only; a foreign error is
            // wrapped and stays reachable as the underlying one.
            base::Error wrapped(ZKPError::zkpErrorDomain(), kZKWHydrationFailedErrorCode);
            wrapped.setUnderlyingError(error);
            front->presentRehydrationError(wrapped);
        }
    }
}

base::Dictionary ZKWAuthHandler::trackingSegmentsForErrorResponse(const std::shared_ptr<net::URLResponse>& response) const {
    base::Dictionary segments;
    if (response) {
        segments.set("feature", base::Value(response->url().absoluteString()));
        if (auto http = net::asHTTP(response)) {
            segments.set("responseCode", base::Value(static_cast<std::int64_t>(http->statusCode())));
            if (http->statusCode() > 399) ZKP_LOG_WARNING(base::format("HTTP statusCode %@", http->statusCode()));
        }
    }
    auto front = frontCompanyController();
    // No front company counts as offline.
    segments.set("offline", base::Value(!(front && front->isOnline())));
    segments.set("signedIn", base::Value(isSessionHydrated()));
    return segments;
}

void ZKWAuthHandler::hydrationDone() {
    // The cookies came with the reply's headers, so the rest of the exchange is not needed.
    cancelSession();
    // State, flag and guard are settled before the notification, so an observer that starts
    // another hydration from it is not refused as if this one were still running.
    zkwWebAuthState_ = 1;
    isHydrating_ = false;
    stopGuardTimer();
    postWithContext(kZKW_HYDRATION_SUCCESSFUL);
    track("Login", "HydrationCookieReceived", std::nullopt);
    performanceTimer_->logInfo(std::string("Finished full hydration cycle. ZKW cookies are loaded and ready to go."));
}

// Tries to renew an expired web session. True means a run is already going or has been asked for;
// false means there is no connection or the tries are used up.
bool ZKWAuthHandler::rehydrate() {
    if (!ZKPAppContext::isInternetReachable_synchronous()) return false;
    // Checked before the count, so that several pages reporting an expired session during one run
    // use up a single try.
    if (isHydrating_) return true;
    if (failedHydrations_ >= static_cast<std::int64_t>(hydrationFailureLimit_)) {
        track("Login", "ReHydrationThrottled", std::nullopt);
        return false;
    }
    ++failedHydrations_;
    // Wiped before the new run, so that pages stored under the expired session are not used again.
    ZKWWebCachingManager::wipeOutZKWCurrentCacheFolder();
    hydrate();
    return true;
}

void ZKWAuthHandler::relogin() {
    auto front = frontCompanyController();
    auto signOn = front ? front->signOnManager() : nullptr;
    if (!signOn) return;
    // A synchronous dispatch to the main queue from the main thread would wait for itself forever,
    // hence the direct call there.
    if (base::Thread::isMainThread()) {
        signOn->relogin(nullptr);
    } else {
        base::DispatchQueue::main()->sync([signOn] { signOn->relogin(nullptr); });
    }
}

void ZKWAuthHandler::stopGuardTimer() {
    if (hydrationTimeoutTimer_) hydrationTimeoutTimer_->invalidate();
    // Invalidated first, then released: letting go of the pointer alone need not stop a scheduled
    // timer.
    hydrationTimeoutTimer_.reset();
}

void ZKWAuthHandler::stopHydration() {
    isHydrating_ = false;
    stopGuardTimer();
    // State 0 lets applicationWentOnline() start a new run when the connection returns.
    zkwWebAuthState_ = 0;
}

void ZKWAuthHandler::signOut() {
    zkwWebAuthState_ = 0;
    // Cookies and cached replies both belong to the old session; either one left behind could show
    // its data to the next user.
    ZKWCommon::clearTavrikCookies();
    net::URLCache::shared()->removeAllCachedResponses();
}

// ---- Developer environment

void ZKWAuthHandlerDevEnv::signIn() {
    // Goes straight to the success step: no request is sent and no reply awaited.
    stopGuardTimer();
    hydrationDone();
}

void ZKWAuthHandlerDevEnv::hydrationDone() {
    // The state is set before the notification, as in the base class, but no session is cancelled
    // and no event tracked.
    zkwWebAuthState_ = 1;
    stopGuardTimer();
    postWithContext(kZKW_HYDRATION_SUCCESSFUL);
}

void ZKWAuthHandlerDevEnv::loginSuccessful() { signIn(); }

bool ZKWAuthHandlerDevEnv::rehydrate() {
    // Neither the connection nor the failure limit is consulted, so the answer is true each time.
    track("Login", "HydrationStarted", base::Dictionary{{"ZKW", base::Value("DevEnv")}});
    signIn();
    return true;
}

bool ZKWAuthHandlerDevEnv::isZkwRealmPickerLoaded(web::ScriptEvaluator& page) {
    // The script relies on the page's own "$" function and yields "yes" once the list's container
    // exists; any other result counts as not loaded.
    const std::string script = base::format("($('#company-list-container').length > 0) ? '%@' : 'no'", "yes");
    return page.evaluateScript(script) == "yes";
}
