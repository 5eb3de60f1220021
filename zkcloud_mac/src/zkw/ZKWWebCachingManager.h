#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/Class.h"
#include "base/Coding.h"
#include "base/Data.h"
#include "base/Error.h"
#include "base/Object.h"
#include "net/URLConnectionDelegate.h"
#include "net/URLProtocol.h"
#include "net/URLRequest.h"
#include "net/URLResponse.h"

namespace net {
class URLConnection;
}

// User default: the distribution channel the web cache was last set up for.
inline constexpr std::string_view kSavedDistributionChannel = "SavedDistributionChannel";
// Posted with no object when a background refresh brought data other than what had been served.
inline constexpr std::string_view CachedDataChangedNotification = "CACHED_DATA_CHANGED_NOTIFICATION";
// The cache-request notifications (object, where used: a boolean number). Nothing posts them; the debug
// dashboard counts them when they come.
inline constexpr std::string_view CacheRequestReceivedNotification = "CACHE_REQUEST_RECEIVED_NOTIFICATION";
inline constexpr std::string_view CacheRequestCacheableNotification = "CACHE_REQUEST_CACHEABLE_NOTIFICATION";
inline constexpr std::string_view CacheRequestStartLoadingNotification = "CACHE_REQUEST_STARTLOADING_NOTIFICATION";
inline constexpr std::string_view CacheRequestHitNotification = "CACHE_REQUEST_HIT_NOTIFICATION";
inline constexpr std::string_view CacheRequestMissedNotification = "CACHE_REQUEST_MISSED_NOTIFICATION";
inline constexpr std::string_view CacheRequestPOSTNotification = "CACHE_REQUEST_POST_NOTIFICATION";
inline constexpr std::string_view CacheRequestVerifyingNotification = "CACHE_REQUEST_VERIFYING_NOTIFICATION";
inline constexpr std::string_view CacheRequestStaleNotification = "CACHE_REQUEST_STALE_NOTIFICATION";
// Posted by the application delegate when the remote turn-away switch changes.
inline constexpr std::string_view kAppTurnAwayDidChangeNotification = "APP_TURN_AWAY_DID_CHANGE_NOTIFICATION";

// One cached reply: the body, the response and, for an entry served as a redirect, the request to go to.
class ZKWCachedData : public base::Object, public base::Coding {
public:
    static const base::Class& runtimeClass;
    std::string className() const override { return "ZKWCachedData"; }

    const base::Data& data() const { return data_; }
    void setData(base::Data data) { data_ = std::move(data); }
    const std::shared_ptr<net::URLResponse>& response() const { return response_; }
    void setResponse(std::shared_ptr<net::URLResponse> response) { response_ = std::move(response); }
    const std::optional<net::URLRequest>& redirectRequest() const { return redirectRequest_; }
    void setRedirectRequest(std::optional<net::URLRequest> request) { redirectRequest_ = std::move(request); }

    // "data", "response" (URL, status and header fields of an HTTP reply) and "redirectRequest" (its URL).
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

private:
    base::Data data_;
    std::shared_ptr<net::URLResponse> response_;
    std::optional<net::URLRequest> redirectRequest_;
};

// The web response cache: a URL protocol handler that answers requests for the service's hosts from an
// encrypted disk cache per user and company ("ZKWCache" in the company folder, services-platform replies
// in its "ZKWServices" folder), refreshes stale entries after serving them and serves what it has when
// the network is gone. Its rules come from its configuration section.
//
// The handler is not registered with the URL loading system; what runs is the class side: set-up on each
// configuration change, the folders, the wipes and the flags. The class state is process-wide and guarded
// by one lock, so class operations may come from any thread. An instance runs on the thread that started
// it (its connection's callbacks arrive there).
class ZKWWebCachingManager : public net::URLProtocol,
                             public net::URLConnectionDelegate,
                             public std::enable_shared_from_this<ZKWWebCachingManager> {
public:
    static constexpr std::string_view kClassName = "ZKWWebCachingManager";
    static constexpr std::string_view kUICacheFolderName = "ZKWCache";
    static constexpr std::string_view kServicesCacheFolderName = "ZKWServices";
    static constexpr std::string_view kCachedDataKey = "zkwCachedData";
    // Marks the handler's own forwarded request, and a request never to be handled.
    static constexpr std::string_view kCacheMarkerHeader = "HDR-ZKWCache";
    static constexpr std::string_view kHydrateMarkerHeader = "HDR-Hydrate";
    static constexpr std::string_view kRangeHeader = "X-Range";
    static constexpr double kDefaultExpireInterval = 10;
    static constexpr double kDefaultDeleteInterval = 1296000;  // 15 days

    // ---- Class side

    // Once per process: observes configuration changes (setupDefaults) and the turn-away switch. Every
    // class operation makes sure it ran.
    static void initialize();
    // Returns the class state to its start values (tests).
    static void cleanup();

    static void setupDefaults();
    static void initializeCacheForChannel();
    static void appTurnAwayDidChangeHandler();
    static bool isCachingEnabled();
    static double expireInterval();
    static double deleteInterval();

    static void setIgnoreCachedData(bool ignore);
    static void setAppIsLoading(bool loading);
    static void setAppIsSwitchingCompany(bool switching);
    static void setAppIsClosingCompany(bool closing);
    static void setUseCacheOnlyMode(bool cacheOnly);
    static bool appIsLoading();
    // Company flags off, counters 0.
    static void loginSuccessful();
    // Forgets both folder paths.
    static void resetCachePath();
    static std::int32_t requestCount();
    static std::int32_t instanceCount();
    static std::optional<std::string> uiCacheFolderPath();
    static std::optional<std::string> servicesCacheFolderPath();

    static void wipeOutZKWCurrentCacheFolder();
    static void wipeOutZKWCurrentCacheDataFolder();
    static void wipeOutAllZKWCacheFolders();
    // Every folder named "ZKWCache" below the application support folder.
    static std::set<std::string> enumerateAllCacheFolders();

    static bool isCachableDomain(std::string_view host);
    static bool shouldCacheThisRequest(const net::URLRequest& request);
    // A file whose modification date lies further in the past than the expiry interval; a missing file
    // is not expired.
    static bool isCacheExpired(const std::string& path, std::string_view url);
    static bool canInitWithRequest(const net::URLRequest& request);
    static net::URLRequest canonicalRequestForRequest(const net::URLRequest& request) { return request; }

    static void setupBrowserCachePathForCurrentUserRealm();
    // The entry's file; none while the folders cannot be set up.
    static std::optional<std::string> cachePathForRequest(const net::URLRequest& request);
    static std::optional<std::string> cachePathForUrl(std::string_view url);
    static bool cacheExistsForPath(std::string_view url);
    // The entry's name before hashing: the URL with "/" as "~" and ":" as ">", then "&" and any "X-Range".
    static std::string requestKey(const net::URLRequest& request);
    static bool isServicesRequest(std::string_view url);

    static void trackError(const base::Error& error);

    // The class for net::URLProtocol::registerClass (nobody registers it in this client).
    static net::URLProtocol::Class protocolClass();

    // ---- The handler of one load

    ZKWWebCachingManager(const net::URLRequest& request, std::optional<net::CachedURLResponse> cachedResponse,
                         std::shared_ptr<net::URLProtocolClient> client);
    ~ZKWWebCachingManager() override;

    void startLoading() override;
    void stopLoading() override;

    // URLConnectionDelegate
    std::optional<net::URLRequest> willSendRequest(net::URLConnection& connection, net::URLRequest request,
                                                   const std::shared_ptr<net::URLResponse>& redirectResponse) override;
    void didReceiveResponse(net::URLConnection& connection, const std::shared_ptr<net::URLResponse>& response) override;
    void didReceiveData(net::URLConnection& connection, const base::Data& data) override;
    void didFailWithError(net::URLConnection& connection, const base::Error& error) override;
    void didFinishLoading(net::URLConnection& connection) override;

    void appendData(const base::Data& data);

private:
    void startNetworkLoad();
    std::shared_ptr<ZKWCachedData> readCurrentCache(const std::string& path);
    void dropCurrentCacheWhenVersionChanged();

    std::shared_ptr<net::URLConnection> connection_;
    base::Data data_;
    std::shared_ptr<ZKWCachedData> currentCache_;
    std::shared_ptr<ZKWCachedData> cachedData_;
    // The client has its answer (served from the cache, or redirected): later network events only fill
    // the entry.
    bool clientDone_ = false;
};
