#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/SequenceChecker.h"
#include "base/Value.h"
#include "net/URL.h"
#include "web/ResourceLoadDelegate.h"

class ZKWWebResourceLoadDelegateParent;

inline constexpr std::string_view ZKPN_SERVER_ERROR = "ZKPN_SERVER_ERROR";
inline constexpr std::string_view ZKPN_SERVER_IS_UNAVAILABLE = "ZKPN_SERVER_IS_UNAVAILABLE";
inline constexpr std::string_view kWebViewsReloadOnRefreshNotification = "WEBVIEWS_RELOAD_ON_REFRESH_NOTIFICATION";

// The resource-load delegate of the web view of a web container or a popup window: the service version and
// HTTP status of the frame's document (server errors announced for the configured domains), cache reset
// URLs, failed resources; the rest goes to the parent. A resource's identifier is its first request's URL
// and method. The parent is held weakly (it owns this delegate). Main thread.
class ZKWWebResourceLoadDelegate : public base::Object, public web::ResourceLoadDelegate {
public:
    static constexpr std::string_view kIdentifierURLKey = "URL";
    static constexpr std::string_view kIdentifierMethodKey = "HTTPMethod";
    static constexpr std::string_view kEcosystemDomainsKey = "ZKW_ECOSYSTEM_DOMAINS";
    static constexpr std::string_view kCacheResetURLPatternsKey = "ZKW_CACHE_RESET_URL_PATTERNS";

    explicit ZKWWebResourceLoadDelegate(const std::shared_ptr<ZKWWebResourceLoadDelegateParent>& parent);
    std::string className() const override { return "ZKWWebResourceLoadDelegate"; }

    std::shared_ptr<ZKWWebResourceLoadDelegateParent> parent() const;
    void setParent(const std::shared_ptr<ZKWWebResourceLoadDelegateParent>& parent);

    base::Value identifierForInitialRequest(web::WebView& webView, const net::URLRequest& request, web::DataSource& dataSource) override;
    std::optional<net::URLRequest> willSendRequest(web::WebView& webView, const base::Value& identifier, net::URLRequest request,
                                                   const std::shared_ptr<net::URLResponse>& redirectResponse,
                                                   web::DataSource& dataSource) override;
    void didFinishLoadingFromDataSource(web::WebView& webView, const base::Value& identifier, web::DataSource& dataSource) override;
    void didFailLoadingWithError(web::WebView& webView, const base::Value& identifier, const base::Error& error,
                                 web::DataSource& dataSource) override;

    // Posts the notice for the first listed domain the URL's host belongs to; NO when none does.
    static bool postServerErrorNotification(const net::URL& url, const base::Value& domainArray);
    static bool postServerUnavailableNotification(const net::URL& url, const base::Value& domainArray);
    bool isCacheResetURL(const net::URL& url) const;
    // The configuration section of the parent's class (empty without a parent).
    base::Dictionary zkwURLs() const;

private:
    static bool postForDomains(std::string_view name, const net::URL& url, const base::Value& domainArray);
    std::string parentClassName() const;

    mutable base::Mutex lock_;
    std::weak_ptr<ZKWWebResourceLoadDelegateParent> parent_;
};
