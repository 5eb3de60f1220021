/*
 * Watches each resource of a web view from first request to finish or failure. The identifier made
 * for the first request comes back with the later calls and supplies the URL and method for
 * tracking, cache resets and failed POSTs. The parent's class name selects the configuration
 * section, which holds the announced domains and the cache reset patterns. The parent may alter a
 * request before it is sent and hears of a finished load, except after the error statuses that end
 * the handling early.
 */
#include "zkw/ZKWWebResourceLoadDelegate.h"

#include <cstdint>

#include "base/Ascii.h"
#include "base/Format.h"
#include "base/SequenceChecker.h"
#include "net/HTTPURLResponse.h"
#include "net/URLError.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "utilities/URL+Helpers.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPNotificationHelper.h"
#include "web/DataSource.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWConfigurationManager.h"
#include "zkw/ZKWWebCachingManager.h"
#include "zkw/ZKWWebResourceLoadDelegateParent.h"

namespace {

// Without a shared tracker the event is dropped.
void track(const std::string& action, const base::Dictionary& segments) {
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackEvent("ZKWWeb", action, segments);
}

std::string identifierString(const base::Value& identifier, std::string_view key) {
    return identifier[key].stringValue();
}

std::shared_ptr<ZKNCompanyController> frontCompany() { return ZKNCompaniesManager::sharedInstance()->frontCompanyController(); }

}  // namespace

ZKWWebResourceLoadDelegate::ZKWWebResourceLoadDelegate(const std::shared_ptr<ZKWWebResourceLoadDelegateParent>& parent)
    : parent_(parent) {}

// The caller gets a strong pointer, so the parent stays alive while it is being used; null once
// the parent is gone.
std::shared_ptr<ZKWWebResourceLoadDelegateParent> ZKWWebResourceLoadDelegate::parent() const {
    ZK_DCHECK_MAIN_THREAD();
    std::lock_guard lock(lock_);
    return parent_.lock();
}

void ZKWWebResourceLoadDelegate::setParent(const std::shared_ptr<ZKWWebResourceLoadDelegateParent>& parent) {
    ZK_DCHECK_MAIN_THREAD();
    std::lock_guard lock(lock_);
    parent_ = parent;
}

// The name can be read when the parent is also a base::Object. Otherwise the result is empty,
// which zkwURLs and isCacheResetURL both take as "no section".
std::string ZKWWebResourceLoadDelegate::parentClassName() const {
    ZK_DCHECK_MAIN_THREAD();
    auto object = std::dynamic_pointer_cast<base::Object>(parent());
    return object ? object->className() : std::string();
}

base::Dictionary ZKWWebResourceLoadDelegate::zkwURLs() const {
    ZK_DCHECK_MAIN_THREAD();
    const std::string section = parentClassName();
    if (section.empty()) return {};
    return ZKWConfigurationManager::sharedInstance()->configurationForKey(section);
}

base::Value ZKWWebResourceLoadDelegate::identifierForInitialRequest(web::WebView&, const net::URLRequest& request, web::DataSource&) {
    ZK_DCHECK_MAIN_THREAD();
    // The method is kept beside the URL because the failure call gets no request, yet has to tell
    // a POST from other methods. A request without a URL is stored with empty text.
    return base::Value(base::Dictionary{
        {std::string(kIdentifierURLKey), base::Value(request.url() ? request.url()->absoluteString() : std::string())},
        {std::string(kIdentifierMethodKey), base::Value(request.httpMethod())}});
}

std::optional<net::URLRequest> ZKWWebResourceLoadDelegate::willSendRequest(web::WebView&, const base::Value& identifier,
                                                                           net::URLRequest request,
                                                                           const std::shared_ptr<net::URLResponse>& redirectResponse,
                                                                           web::DataSource& dataSource) {
    ZK_DCHECK_MAIN_THREAD();
    auto company = frontCompany();
    // In a development environment with caching switched off, the local cache is bypassed. This
    // comes before the parent is asked, so the parent sees the changed policy and has the last
    // word on the request.
    if (company && company->isInDevEnvironment() && !ZKWWebCachingManager::isCachingEnabled() &&
        request.cachePolicy() != net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData) {
        request.setCachePolicy(net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData);
    }
    auto owner = parent();
    // With the parent gone, the request is sent as it stands, including the policy set above.
    if (!owner) return request;
    return owner->handleResource(identifier, std::move(request), redirectResponse, dataSource);
}

void ZKWWebResourceLoadDelegate::didFinishLoadingFromDataSource(web::WebView&, const base::Value& identifier,
                                                                web::DataSource& dataSource) {
    ZK_DCHECK_MAIN_THREAD();
    static constexpr const char* kSelector = "webView:resource:didFinishLoadingFromDataSource:";
    // Null for a response that is not HTTP: the version and status steps are then skipped, while
    // the cache reset check and the parent's call still follow.
    auto response = std::dynamic_pointer_cast<net::HTTPURLResponse>(dataSource.response());
    if (response) (void)ZKWCommon::saveZKWVersionAndCheckForChange(*response);  // the version's observers hear of a change
    const auto& requested = dataSource.request().url();
    const auto& initial = dataSource.initialRequest().url();
    // The frame was redirected when its current request and its initial one differ in URL. A
    // missing URL compares as empty text, so two missing ones count as equal.
    const bool redirected = (requested ? requested->absoluteString() : std::string()) !=
                            (initial ? initial->absoluteString() : std::string());
    // This is the URL first asked for, before any redirect.
    const std::string resourceURL = identifierString(identifier, kIdentifierURLKey);
    // The status is judged for a document that was not redirected. After a redirect even a 404 is
    // neither tracked nor announced here, and the parent still hears that loading finished.
    if (response && !redirected) {
        const std::int64_t status = response->statusCode();
        const base::Dictionary section = zkwURLs();
        const base::Value domains = section.get(kEcosystemDomainsKey);
        switch (status) {
            // These statuses are logged, tracked and, for a listed domain, announced. The return
            // then skips both the cache reset and the parent's call.
            case 400:
            case 404:
            case 500:
                ZKP_LOG_WARNING(base::format("Server error: HTTP status %ld", status));
                track("ServerError", ZKWCommon::trackingSegmentsForErrorResponse(response, resourceURL, className(), kSelector));
                (void)postServerErrorNotification(response->url(), domains);  // hosts outside the list are not announced
                return;
            // Timeouts and unavailability take the same path as the errors above, under a tracking
            // action and a notification of their own.
            case 408:
            case 503:
            case 504:
                ZKP_LOG_WARNING(base::format("Server reponse problem: HTTP status %ld", status));
                track("ServerUnavailable",
                      ZKWCommon::trackingSegmentsForErrorResponse(response, resourceURL, className(), kSelector));
                (void)postServerUnavailableNotification(response->url(), domains);  // as above
                return;
            case 200:
                break;
            // Any other status, 403 for example, is logged and then handled like 200: the cache
            // reset check and the parent's call still run.
            default:
                ZKP_LOG_WARNING(base::format("unknown HTTP status %ld", status));
                break;
        }
    }
    // The test uses the URL first asked for, so a reset address that redirects elsewhere still
    // resets the cache.
    if (auto url = net::URL::parse(resourceURL); url && isCacheResetURL(*url)) {
        // The folder is wiped before the views are told to reload; in the other order a reload
        // could still meet the old files.
        ZKWWebCachingManager::wipeOutZKWCurrentCacheFolder();
        ZKPNotificationHelper::post(kWebViewsReloadOnRefreshNotification, nullptr);
    }
    if (auto owner = parent()) owner->handleResourceDidFinishLoading(identifier, dataSource);
}

void ZKWWebResourceLoadDelegate::didFailLoadingWithError(web::WebView&, const base::Value& identifier, const base::Error& error,
                                                         web::DataSource&) {
    ZK_DCHECK_MAIN_THREAD();
    auto company = frontCompany();
    // Failures are not tracked without a front company or while it is offline.
    if (!company || !company->isOnline()) return;
    auto segments = ZKWCommon::trackingSegmentsForError(error, identifierString(identifier, kIdentifierURLKey), className(),
                                                        "webView:resource:didFailLoadingWithError:fromDataSource:");
    // Cancelled loads leave here. With the method compared in lower case, "POST" and "post" are
    // both recorded, while a cancelled GET leaves no trace.
    if (error.code() == net::URLErrorCancelled) {
        // A cancelled POST is recorded, never sent again: the page may have submitted a transaction.
        if (base::asciiLowercased(identifierString(identifier, kIdentifierMethodKey)) == "post") track("PostRequestFailed", segments);
        return;
    }
    track("ResourceLoadFailed", segments);
}

// Posts at most one notification, however many entries match. For a list of a number and two
// matching domains, the number is skipped, the first domain posts and the second is not reached. A
// value that is not an array gives false.
bool ZKWWebResourceLoadDelegate::postForDomains(std::string_view name, const net::URL& url, const base::Value& domainArray) {
    const base::Array* domains = domainArray.asArray();
    if (!domains) return false;
    for (const auto& domain : *domains) {
        const std::string* listed = domain.asString();
        if (!listed || !isFromWebsite(url, *listed)) continue;
        ZKPNotificationHelper::post(name, nullptr);
        return true;
    }
    return false;
}

bool ZKWWebResourceLoadDelegate::postServerErrorNotification(const net::URL& url, const base::Value& domainArray) {
    return postForDomains(ZKPN_SERVER_ERROR, url, domainArray);
}

bool ZKWWebResourceLoadDelegate::postServerUnavailableNotification(const net::URL& url, const base::Value& domainArray) {
    return postForDomains(ZKPN_SERVER_IS_UNAVAILABLE, url, domainArray);
}

// The cheaper refusals come first: the patterns are consulted once the URL passes isFromTavrik and
// the parent has a section name.
bool ZKWWebResourceLoadDelegate::isCacheResetURL(const net::URL& url) const {
    ZK_DCHECK_MAIN_THREAD();
    if (!isFromTavrik(url)) return false;
    const std::string section = parentClassName();
    if (section.empty()) return false;
    // The patterns see the whole URL in lower case: "/App/Reset" is matched as "/app/reset".
    return ZKWConfigurationManager::stringMatchesRegularExpression(base::asciiLowercased(url.absoluteString()),
                                                                  kCacheResetURLPatternsKey, section);
}
