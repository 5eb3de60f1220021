#include "zkw/ZKWCommon.h"

#include <algorithm>
#include <mutex>

#include "app/ZKPUserCompanyContext.h"
#include "base/Ascii.h"
#include "base/Bundle.h"
#include "base/Format.h"
#include "base/ProcessInfo.h"
#include "base/Strings.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPServerEnvironment.h"
#include "net/HTTPCookie.h"
#include "net/HTTPURLResponse.h"
#include "net/LoadingContext.h"
#include "net/URLResponse.h"
#include "oauth/OAuthMobileApp.h"
#include "oauth/OAuthRealmInfo.h"
#include "oauth/ZKPRealmManager.h"
#include "utilities/Dictionary+Helpers.h"
#include "utilities/String+Helpers.h"
#include "utilities/URL+Helpers.h"
#include "utilities/URLDataFetchManager.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPPerformanceTimer.h"
#include "utilities/ZKPUtilities.h"
#include "web/ScriptEvaluator.h"
#include "web/WebView.h"
#include "zkw/ZKWAppShellInterface.h"
#include "zkw/ZKWConfigurationManager.h"

namespace {

// The maker's download host carries one static-content tree for production and one for development.
constexpr std::string_view kStaticContentHostLabel = "download";
constexpr std::string_view kProductionTree = "/desktop/prod/";
constexpr std::string_view kDevelopmentTree = "/desktop/dev/";
constexpr std::string_view kTermsOfServicePath = "/legal/terms-of-service";
constexpr std::string_view kDefaultVersionHeader = "ZKW-VERSION";

std::string infoText(std::string_view key) {
    return base::Bundle::main()->objectForInfoDictionaryKey(key).stringValue();
}

std::int64_t environment() { return ZKPAppConfig::sharedInstance()->getServer(); }

base::Dictionary section() { return ZKWConfigurationManager::sharedInstance()->configurationForKey(ZKWCommon::kSection); }

base::Dictionary table(std::string_view name, bool withDefaults) {
    return ZKWConfigurationManager::sharedInstance()->configurationForKey(name, withDefaults);
}

// A table entry as text: strings as they are, numbers as their digits; none for anything else or "".
std::optional<std::string> entryText(const base::Dictionary& dictionary, std::string_view key) {
    const base::Value& value = dictionary.get(key);
    if (!value.isString() && (!value.isNumber() || value.isBool())) return std::nullopt;
    std::string text = value.stringValue();
    if (text.empty()) return std::nullopt;
    return text;
}

std::string tagKey(std::int64_t tag) { return base::format("%ld", static_cast<long>(tag)); }

std::optional<std::string> warnUnknown(std::string_view format, std::int64_t tag) {
    ZKP_LOG_WARNING(base::format(format, static_cast<long>(tag)));
    return std::nullopt;
}

// Tag to nav item code through `codes`, code to path through "ZKWNavItemCodes".
std::optional<std::string> pathThroughCodes(const base::Dictionary& codes, std::int64_t tag) {
    auto code = entryText(codes, tagKey(tag));
    if (!code) return std::nullopt;
    return entryText(ZKWCommon::getZKWNavItemCodes(), *code);
}

// The front company's realm record, when there is a front company session.
std::shared_ptr<OAuthRealmInfo> frontRealmRecord(const std::shared_ptr<ZKPUserCompanyContext>& context) {
    auto current = context->currentRealm();
    if (!current) return nullptr;
    return ZKPRealmManager::sharedInstance()->getRealmWithId(current->id());
}

std::shared_ptr<ZKPUserCompanyContext> frontContext() {
    auto shell = ZKWAppShellInterface::shared();
    return shell ? shell->frontUserCompanyContext() : nullptr;
}

std::optional<ZKWAppShellInterface::CompanySession> frontSession() {
    auto shell = ZKWAppShellInterface::shared();
    return shell ? shell->frontCompanySession() : std::nullopt;
}

void track(const std::string& category, const std::string& action, std::optional<base::Dictionary> segments) {
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackEvent(category, action, segments);
}

void addSessionAndCaller(base::Dictionary& segments, const std::optional<std::string>& className,
                         const std::optional<std::string>& selector, bool always) {
    auto session = frontSession();
    if (session || always) {
        segments.set("offline", base::Value(session ? !session->isOnline : true));
        segments.set("signedIn", base::Value(session ? session->isSessionHydrated : false));
    }
    segments.set("rtmClass", base::Value(className.value_or("unknown")));
    segments.set("rtmSelector", base::Value(selector.value_or("unknown")));
}

bool isProductionCookieEnvironment() {
    const auto env = environment();
    return env == ZKPServerEnvironmentProduction || env == ZKPServerEnvironmentGolden;
}

std::optional<std::string> realmIdFromCookie(std::string_view nameKeyStem) {
    const auto config = section();
    const std::string nameKey = base::format("%@%@", nameKeyStem, isProductionCookieEnvironment() ? "_PROD" : "_PREPROD");
    auto name = config.get(nameKey).asString();
    auto domain = config.get("ZKW_URL_TAVRIK_COM").asString();
    return ZKWCommon::getCookieValue(name ? std::optional<std::string>(*name) : std::nullopt,
                                     domain ? std::optional<std::string>(*domain) : std::nullopt);
}

}  // namespace

// --- identity and channel ---

std::string ZKWCommon::getUserAgent(const web::WebView& webView) {
    auto base = net::URL::parse(getZkwBaseUrl());
    if (!base) base = net::URL::parse("about:blank");
    const std::string own = base ? webView.userAgentForURL(*base) : std::string();
    return base::format("%@ %@ %@/%@ (%@)", own, "TavrikEmbedded", ZKPUtilities::getAppName(),
                        infoText("CFBundleShortVersionString"), getDistributionChannel());
}

std::string ZKWCommon::getDistributionChannel() { return infoText("Channel"); }
bool ZKWCommon::isAppStoreDistributionChannel() { return getDistributionChannel() == "AppStore"; }
bool ZKWCommon::isZKWWebDistributionChannel() { return getDistributionChannel() == "ZKWWeb"; }
bool ZKWCommon::isRetailDistributionChannel() { return getDistributionChannel() == "Retail"; }

std::string ZKWCommon::getAppVersionString() {
    return base::format("%@ (%@) (%@) (%@)", infoText("CFBundleShortVersionString"), infoText("CFBundleVersion"),
                        getDistributionChannel(), getWebkitVersion());
}

std::string ZKWCommon::getWebkitVersion() { return {}; }

// --- URLs ---

std::string ZKWCommon::getZkwBaseUrl() {
    auto context = frontContext();
    if (!context) return {};
    if (auto record = frontRealmRecord(context)) {
        std::optional<std::string> text;
        if (auto service = record->service(); service && service->baseUri() && !service->baseUri()->empty())
            text = service->baseUri();
        else
            text = record->baseURI();
        if (text) {
            if (auto url = net::URL::parse(*text)) {
                if (auto host = url->host(); host && !host->empty()) return base::format("https://%@", *host);
            }
        }
    }
    return zkwUrlStringForKey(section(), URLDataFetchManager::zkwBaseUrlKeyForEnvironment(environment()));
}

void ZKWCommon::setZkwBaseHostURI(const std::optional<std::string>& uri) {
    if (!uri) return;
    auto context = frontContext();
    if (!context) return;
    auto record = frontRealmRecord(context);
    if (!record) return;
    if (auto service = record->service()) service->setBaseUri(uri);
}

std::string ZKWCommon::getStaticContentHost() {
    auto domains = tavrikDomains();
    if (domains.empty()) return {};
    return base::format("%@.%@", kStaticContentHostLabel, domains.front());
}

// Always over https: the configuration and resources fetched from here steer the web views.
std::string ZKWCommon::getStaticContentURL() {
    const std::string host = getStaticContentHost();
    if (host.empty()) return {};
    const bool production = environment() == ZKPServerEnvironmentProduction;
    return base::format("https://%@%@", host, production ? kProductionTree : kDevelopmentTree);
}

std::string ZKWCommon::getResourcesServer() {
    const std::string root = getStaticContentURL();
    if (root.empty()) return {};
    return root + "resources";
}

std::string ZKWCommon::getConfigJsonUrl() {
    const std::string root = getStaticContentURL();
    if (root.empty()) return {};
    return root + "config" + base::format("/%@/%@", infoText("CFBundleShortVersionString"), "Config.json");
}

std::string ZKWCommon::getWebSignUpUrlKey(bool embedded) {
    switch (environment()) {
    case ZKPServerEnvironmentRTB: return embedded ? "ZKW_SIGNUP_URL_E2E" : "ZKW_BROWSER_SIGNUP_URL_E2E";
    case ZKPServerEnvironmentProduction: return embedded ? "ZKW_SIGNUP_URL_PROD" : "ZKW_BROWSER_SIGNUP_URL_PROD";
    default: return embedded ? "ZKW_SIGNUP_URL_QA" : "ZKW_BROWSER_SIGNUP_URL_QA";
    }
}

std::string ZKWCommon::getForgotPasswordUrl() { return getZkwBaseUrl() + "/redir/recoverLogin"; }

std::string ZKWCommon::getTermsOfServiceUrl() {
    auto domains = tavrikDomains();
    if (domains.empty()) return {};
    return base::format("https://www.%@%@", domains.front(), kTermsOfServicePath);
}

std::optional<net::URL> ZKWCommon::linkEquivalentURL(const std::optional<std::string>& link) {
    const std::string appPath = zkwUrlStringForKey(section(), "app");
    const std::string base = getZkwBaseUrl();
    std::string text;
    if (!link || link->empty())
        text = base;
    else if (!appPath.empty() && link->starts_with(appPath))
        text = base::format("%@%@", base, *link);
    else if (link->starts_with("http:") || link->starts_with("https:"))
        text = *link;
    else
        text = base + appPath + *link;
    return net::URL::parse(text);
}

// --- page checks ---

bool ZKWCommon::refreshViewData(web::ScriptEvaluator& page) {
    if (page.evaluateScript("typeof zkw.embeddedController.resetActiveView") != "function") return false;
    return page.evaluateScript("zkw.embeddedController.resetActiveView()") == "true";
}

bool ZKWCommon::isPageDirty(web::ScriptEvaluator& page) {
    if (page.evaluateScript("typeof zkw.embeddedController.isActiveViewDirty") != "function") return false;
    if (!isTrue(page.evaluateScript("zkw.embeddedController.isActiveViewDirty();"))) return false;
    return !isTrue(page.evaluateScript("zkw.embeddedController.isLoading();"));
}

// --- performance log ---

std::shared_ptr<ZKPPerformanceTimer> ZKWCommon::performanceTimer() {
    static std::once_flag once;
    static std::shared_ptr<ZKPPerformanceTimer> timer;
    std::call_once(once, [] { timer = ZKPPerformanceTimer::timer(); });
    return timer;
}

void ZKWCommon::perfTimeLog(const std::optional<std::string>& task, bool resetAll) {
    auto timer = performanceTimer();
    if (resetAll)
        timer->reset();
    else
        timer->stop();
    const auto arguments = base::ProcessInfo::shared().arguments();
    if (std::ranges::find(arguments, kLaunchArgumentLogPerformance) != arguments.end())
        ZKP_LOG_INFO(base::format("%@, %f, %f", task.value_or("<TaskName>"), timer->lapDuration(), timer->totalDuration()));
    timer->play();
}

// --- analytics segments ---

base::Dictionary ZKWCommon::trackingSegmentsForError(const std::optional<base::Error>& error,
                                                     const std::optional<std::string>& resourceId,
                                                     const std::optional<std::string>& className,
                                                     const std::optional<std::string>& selector) {
    base::Dictionary segments;
    if (error) {
        if (const auto* failing = error->userInfo().get(base::kFailingURLStringKey).asString())
            segments.set("feature", base::Value(*failing));
        segments.set("errorDescription", base::Value(error->localizedDescription()));
        segments.set("errorCode", base::Value(error->code()));
        segments.set("errorType", base::Value(getErrorType(error->code())));
    }
    if (resourceId) segments.set("resourceId", base::Value(*resourceId));
    addSessionAndCaller(segments, className, selector, false);
    return segments;
}

base::Dictionary ZKWCommon::trackingSegmentsForErrorResponse(const std::shared_ptr<net::URLResponse>& response,
                                                             const std::optional<std::string>& resourceId,
                                                             const std::optional<std::string>& className,
                                                             const std::optional<std::string>& selector) {
    base::Dictionary segments;
    if (response) {
        segments.set("feature", base::Value(response->url().absoluteString()));
        if (auto http = net::asHTTP(response)) segments.set("responseCode", base::Value(std::int64_t{http->statusCode()}));
    }
    if (resourceId) segments.set("resourceId", base::Value(*resourceId));
    addSessionAndCaller(segments, className, selector, true);
    return segments;
}

std::string ZKWCommon::getErrorType(std::int64_t code) {
    switch (code) {
    case 43: return "RehydrationFailedSession";
    case 56: return "HydrationServerError";
    case 57: return "HydrationAuthorizationError";
    default: return "Unknown";
    }
}

// --- routes ---

std::vector<std::string> ZKWCommon::getTypeAndId(std::string_view route) {
    std::vector<std::string> result{"", ""};
    auto parts = base::split(route, '?');
    if (parts.size() != 2) return result;
    result[0] = base::asciiLowercased(parts[0]);
    auto parameter = base::split(parts[1], '=');
    if (parameter.size() == 2 && parameter[0] == "txnId") result[1] = std::string(parameter[1]);
    return result;
}

bool ZKWCommon::isPathForExistingTransaction(std::string_view route) {
    auto typeAndId = getTypeAndId(route);
    return !typeAndId[0].empty() && !typeAndId[1].empty();
}

// --- menu paths ---

std::optional<std::string> ZKWCommon::zkwReportPathForMenuTagId(std::int64_t tag, bool useRedesign) {
    const bool redesign = useRedesign && section().get("CAN_USE_REDESIGNED_REPORTS").boolValue();
    if (auto path = entryText(redesign ? getRedesignedZKWReports() : getZKWReports(), tagKey(tag))) return path;
    return warnUnknown("Unable to find report path for unknown CompanyActionTypeTag %ld", tag);
}

std::optional<std::string> ZKWCommon::zkwOpenNavPathForMenuTagId(std::int64_t tag) {
    if (tag == 60) return "search";
    return warnUnknown("Unable to navigate for unknown CompanyActionTypeTag %ld", tag);
}

std::optional<std::string> ZKWCommon::zkwGlobalPathForMenuTagId(std::int64_t tag) {
    if (tag == 310) return "zkw_global_help";
    if (tag == 300) return "zkw_global_feedback";
    return warnUnknown("Unable to navigate for unknown CompanyActionTypeTag %ld", tag);
}

std::optional<std::string> ZKWCommon::zkwCreatePathForMenuTagId(std::int64_t tag) {
    if (auto path = pathThroughCodes(getZKMenuCreate(), tag)) return path;
    return warnUnknown("Unable to create unknown CompanyActionTypeTag %ld", tag);
}

std::optional<std::string> ZKWCommon::zkwCompanyPathForMenuTagId(std::int64_t tag) {
    if (auto path = entryText(getZKMenuCompany(), tagKey(tag))) return path;
    return warnUnknown("Unable to navigate using unknown CompanyActionTypeTag %ld", tag);
}

std::optional<std::string> ZKWCommon::zkwNavigationPathForMenuTagId(std::int64_t tag) {
    if (auto path = pathThroughCodes(getZKMenuNavigate(), tag)) return path;
    return warnUnknown("Unable to navigate using unknown CompanyActionTypeTag %ld", tag);
}

base::Dictionary ZKWCommon::getZKMenuCreate() { return table("ZKMenuCreate", true); }
base::Dictionary ZKWCommon::getZKMenuCompany() { return table("ZKMenuCompany", true); }
base::Dictionary ZKWCommon::getZKMenuNavigate() { return table("ZKMenuNavigate", true); }
base::Dictionary ZKWCommon::getZKWNavItemCodes() { return table("ZKWNavItemCodes", false); }
base::Dictionary ZKWCommon::getZKWReports() { return table("ZKMenuReports", false); }
base::Dictionary ZKWCommon::getRedesignedZKWReports() { return table("ZKMenuRedesignedReports", false); }
base::Dictionary ZKWCommon::getZKWTokenLookupDictionary() { return table("ZKWTokenLookupDictionary", false); }

// --- service version ---

namespace {
std::string versionHeaderName() {
    std::string configured = section().get("ZKWVersionHeader").stringValue();
    return configured.empty() ? std::string(kDefaultVersionHeader) : configured;
}
}  // namespace

bool ZKWCommon::saveZKWVersionAndCheckForChange(const net::HTTPURLResponse& response) {
    const bool changed =
        ZKPUtilities::saveZKWVersionFromResponseHeaders(response.allHeaderFields().dictionary(), versionHeaderName());
    if (changed) track("General", "ZKWVersionChanged", std::nullopt);
    return changed;
}

std::string ZKWCommon::getZKWVersionFromResponse(const net::HTTPURLResponse& response) {
    return response.valueForHTTPHeaderField(versionHeaderName()).value_or("");
}

// --- cookies ---

bool ZKWCommon::cookieDomainMatches(std::string_view cookieDomain, std::string_view domain) {
    if (cookieDomain.starts_with('.')) cookieDomain.remove_prefix(1);
    if (domain.starts_with('.')) domain.remove_prefix(1);
    if (domain.empty() || cookieDomain.empty()) return false;
    return net::HTTPCookie::domainMatches(base::asciiLowercased(cookieDomain), base::asciiLowercased(domain));
}

void ZKWCommon::clearTavrikCookies() {
    const auto config = section();
    const auto* domain = config.get("ZKW_URL_TAVRIK_COM").asString();
    if (!domain || domain->empty()) return;
    auto& store = net::LoadingContext::shared()->cookieStorage();
    for (const auto& cookie : store.cookies()) {
        if (!cookieDomainMatches(cookie.domain(), *domain)) continue;
        if (!ZKWConfigurationManager::stringContainsPattern(cookie.name(), "AUTH_COOKIES_PATTERNS", kSection)) continue;
        if (auto deleted = store.deleteCookie(cookie); !deleted)
            ZKP_LOG_ERROR(base::format("Unable to delete the cookie %@: %@", cookie.name(), deleted.error().description()));
    }
}

std::optional<std::string> ZKWCommon::getCookieValue(const std::optional<std::string>& name,
                                                     const std::optional<std::string>& domain) {
    if (!name || !domain) return std::nullopt;
    std::optional<std::string> value;
    for (const auto& cookie : net::LoadingContext::shared()->cookieStorage().cookies())
        if (cookieDomainMatches(cookie.domain(), *domain) && cookie.name().find(*name) != std::string::npos)
            value = cookie.value();
    return value;
}

std::optional<std::string> ZKWCommon::getCurrentRealmIdFromZKWCookie() {
    return realmIdFromCookie("ZKW_CURRENT_REALMID_COOKIE_NAME");
}

std::optional<std::string> ZKWCommon::getAccountantRealmIdFromZKWCookie() {
    return realmIdFromCookie("ZKW_ACCOUNTANT_REALMID_COOKIE_NAME");
}

// --- turn-away and messages ---

bool ZKWCommon::isAppTurnedAway() {
    auto shell = ZKWAppShellInterface::shared();
    return shell && shell->isAppTurnedAway();
}

base::Dictionary ZKWCommon::getAppTurnedAwayProperties() {
    auto shell = ZKWAppShellInterface::shared();
    return shell ? shell->appTurnedAwayProperties() : base::Dictionary();
}

std::string ZKWCommon::internetRequiredErrorMessage(const std::optional<std::string>& task) {
    base::Dictionary segments;
    if (task) segments.set("Reason", base::Value(*task));
    track("General", "InternetRequiredError", segments);
    auto config = ZKPAppConfig::sharedInstance();
    const auto part1 = config->localizedStringForKey(std::string("GENERAL.NO_INTERNET_PART1.LABEL"),
                                                     std::string("You need an Internet connection in order to"),
                                                     std::nullopt);
    const auto part2 = config->localizedStringForKey(std::string("GENERAL.NO_INTERNET_PART2.LABEL"),
                                                     std::string("Please check your Network System Preference and try again."),
                                                     std::nullopt);
    return base::format("%@ %@. %@", part1.value_or(""), task.value_or(""), part2.value_or(""));
}
