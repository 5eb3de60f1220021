#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Error.h"
#include "base/Value.h"
#include "net/URL.h"

class ZKPPerformanceTimer;
namespace net {
class HTTPURLResponse;
class URLResponse;
}  // namespace net
namespace web {
class ScriptEvaluator;
class WebView;
}  // namespace web

// The small services of everything tied to the service's web application: user agent and distribution
// channel, the service and static-content URLs, the page's embedded-controller checks, the shared
// performance log, analytics segments, route parsing, menu-tag paths, the service version header, the
// service's cookies and the turn-away switch. Class operations only; answers come from the "ZKWCommon"
// configuration section and the configuration's named tables.
class ZKWCommon {
public:
    ZKWCommon() = delete;

    static constexpr std::string_view kSection = "ZKWCommon";
    static constexpr std::string_view kLaunchArgumentLogPerformance = "-logPerformanceTiming";

    // Identity and channel.
    static std::string getUserAgent(const web::WebView& webView);
    // The Info.plist value "Channel" ("AppStore", "ZKWWeb", "Retail"); "" when missing.
    static std::string getDistributionChannel();
    static bool isAppStoreDistributionChannel();
    static bool isZKWWebDistributionChannel();
    static bool isRetailDistributionChannel();
    static std::string getAppVersionString();
    // There is no web engine framework bundle here: "".
    static std::string getWebkitVersion();

    // URLs.
    // "https://<host>" of the front company's realm record, else the environment's configured URL, else "".
    static std::string getZkwBaseUrl();
    static void setZkwBaseHostURI(const std::optional<std::string>& uri);
    // The static-content tree of the environment (production for PROD, development otherwise), always https.
    static std::string getStaticContentURL();  // ends with "/"
    static std::string getResourcesServer();   // no trailing "/"
    static std::string getConfigJsonUrl();
    // The maker's download host, on the main maker domain ("" without one).
    static std::string getStaticContentHost();
    static std::string getWebSignUpUrlKey(bool embedded);
    static std::string getForgotPasswordUrl();
    static std::string getTermsOfServiceUrl();
    static std::optional<net::URL> linkEquivalentURL(const std::optional<std::string>& link);

    // Page checks; main thread.
    static bool refreshViewData(web::ScriptEvaluator& page);
    static bool isPageDirty(web::ScriptEvaluator& page);

    // Performance log; main thread.
    static std::shared_ptr<ZKPPerformanceTimer> performanceTimer();
    static void perfTimeLog(const std::optional<std::string>& task, bool resetAll);

    // Analytics segments (each a new dictionary).
    static base::Dictionary trackingSegmentsForError(const std::optional<base::Error>& error,
                                                     const std::optional<std::string>& resourceId,
                                                     const std::optional<std::string>& className,
                                                     const std::optional<std::string>& selector);
    static base::Dictionary trackingSegmentsForErrorResponse(const std::shared_ptr<net::URLResponse>& response,
                                                             const std::optional<std::string>& resourceId,
                                                             const std::optional<std::string>& className,
                                                             const std::optional<std::string>& selector);
    static std::string getErrorType(std::int64_t code);

    // Routes: [type, id], each "" when not found.
    static std::vector<std::string> getTypeAndId(std::string_view route);
    static bool isPathForExistingTransaction(std::string_view route);

    // Menu paths; none (and a warning) for an unknown tag.
    static std::optional<std::string> zkwReportPathForMenuTagId(std::int64_t tag, bool useRedesign);
    static std::optional<std::string> zkwOpenNavPathForMenuTagId(std::int64_t tag);
    static std::optional<std::string> zkwGlobalPathForMenuTagId(std::int64_t tag);
    static std::optional<std::string> zkwCreatePathForMenuTagId(std::int64_t tag);
    static std::optional<std::string> zkwCompanyPathForMenuTagId(std::int64_t tag);
    static std::optional<std::string> zkwNavigationPathForMenuTagId(std::int64_t tag);
    static base::Dictionary getZKMenuCreate();
    static base::Dictionary getZKMenuCompany();
    static base::Dictionary getZKMenuNavigate();
    static base::Dictionary getZKWNavItemCodes();
    static base::Dictionary getZKWReports();
    static base::Dictionary getRedesignedZKWReports();
    static base::Dictionary getZKWTokenLookupDictionary();

    // Service version.
    static bool saveZKWVersionAndCheckForChange(const net::HTTPURLResponse& response);
    static std::string getZKWVersionFromResponse(const net::HTTPURLResponse& response);

    // Cookies of the shared cookie store.
    // The cookie rules' domain match: the cookie's domain is the domain or ends in "." and the domain. A
    // leading "." on either names the same domain; case does not count; an empty domain matches nothing.
    static bool cookieDomainMatches(std::string_view cookieDomain, std::string_view domain);
    static void clearTavrikCookies();
    static std::optional<std::string> getCookieValue(const std::optional<std::string>& name,
                                                     const std::optional<std::string>& domain);
    static std::optional<std::string> getCurrentRealmIdFromZKWCookie();
    static std::optional<std::string> getAccountantRealmIdFromZKWCookie();

    // Turn-away and messages.
    static bool isAppTurnedAway();
    static base::Dictionary getAppTurnedAwayProperties();
    static std::string internetRequiredErrorMessage(const std::optional<std::string>& task);
};
