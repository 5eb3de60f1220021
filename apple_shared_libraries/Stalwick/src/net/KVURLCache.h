#pragma once

#include <atomic>
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Data.h"
#include "base/Date.h"
#include "base/Value.h"
#include "net/HTTPHeaders.h"
#include "net/URL.h"
#include "net/URLCache.h"

namespace base {
class DispatchQueue;
class DispatchTimerSource;
}  // namespace base

// Runs the task on the queue: inline when the caller already runs on it, otherwise synchronously or
// asynchronously.
void dispatch_sync_wqreentrant(const std::shared_ptr<base::DispatchQueue>& queue, std::function<void()> task);
void dispatch_async_wqreentrant(const std::shared_ptr<base::DispatchQueue>& queue, std::function<void()> task);

// A URL cache with a disk tier under a folder: one file per entry, named by the MD5 digest of the URL or
// identifier, and the index "cacheInfo.plist" (binary property list: "accesses", entry key to the date of
// its last store or read; "sizes", entry key to its file size). Entries beyond the disk capacity are
// evicted least recently accessed first. The index and the disk usage change only on the process-wide
// processing queue; entry writes and maintenance run on the I/O queue. Entry files and the index are
// replaced atomically, so a crash mid-write leaves the old file whole.
//
// Made with std::make_shared (queued work keeps the cache alive until it has run).
class KVURLCache : public net::URLCache, public std::enable_shared_from_this<KVURLCache> {
public:
    static constexpr std::string_view kCacheInfoFileName = "cacheInfo.plist";
    static constexpr std::string_view kAccessesKey = "accesses";
    static constexpr std::string_view kSizesKey = "sizes";
    static constexpr std::string_view kDiskUsageKey = "diskUsage";
    static constexpr double kDefaultMinCacheInterval = 300;
    static constexpr double kMaintenanceInterval = 5;
    static constexpr double kMaintenanceLeeway = 2;

    // The folder is created at the first write.
    KVURLCache(std::uint64_t memoryCapacity, std::uint64_t diskCapacity, std::string diskPath);
    ~KVURLCache() override;
    KVURLCache(const KVURLCache&) = delete;
    KVURLCache& operator=(const KVURLCache&) = delete;

    // ---- Class operations

    // Documents/"ZKCache".
    static std::string defaultCachePath();
    // The MD5 digest of the UTF-8 bytes as 32 lower-case hexadecimal digits.
    static std::string cacheKeyForURL(const net::URL& url);
    static std::string cacheKeyForString(std::string_view string);
    // A copy of the request whose URL stops before the first "#"; the request itself without one.
    static net::URLRequest canonicalRequestForRequest(const net::URLRequest& request);
    // Until when a response with these headers and status stays fresh; none when it may not be kept.
    static std::optional<base::Date> expirationDateFromHeaders(const net::HTTPHeaders& headers, std::int64_t statusCode);
    // RFC 1123, RFC 850 or asctime form, in GMT; none for anything else.
    static std::optional<base::Date> dateFromHttpDateString(std::string_view string);

    // The process-wide serial queues.
    static const std::shared_ptr<base::DispatchQueue>& processingQueue();
    static const std::shared_ptr<base::DispatchQueue>& ioQueue();

    // ---- URL-keyed operations

    // Memory tier at once; the disk write, when the freshness rules allow it, on the I/O queue.
    void storeCachedResponse(const net::CachedURLResponse& response, const net::URLRequest& request) override;
    std::optional<net::CachedURLResponse> cachedResponseForRequest(const net::URLRequest& request) override;
    void removeCachedResponseForRequest(const net::URLRequest& request) override;
    // Memory tier, folder and index.
    void removeAllCachedResponses() override;
    void removeAllCachedResponsesInMemory() { net::URLCache::removeAllCachedResponsesInMemory(); }
    bool isCached(const net::URL& url);
    // Loads the index first when needed.
    std::uint64_t currentDiskUsage() const override;

    // ---- Identifier-keyed operations (no freshness rules; never in the memory tier)

    // Cache policies 1 and 4 (reload ignoring local data) store nothing. Written on the I/O queue.
    void storeCachedResponseForIdentifier(const std::string& identifier, const base::Data& data, std::uint64_t cachePolicy);
    // The same, written on the caller's thread.
    void storeSyncCachedResponseForIdentifier(const std::string& identifier, const base::Data& data,
                                              std::uint64_t cachePolicy);
    // The data of an entry that the index lists; none otherwise.
    virtual std::optional<base::Data> cachedResponseForIdentifier(const std::string& identifier);
    // Whether the entry file exists (the index is not consulted).
    virtual bool isCachedForIdentifier(const std::string& identifier);
    void removeCachedResponseForIdentifier(const std::string& identifier);
    std::string cacheFilePathForIdentifier(const std::string& identifier) const;

    // ---- Properties

    double minCacheInterval() const { return minCacheInterval_.load(); }
    void setMinCacheInterval(double seconds) { minCacheInterval_.store(seconds); }
    bool ignoreMemoryOnlyStoragePolicy() const { return ignoreMemoryOnlyStoragePolicy_.load(); }
    void setIgnoreMemoryOnlyStoragePolicy(bool ignore) { ignoreMemoryOnlyStoragePolicy_.store(ignore); }
    const std::string& diskCachePath() const { return diskCachePath_; }
    void setDiskCachePath(std::string path) { diskCachePath_ = std::move(path); }
    // The index, loaded when it is not in memory. Processing queue only.
    virtual base::Dictionary& diskCacheInfo();
    void setDiskCacheInfo(std::optional<base::Dictionary> info);
    // Whether maintenance has suspended the timer (a store resumes it).
    bool timerPaused() const { return timerPaused_.load(); }

    // ---- Steps

    void getDiskCacheInfo();
    void createDiskCachePath();
    void saveCacheInfo();
    // Removes the entries from the index and their files; a key that names no file inside the cache
    // folder is only dropped from the index (and logged).
    void removeCachedResponseForCachedKeys(const std::vector<std::string>& keys);
    void balanceDiskUsage();
    void storeRequestToDisk(const net::URLRequest& request, const net::CachedURLResponse& response);
    void storeToDisk(const std::string& identifier, const base::Data& data);
    void periodicMaintenance();
    // Created with the index: first 5 s after creation, then every 5 s, on the global default queue.
    const std::shared_ptr<base::DispatchTimerSource>& maintenanceTimer();
    // Drops from the index, and logs, every key that names no file inside the cache folder ("..", "/x",
    // ""); true when one was dropped. Index keys become file paths only after this check.
    static bool dropUnsafeKeys(base::Dictionary& info);

private:
    // Writes an entry's file (atomically, so that a crash mid-write never leaves a damaged entry that a
    // later lookup serves) and records it in the index; a failed write is logged and not recorded.
    void writeEntry(const std::string& key, const base::Data& data);
    // On the processing queue: an indexed entry's bytes, its access now recorded; none when the index
    // lacks the key or its file cannot be read.
    std::optional<base::Data> readEntry(const std::string& key);
    void recordStoredEntry(const std::string& key, std::uint64_t size);
    // The entry file of a key, through the folder's stays-inside check.
    std::optional<std::string> entryPath(std::string_view key) const;
    void maintenanceFired();
    std::shared_ptr<KVURLCache> self() { return shared_from_this(); }

    // Processing-queue state.
    bool diskCacheInfoDirty_ = false;
    std::atomic<bool> ignoreMemoryOnlyStoragePolicy_{false};
    std::atomic<bool> timerPaused_{false};
    std::uint64_t diskCacheUsage_ = 0;
    std::atomic<double> minCacheInterval_{kDefaultMinCacheInterval};
    std::shared_ptr<base::DispatchTimerSource> maintenanceTimer_;
    std::string diskCachePath_;
    std::optional<base::Dictionary> diskCacheInfo_;
};
