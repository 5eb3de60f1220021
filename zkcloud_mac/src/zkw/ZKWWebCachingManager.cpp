/*
 * Answers web view requests from encrypted files on disk and fills those files from the network.
 * canInitWithRequest decides from configured URL patterns which requests to take; each one taken
 * gets an instance, whose startLoading serves the stored entry, loads from the network, or serves
 * an expired entry and refreshes it behind the client's back. Flags, counts and folder paths are
 * process-wide and guarded by one recursive lock. Services responses live in a folder inside the
 * UI folder, so removing the UI folder removes both. A header on forwarded requests keeps the
 * protocol from taking its own traffic again.
 */
#include "zkw/ZKWWebCachingManager.h"

#include <sys/stat.h>

#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <mutex>

#include "app/ZKPAppContext.h"
#include "base/Archiver.h"
#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Coder.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/ObserverToken.h"
#include "base/RegularExpression.h"
#include "base/Unarchiver.h"
#include "base/UserDefaults.h"
#include "login/SecurityUtil.h"
#include "net/HTTPURLResponse.h"
#include "net/URLCache.h"
#include "net/URLConnection.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPNotificationHelper.h"
#include "utilities/ZKPUtilities.h"
#include "zkw/ZKWCommon.h"
#include "zkw/ZKWConfigurationManager.h"

const base::Class& ZKWCachedData::runtimeClass =
    base::ClassBuilder<ZKWCachedData>::lazy("ZKWCachedData", [](auto&) {});

namespace {

// Section of the configuration that the pattern lists and intervals below are read from.
constexpr std::string_view kSection = ZKWWebCachingManager::kClassName;

// ---- Cached entry coding

base::Value encodeResponse(const std::shared_ptr<net::URLResponse>& response) {
    if (!response) return {};
    base::Dictionary encoded{{"URL", base::Value(response->url().absoluteString())}};
    // An HTTP response is rebuilt from status and headers alone; another kind needs its MIME type
    // and length. decodeResponse tells the two apart by the presence of "statusCode", so that key
    // must stay out of the second form.
    if (auto http = net::asHTTP(response)) {
        encoded.set("statusCode", base::Value(static_cast<std::int64_t>(http->statusCode())));
        encoded.set("headerFields", base::Value(http->allHeaderFields().dictionary()));
    } else {
        if (response->mimeType()) encoded.set("MIMEType", base::Value(*response->mimeType()));
        encoded.set("expectedContentLength", base::Value(response->expectedContentLength()));
    }
    return base::Value(std::move(encoded));
}

std::shared_ptr<net::URLResponse> decodeResponse(const base::Value& value) {
    const auto* encoded = value.asDictionary();
    if (!encoded) return nullptr;
    const auto* text = encoded->get("URL").asString();
    auto url = text ? net::URL::parse(*text) : std::nullopt;
    // Without a readable URL there is no response. startLoading treats such an entry as a miss.
    if (!url) return nullptr;
    if (encoded->get("statusCode").isNumber()) {
        net::HTTPHeaders headers;
        if (const auto* fields = encoded->get("headerFields").asDictionary())
            headers = net::HTTPHeaders::fromDictionary(*fields);
        return std::make_shared<net::HTTPURLResponse>(*url, static_cast<int>(encoded->get("statusCode").integerValue()),
                                                      std::move(headers));
    }
    std::optional<std::string> mime;
    if (const auto* m = encoded->get("MIMEType").asString()) mime = *m;
    return std::make_shared<net::URLResponse>(*url, mime, encoded->get("expectedContentLength").integerValue(),
                                              std::nullopt);
}

// ---- Class state

struct State {
    bool cachingEnabled = true;
    double expireInterval = ZKWWebCachingManager::kDefaultExpireInterval;
    double deleteInterval = ZKWWebCachingManager::kDefaultDeleteInterval;
    // Empty until the folders exist for the current user, and emptied again to force a new setup.
    // Path lookups run the setup when either one is missing.
    std::optional<std::string> uiFolder;
    std::optional<std::string> servicesFolder;
    bool ignoreCachedData = false;
    bool appIsLoading = false;
    bool appIsSwitchingCompany = false;
    bool appIsClosingCompany = false;
    bool cacheOnlyMode = false;
    // A refresh brought other bytes than the entry already served. Kept until the last instance
    // goes away, which then posts one notification.
    bool cachedDataChanged = false;
    std::int32_t requestCount = 0;
    std::int32_t instanceCount = 0;
};

std::recursive_mutex& stateLock() {
    // Recursive because methods that hold it call others that take it: setupDefaults calls
    // initializeCacheForChannel, which may call wipeOutAllZKWCacheFolders.
    static std::recursive_mutex lock;
    return lock;
}

State& state() {
    static State s;
    return s;
}

base::Dictionary section() { return ZKWConfigurationManager::sharedInstance()->configurationForKey(kSection); }

bool containsPattern(std::string_view text, std::string_view key) {
    return ZKWConfigurationManager::stringContainsPattern(text, key, kSection);
}

bool matchesPattern(std::string_view text, std::string_view key) {
    return ZKWConfigurationManager::stringMatchesRegularExpression(text, key, kSection);
}

std::string urlText(const net::URLRequest& request) {
    return request.url() ? request.url()->absoluteString() : std::string();
}

bool isDataResource(std::string_view url) {
    return containsPattern(url, "ZKW_DATA_CACHE_PATTERNS") || matchesPattern(url, "ZKW_DATA_CACHE_VERSIONED_PATTERNS");
}

// The folder's creation (birth) date, else its last status change; none when it cannot be read.
std::optional<double> creationDate(const std::string& path) {
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_CTIME, &info) != 0) return std::nullopt;
    // Not every file system reports a birth time, and statx succeeds all the same, so the returned
    // mask decides. Seconds and nanoseconds are joined: 100 s and 500000000 ns give 100.5.
    if (info.stx_mask & STATX_BTIME) return static_cast<double>(info.stx_btime.tv_sec) + info.stx_btime.tv_nsec / 1e9;
    return static_cast<double>(info.stx_ctime.tv_sec) + info.stx_ctime.tv_nsec / 1e9;
}

std::optional<double> modificationDate(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<double>(info.st_mtim.tv_sec) + info.st_mtim.tv_nsec / 1e9;
}

// A failed removal is logged and tracked but not returned, so callers go on as if the folder were
// gone.
void removeFolder(const std::string& path, std::string_view message) {
    if (auto removed = base::Files::remove(path); !removed) {
        ZKP_LOG_ERROR(base::format(message, removed.error().description()));
        ZKWWebCachingManager::trackError(removed.error());
    }
}

bool reachable() { return ZKPAppContext::isInternetReachable_synchronous(); }

void postOfflineNavigationFailed(const std::shared_ptr<base::Object>& object) {
    ZKPNotificationHelper::post(kOfflineNavigationFailedNotification, object);
}

}  // namespace

// ---- ZKWCachedData

void ZKWCachedData::encodeWithCoder(base::Coder& coder) const {
    coder.encodeObject(base::Value(data_), "data");
    // Response and redirect are left out when absent. Of a redirect only the URL is kept, not its
    // method, headers or body.
    if (response_) coder.encodeObject(encodeResponse(response_), "response");
    if (redirectRequest_ && redirectRequest_->url())
        coder.encodeObject(base::Value(redirectRequest_->url()->absoluteString()), "redirectRequest");
}

bool ZKWCachedData::initWithCoder(base::Coder& coder) {
    const base::Value bytes = coder.decodeObjectForKey("data");
    if (const auto* data = bytes.asData()) data_ = *data;
    response_ = decodeResponse(coder.decodeObjectForKey("response"));
    const base::Value redirect = coder.decodeObjectForKey("redirectRequest");
    if (const auto* text = redirect.asString()) {
        if (auto url = net::URL::parse(*text)) redirectRequest_ = net::URLRequest(*url);
    }
    // Missing or unreadable parts stay empty and do not fail the decoding; startLoading checks for
    // an HTTP response before it uses an entry.
    return true;
}

// ---- Class side

void ZKWWebCachingManager::initialize() {
    // Nearly every entry point calls this, so the observers are in place whichever one is used
    // first; call_once keeps them from being added twice.
    static std::once_flag once;
    std::call_once(once, [] {
        auto& center = base::NotificationCenter::defaultCenter();
        // Kept for the process.
        static auto* configuration = new base::ObserverToken(
            center.addObserver(ZKWConfigDidChangeNotification, nullptr, [](const base::Notification&) { setupDefaults(); }));
        static auto* turnAway = new base::ObserverToken(center.addObserver(
            kAppTurnAwayDidChangeNotification, nullptr, [](const base::Notification&) { appTurnAwayDidChangeHandler(); }));
        (void)configuration;
        (void)turnAway;
    });
}

void ZKWWebCachingManager::cleanup() {
    std::lock_guard lock(stateLock());
    // Resets the instance count as well, even while instances live; the destructor copes with the
    // count falling below zero.
    state() = State{};
}

void ZKWWebCachingManager::setupDefaults() {
    initialize();
    std::lock_guard lock(stateLock());
    // Comes before the folder check below: a channel change wipes the folders and clears their
    // paths, which are then set up anew.
    initializeCacheForChannel();
    const auto config = section();
    state().cachingEnabled = config.get("ZKW_ENABLE_WEBVIEW_CACHE").boolValue();
    if (!state().cachingEnabled) {
        // Switching the cache off also deletes what was stored, for all users' folders under the
        // application support directory.
        wipeOutAllZKWCacheFolders();
    } else if (!state().uiFolder || !state().servicesFolder) {
        setupBrowserCachePathForCurrentUserRealm();
    }
    auto interval = [&config](std::string_view key, double& into) {
        const base::Value& value = config.get(key);
        if (value.isNull()) return;
        const double seconds = value.doubleValue();
        // A missing or zero value keeps the present interval. The sign is ignored, so -3600 counts
        // as 3600 seconds.
        if (seconds != 0) into = std::fabs(seconds);
    };
    interval("ZKW_CACHE_EXPIRE_TIMEINTERVAL", state().expireInterval);
    interval("ZKW_CACHE_DELETE_TIMEINTERVAL", state().deleteInterval);
}

void ZKWWebCachingManager::initializeCacheForChannel() {
    initialize();
    std::lock_guard lock(stateLock());
    auto& defaults = base::UserDefaults::standard();
    const std::string channel = ZKWCommon::getDistributionChannel();
    const auto saved = defaults.stringForKey(kSavedDistributionChannel);
    // On a first run nothing is saved yet and nothing is wiped. Otherwise a different channel
    // empties both the system URL cache and the folders here.
    if (saved && *saved != channel) {
        net::URLCache::shared()->removeAllCachedResponses();
        wipeOutAllZKWCacheFolders();
    }
    // Saved after the wipe: if the process ends before this line, the next start sees the old
    // channel and wipes again.
    defaults.setObject(base::Value(channel), kSavedDistributionChannel);
}

void ZKWWebCachingManager::appTurnAwayDidChangeHandler() { wipeOutAllZKWCacheFolders(); }

bool ZKWWebCachingManager::isCachingEnabled() {
    initialize();
    std::lock_guard lock(stateLock());
    return state().cachingEnabled;
}

double ZKWWebCachingManager::expireInterval() {
    std::lock_guard lock(stateLock());
    return state().expireInterval;
}

double ZKWWebCachingManager::deleteInterval() {
    std::lock_guard lock(stateLock());
    return state().deleteInterval;
}

void ZKWWebCachingManager::setIgnoreCachedData(bool ignore) {
    initialize();
    std::lock_guard lock(stateLock());
    // Makes startLoading skip the lookup; network responses are still written to disk.
    state().ignoreCachedData = ignore;
}

void ZKWWebCachingManager::setAppIsLoading(bool loading) {
    initialize();
    std::lock_guard lock(stateLock());
    state().appIsLoading = loading;
}

bool ZKWWebCachingManager::appIsLoading() {
    std::lock_guard lock(stateLock());
    return state().appIsLoading;
}

void ZKWWebCachingManager::setAppIsSwitchingCompany(bool switching) {
    initialize();
    std::lock_guard lock(stateLock());
    // While set, canInitWithRequest refuses every request, so none is served from or written to
    // the cache of a company being left.
    state().appIsSwitchingCompany = switching;
}

void ZKWWebCachingManager::setAppIsClosingCompany(bool closing) {
    initialize();
    std::lock_guard lock(stateLock());
    // While set, startLoading returns without a lookup, a network load or a call to the client.
    state().appIsClosingCompany = closing;
}

void ZKWWebCachingManager::setUseCacheOnlyMode(bool cacheOnly) {
    initialize();
    std::lock_guard lock(stateLock());
    // While set, a request without a usable entry does not go to the network, and the shortcut for
    // POST and startup requests is not taken.
    state().cacheOnlyMode = cacheOnly;
}

void ZKWWebCachingManager::loginSuccessful() {
    initialize();
    std::lock_guard lock(stateLock());
    // A login ends both the switching and the closing state; without this, requests would go on
    // being refused or left unanswered.
    state().appIsSwitchingCompany = false;
    state().appIsClosingCompany = false;
    state().requestCount = 0;
    state().instanceCount = 0;
}

void ZKWWebCachingManager::resetCachePath() {
    initialize();
    std::lock_guard lock(stateLock());
    // Only the paths are forgotten; the files stay. The next path lookup works them out again for
    // whoever is the current user by then.
    state().uiFolder.reset();
    state().servicesFolder.reset();
}

std::int32_t ZKWWebCachingManager::requestCount() {
    std::lock_guard lock(stateLock());
    return state().requestCount;
}

std::int32_t ZKWWebCachingManager::instanceCount() {
    std::lock_guard lock(stateLock());
    return state().instanceCount;
}

std::optional<std::string> ZKWWebCachingManager::uiCacheFolderPath() {
    std::lock_guard lock(stateLock());
    return state().uiFolder;
}

std::optional<std::string> ZKWWebCachingManager::servicesCacheFolderPath() {
    std::lock_guard lock(stateLock());
    return state().servicesFolder;
}

// ---- Folders

void ZKWWebCachingManager::setupBrowserCachePathForCurrentUserRealm() {
    initialize();
    std::lock_guard lock(stateLock());
    const auto support = ZKPAppContext::supportDirectoryForCurrentUserRealm();
    if (!support) {
        ZKP_LOG_ERROR(base::format("Application tuple folder <%@> not created yet!", ZKPAppContext::currentUserRealmTuple()));
        // Before the user's support folder exists there is nowhere to cache. The paths are left as
        // they are and a later lookup tries again.
        return;
    }
    const std::string ui = *support + "/" + std::string(kUICacheFolderName);
    const std::string services = ui + "/" + std::string(kServicesCacheFolderName);
    if (base::Files::isDirectory(ui)) {
        const auto created = creationDate(ui);
        // The age is that of the folder, not of its entries: once it is older than the delete
        // interval the whole cache goes, services included. With an interval of 86400, a folder
        // made 90000 seconds ago is removed. The difference is taken without sign, so a creation
        // date far in the future counts too.
        if (created && std::fabs(base::Clock::now().timeIntervalSince1970() - *created) > state().deleteInterval)
            removeFolder(ui, "Can't delete data cache folder. error=%@");
    }
    // Creates the folders anew after a removal. If either fails, both paths are cleared, so that a
    // half-made pair is not used.
    for (const auto& folder : {ui, services}) {
        if (auto made = base::Files::createDirectory(folder, true); !made) {
            ZKP_LOG_ERROR(base::format("Unable to create application browser UI cache directory within %@: %@", *support,
                                       made.error().description()));
            state().uiFolder.reset();
            state().servicesFolder.reset();
            return;
        }
    }
    state().uiFolder = ui;
    state().servicesFolder = services;
}

void ZKWWebCachingManager::wipeOutZKWCurrentCacheFolder() {
    initialize();
    std::lock_guard lock(stateLock());
    // The paths may have been reset, so they are worked out first; otherwise a folder left on disk
    // would be missed.
    setupBrowserCachePathForCurrentUserRealm();
    if (state().uiFolder) removeFolder(*state().uiFolder, "Can't delete ui cache folder. error=%@");
    // The folder is gone, so its path must not be used again; the next lookup creates a new one.
    state().uiFolder.reset();
    state().servicesFolder.reset();
}

void ZKWWebCachingManager::wipeOutZKWCurrentCacheDataFolder() {
    initialize();
    std::lock_guard lock(stateLock());
    setupBrowserCachePathForCurrentUserRealm();
    if (state().servicesFolder) removeFolder(*state().servicesFolder, "Can't delete data cache folder. error=%@");
    // Clearing this path alone is enough: a lookup runs the setup when either path is missing, and
    // the setup creates the deleted services folder again.
    state().uiFolder.reset();
}

void ZKWWebCachingManager::wipeOutAllZKWCacheFolders() {
    initialize();
    std::lock_guard lock(stateLock());
    // The folders are collected before any is deleted, so the directory walk does not run over a
    // tree that is changing under it.
    for (const auto& folder : enumerateAllCacheFolders()) removeFolder(folder, "Can't delete data cache folder. error=%@");
    state().uiFolder.reset();
    state().servicesFolder.reset();
}

std::set<std::string> ZKWWebCachingManager::enumerateAllCacheFolders() {
    std::set<std::string> folders;
    const auto root = ZKPAppContext::applicationSupportDirectory();
    if (!root) return folders;
    namespace fs = std::filesystem;
    // The error-code forms are used so that an unreadable directory ends the walk instead of
    // throwing. What was found up to then is still returned.
    std::error_code error;
    fs::recursive_directory_iterator walk(*root, fs::directory_options::skip_permission_denied, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        std::error_code typeError;
        const bool isFolder = walk->is_directory(typeError);
        if (typeError) {
            ZKP_LOG_ERROR(base::format("Can't enumerate application folder. error=%@", typeError.message()));
            // An entry whose type can't be read is logged and passed over; the walk goes on with
            // the next.
            continue;
        }
        if (isFolder && walk->path().filename() == kUICacheFolderName) {
            folders.insert(walk->path().string());
            walk.disable_recursion_pending();  // its services folder goes with it
        }
    }
    return folders;
}

// ---- Rules

bool ZKWWebCachingManager::isCachableDomain(std::string_view host) { return containsPattern(host, "ZKW_CACHE_DOMAINS"); }

// Not a pure test: a POST that matches the clearance patterns deletes the services folder, as the
// stored data may no longer hold after it. The checks run in order, host first, so a POST to
// another domain clears nothing.
bool ZKWWebCachingManager::shouldCacheThisRequest(const net::URLRequest& request) {
    const std::string url = urlText(request);
    const auto host = request.url() ? request.url()->host() : std::nullopt;
    if (!host || !isCachableDomain(*host)) return false;
    if (request.httpMethod() == "POST") {
        if (matchesPattern(url, "ZKW_POST_CLEARANCE_PATTERNS")) wipeOutZKWCurrentCacheDataFolder();
        return false;
    }
    if (request.httpMethod() != "GET") return false;
    // Exclusions are tested before the cache patterns and win over them.
    if (containsPattern(url, "ZKW_EXCLUDE_CACHE_PATTERNS") || matchesPattern(url, "ZKW_EXCLUDE_CACHE_VERSIONED_PATTERNS"))
        return false;
    return containsPattern(url, "ZKW_UI_CACHE_PATTERNS") || containsPattern(url, "ZKW_DATA_CACHE_PATTERNS") ||
           matchesPattern(url, "ZKW_DATA_CACHE_VERSIONED_PATTERNS") || containsPattern(url, "ZKW_STARTUP_CACHE_PATTERNS");
}

bool ZKWWebCachingManager::isCacheExpired(const std::string& path, std::string_view url) {
    (void)url;
    const auto modified = modificationDate(path);
    // A missing file does not count as expired; the lookup that comes with this check finds no
    // entry anyway.
    if (!modified) return false;
    const double age = base::Clock::now().timeIntervalSince1970() - *modified;
    // The age must exceed the interval. With 3600, an entry 3601 seconds old is expired and one of
    // exactly 3600 is not; a file dated in the future is not either.
    return age > 0 && age > expireInterval();
}

bool ZKWWebCachingManager::canInitWithRequest(const net::URLRequest& request) {
    initialize();
    bool answer = false;
    {
        // The lock covers just the flags. The pattern tests and the reachability check below run
        // without it.
        std::lock_guard lock(stateLock());
        if (!state().cachingEnabled || state().appIsSwitchingCompany) return false;
    }
    const std::string url = urlText(request);
    const auto host = request.url() ? request.url()->host() : std::nullopt;
    // The marker is on requests an instance has already forwarded. Taking them again would start
    // an instance for its own network load, without end.
    const bool marked = request.allHTTPHeaderFields().contains(kCacheMarkerHeader);
    // UI resources on a cachable domain are taken here without the method and exclusion tests of
    // shouldCacheThisRequest.
    if (host && isCachableDomain(*host) && containsPattern(url, "ZKW_UI_CACHE_PATTERNS") && !marked) {
        answer = true;
    } else {
        const std::string scheme = request.url() ? request.url()->scheme() : std::string();
        // The marker test stands before shouldCacheThisRequest, so a forwarded POST does not clear
        // the services folder a second time.
        answer = (scheme == "http" || scheme == "https") && url.find("Config.json") == std::string::npos && !marked &&
                 !request.allHTTPHeaderFields().contains(kHydrateMarkerHeader) && shouldCacheThisRequest(request);
    }
    // A refused request can't be answered from the cache, so offline its navigation is reported as
    // failed. The early return above does not report.
    if (!answer && !reachable()) postOfflineNavigationFailed(nullptr);
    return answer;
}

// ---- Paths

std::string ZKWWebCachingManager::requestKey(const net::URLRequest& request) {
    std::string key = urlText(request);
    for (char& c : key) {
        if (c == '/') c = '~';
        else if (c == ':') c = '>';
    }
    // Partial loads of one URL get entries of their own: the range is added after "&", so one part
    // is not served for another.
    if (auto range = request.valueForHTTPHeaderField(kRangeHeader)) key = base::format("%@&%@", key, *range);
    return key;
}

// Chooses the services folder over the UI folder, for example for "vexo/v2/company/15". Those
// entries are the ones a clearing POST removes.
bool ZKWWebCachingManager::isServicesRequest(std::string_view url) {
    if (url.find("vexoservice") != std::string_view::npos) return true;
    // Built once and kept, as this runs for each path lookup; should the expression fail to build,
    // the answer is false.
    static const auto expression = base::RegularExpression::make("vexo/v[1-9]/company/[0-9]+");
    return expression && expression->matches(url);
}

std::optional<std::string> ZKWWebCachingManager::cachePathForRequest(const net::URLRequest& request) {
    initialize();
    std::lock_guard lock(stateLock());
    // The one place where a lookup repairs missing paths, after a reset or a wipe. The lock stays
    // held because the reference below points into the shared state.
    if (!state().uiFolder || !state().servicesFolder) setupBrowserCachePathForCurrentUserRealm();
    const auto& folder = isServicesRequest(urlText(request)) ? state().servicesFolder : state().uiFolder;
    if (!folder) return std::nullopt;
    return *folder + "/" + SecurityUtil::getSHA256Hash(requestKey(request));
}

// Looks up a plain request for the URL. An entry stored for a request with a range has another key
// and is not found this way.
std::optional<std::string> ZKWWebCachingManager::cachePathForUrl(std::string_view url) {
    auto parsed = net::URL::parse(url);
    if (!parsed) return std::nullopt;
    return cachePathForRequest(net::URLRequest(*parsed));
}

bool ZKWWebCachingManager::cacheExistsForPath(std::string_view url) {
    auto path = cachePathForUrl(url);
    return path && base::Files::exists(*path);
}

void ZKWWebCachingManager::trackError(const base::Error& error) {
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared())
        tracker->trackEvent("General", "CacheClearError",
                            base::Dictionary{{"errorCode", base::Value(error.code())},
                                             {"errorDomain", base::Value(error.domain())}});
}

net::URLProtocol::Class ZKWWebCachingManager::protocolClass() {
    // Registration data for the URL loading system: canInit picks the requests, make builds the
    // instance. It must be made through a shared_ptr, since startNetworkLoad calls
    // shared_from_this.
    return {.name = std::string(kClassName),
            .canInit = [](const net::URLRequest& request) { return canInitWithRequest(request); },
            .make = [](const net::URLRequest& request, std::optional<net::CachedURLResponse> cached,
                       std::shared_ptr<net::URLProtocolClient> client) -> std::shared_ptr<net::URLProtocol> {
                return std::make_shared<ZKWWebCachingManager>(request, std::move(cached), std::move(client));
            }};
}

// ---- One load

namespace {

net::URLRequest markedRequest(const net::URLRequest& request) {
    // Works on a copy, so the caller's request stays unmarked. canInitWithRequest looks only for
    // the header's presence, not its value.
    net::URLRequest forwarded = request;
    forwarded.setValue(std::string(), ZKWWebCachingManager::kCacheMarkerHeader);
    return forwarded;
}

}  // namespace

ZKWWebCachingManager::ZKWWebCachingManager(const net::URLRequest& request,
                                           std::optional<net::CachedURLResponse> cachedResponse,
                                           std::shared_ptr<net::URLProtocolClient> client)
    : net::URLProtocol(markedRequest(request), std::move(cachedResponse), std::move(client)) {
    initialize();
    std::lock_guard lock(stateLock());
    if (!state().uiFolder || !state().servicesFolder) setupBrowserCachePathForCurrentUserRealm();
    // Counts live instances so that the destructor can tell when a batch of loads is over.
    ++state().instanceCount;
}

ZKWWebCachingManager::~ZKWWebCachingManager() {
    bool changed = false;
    {
        std::lock_guard lock(stateLock());
        // The last instance ends the batch and resets the counters. "<= 0" also covers instances
        // that outlive a cleanup or login reset: from 0 the count would go to -1 and is put back
        // to 0.
        if (--state().instanceCount <= 0) {
            state().instanceCount = 0;
            state().requestCount = 0;
            changed = state().cachedDataChanged;
            state().cachedDataChanged = false;
        }
    }
    // Posted once per batch and after the lock is released, so observers do not run while this
    // thread holds it.
    if (changed) ZKPNotificationHelper::post(CachedDataChangedNotification, nullptr);
}

// Returns null when the file can't be decrypted or holds no entry of this class. The caller takes
// that as a miss, and a successful network load then writes the file anew.
std::shared_ptr<ZKWCachedData> ZKWWebCachingManager::readCurrentCache(const std::string& path) {
    auto plain = SecurityUtil::decryptFromFile(path);
    if (!plain) return nullptr;
    base::Unarchiver unarchiver(*plain);
    auto entry = unarchiver.decodeObjectForKey(kCachedDataKey).asObjectOf<ZKWCachedData>();
    if (!entry) {
        ZKP_LOG_WARNING("Invalid web cache, can't load: possible a pre encrypted version, will be refreshed automatically.");
    }
    return entry;
}

void ZKWWebCachingManager::startLoading() {
    bool cacheOnly = false;
    bool ignoreCached = false;
    {
        // The flags are copied under the lock and used after it, so file reading and client calls
        // do not block other loads.
        std::lock_guard lock(stateLock());
        if (state().appIsClosingCompany) return;
        cacheOnly = state().cacheOnlyMode;
        ignoreCached = state().ignoreCachedData;
    }
    const std::string url = urlText(request());
    // POST and startup requests go straight to the network without a lookup.
    if (!cacheOnly && (request().httpMethod() == "POST" || containsPattern(url, "ZKW_STARTUP_CACHE_PATTERNS"))) {
        startNetworkLoad();
        return;
    }
    const bool online = reachable();
    const auto path = cachePathForRequest(request());
    bool expired = false;
    if (!ignoreCached && path) {
        currentCache_ = readCurrentCache(*path);
        expired = isCacheExpired(*path, url);
        if (currentCache_ && net::asHTTP(currentCache_->response())) {
            const auto stored = ZKPUtilities::getZKWVersion();
            const std::string entryVersion = ZKWCommon::getZKWVersionFromResponse(*net::asHTTP(currentCache_->response()));
            // An entry from another server version is dropped: with "2" stored and "1" in the
            // entry, the page loads afresh. If either version is unknown the entry is kept.
            if (stored && !entryVersion.empty() && *stored != entryVersion) currentCache_.reset();
        }
    }
    if (currentCache_ && net::asHTTP(currentCache_->response())) {
        // Set before the client is called. If a refresh follows, its callbacks see this and only
        // update the file, so the client is not answered twice.
        clientDone_ = true;
        if (currentCache_->redirectRequest()) {
            client()->wasRedirectedToRequest(*currentCache_->redirectRequest(), currentCache_->response());
        } else {
            // The client is told not to store the response, as this class keeps its own encrypted
            // copy.
            client()->didReceiveResponse(currentCache_->response(), net::URLCacheStoragePolicy::NotAllowed);
            client()->didLoadData(currentCache_->data());
            client()->didFinishLoading();
        }
        // An expired entry has already been served, and only data and UI shell resources are then
        // refreshed. The new bytes show on a later load.
        if (expired && (isDataResource(url) || containsPattern(url, "ZKW_UISHELL_CACHE_PATTERNS"))) startNetworkLoad();
        return;
    }
    // Drops an entry without an HTTP response, so that didFinishLoading does not compare the new
    // data with something the client never got.
    currentCache_.reset();
    if (!online) {
        postOfflineNavigationFailed(nullptr);  // the load gets no answer
        return;
    }
    if (!cacheOnly) startNetworkLoad();
}

void ZKWWebCachingManager::startNetworkLoad() {
    // Uses the marked request, which canInitWithRequest refuses, so the connection reaches the
    // network instead of this class.
    connection_ = net::URLConnection::make(request(), shared_from_this());
    std::lock_guard lock(stateLock());
    ++state().requestCount;
}

void ZKWWebCachingManager::stopLoading() {
    // Cancels a background refresh as well. The file is written only when a load finishes, so the
    // entry on disk stays as it was.
    if (connection_) connection_->cancel();
}

std::optional<net::URLRequest> ZKWWebCachingManager::willSendRequest(net::URLConnection&, net::URLRequest request,
                                                                     const std::shared_ptr<net::URLResponse>& redirectResponse) {
    // A redirect ends the load for the client, which is given the new request to follow. The
    // connection goes on by itself, and what it brings is stored under the first request's key.
    if (redirectResponse && !clientDone_) {
        client()->wasRedirectedToRequest(request, redirectResponse);
        client()->didFinishLoading();
        clientDone_ = true;  // the rest of the load only fills the entry
    }
    return request;
}

void ZKWWebCachingManager::didReceiveResponse(net::URLConnection&, const std::shared_ptr<net::URLResponse>& response) {
    // A new response starts a new entry; bytes gathered for an earlier one must not be mixed into
    // it.
    cachedData_.reset();
    data_ = base::Data();
    // Statuses up to 399 may be stored, so 304 passes and 404 does not. The version check is last
    // because it also saves the version: an error response must not reach it. When it answers true
    // the response is passed on but not stored.
    if (auto http = net::asHTTP(response); http && http->statusCode() <= 399 && !ZKWCommon::saveZKWVersionAndCheckForChange(*http)) {
        cachedData_ = std::make_shared<ZKWCachedData>();
        cachedData_->setResponse(response);
    }
    if (!clientDone_) client()->didReceiveResponse(response, net::URLCacheStoragePolicy::NotAllowed);
}

void ZKWWebCachingManager::didReceiveData(net::URLConnection&, const base::Data& data) {
    if (!clientDone_) client()->didLoadData(data);
    // Gathered even when the client is already done, because the refresh needs the whole body for
    // the file.
    appendData(data);
}

void ZKWWebCachingManager::appendData(const base::Data& data) { data_.append(data); }

void ZKWWebCachingManager::didFailWithError(net::URLConnection&, const base::Error& error) {
    if (!clientDone_) client()->didFailWithError(error);
    connection_.reset();
    // The partial body is dropped and nothing is written, so a failed refresh leaves the old entry
    // usable.
    data_ = base::Data();
}

void ZKWWebCachingManager::didFinishLoading(net::URLConnection&) {
    if (cachedData_) {
        cachedData_->setData(data_);
        base::Archiver archiver;
        archiver.encodeObject(base::Value(std::static_pointer_cast<base::Object>(cachedData_)), kCachedDataKey);
        auto archive = archiver.finishEncoding();
        // The key comes from the request this instance was made for, not from a redirect target,
        // so startLoading finds the entry under the same name.
        const auto path = cachePathForRequest(request());
        std::optional<base::Error> failure;
        // The first step that fails ends the chain: archiving, finding a path, then encrypting to
        // the file. A failure costs only the stored copy; the client still gets its answer.
        if (!archive) failure = archive.error();
        else if (!path) failure = base::Error(std::string(kClassName), 0);
        else if (auto written = SecurityUtil::encryptToFile(*archive, *path); !written) failure = written.error();
        if (failure) {
            ZKP_LOG_ERROR(base::format("Error while Caching the response: %@", failure->description()));
            if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared())
                tracker->trackException(failure->description(), std::string(kClassName), "connectionDidFinishLoading:");
        } else {
            std::lock_guard lock(stateLock());
            --state().requestCount;
            // Only a refresh of an entry already served can count as a change; after a miss
            // currentCache_ is null.
            if (currentCache_ && currentCache_->data() != data_) state().cachedDataChanged = true;
        }
    }
    connection_.reset();
    data_ = base::Data();
    cachedData_.reset();
    // After a cache hit or a redirect the client has had its end already and must not be told
    // again.
    if (!clientDone_) client()->didFinishLoading();
}
