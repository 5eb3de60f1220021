#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/SequenceChecker.h"
#include "net/CachedURLResponse.h"
#include "net/URLRequest.h"

namespace net {

// The URL cache: a memory tier keyed by the request URL (without its fragment), least recently used
// entries dropped beyond the memory capacity. The disk capacity and path are kept for subclasses,
// which add a disk tier. Thread-safe.
class URLCache {
public:
    static constexpr std::uint64_t kDefaultMemoryCapacity = 4 * 1024 * 1024;
    static constexpr std::uint64_t kDefaultDiskCapacity = 20 * 1024 * 1024;

    URLCache(std::uint64_t memoryCapacity, std::uint64_t diskCapacity, std::optional<std::string> diskPath);
    virtual ~URLCache() = default;

    // The cache URL loading uses; replaceable.
    static std::shared_ptr<URLCache> shared();
    static void setShared(std::shared_ptr<URLCache> cache);

    virtual void storeCachedResponse(const CachedURLResponse& response, const URLRequest& request);
    virtual std::optional<CachedURLResponse> cachedResponseForRequest(const URLRequest& request);
    virtual void removeCachedResponseForRequest(const URLRequest& request);
    virtual void removeAllCachedResponses();

    std::uint64_t memoryCapacity() const;
    void setMemoryCapacity(std::uint64_t bytes);
    std::uint64_t diskCapacity() const;
    void setDiskCapacity(std::uint64_t bytes);
    const std::optional<std::string>& diskPath() const { return diskPath_; }
    std::uint64_t currentMemoryUsage() const;
    virtual std::uint64_t currentDiskUsage() const { return 0; }

protected:
    // Memory tier only, for subclasses.
    void removeAllCachedResponsesInMemory();

private:
    struct Entry {
        std::string key;
        CachedURLResponse response;
        std::uint64_t cost;
    };
    // Keys are looked up as views: a lookup builds no string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    // The request's URL without its fragment, as part of its text.
    static std::string_view keyViewForRequest(const URLRequest& request);
    void trimLocked();

    mutable base::Mutex mutex_;
    std::uint64_t memoryCapacity_;
    std::uint64_t diskCapacity_;
    std::optional<std::string> diskPath_;
    std::list<Entry> lru_;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator, KeyHash, std::equal_to<>> index_;
    std::uint64_t usage_ = 0;
};

}  // namespace net
