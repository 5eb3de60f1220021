/*
 * Keeps cached responses in a recency list for replacement and an index from key to list node for
 * lookup, both guarded by one mutex. Storing and finding move an entry to the front, and trimming
 * takes entries from the back until the summed costs fit the capacity. Each list entry has exactly
 * one index entry and usage_ is the sum of the costs, so a change to one must be matched in the
 * others under the same lock.
 */
#include "base/SequenceChecker.h"
#include "net/URLCache.h"

namespace net {
namespace {

base::Mutex gSharedMutex;
std::shared_ptr<URLCache>& sharedSlot() {
    // Allocated once and not destroyed, so code that runs during static destruction can still use
    // the slot. Callers hold gSharedMutex while they touch the reference.
    static auto* slot = new std::shared_ptr<URLCache>(
        std::make_shared<URLCache>(URLCache::kDefaultMemoryCapacity, URLCache::kDefaultDiskCapacity, std::nullopt));
    return *slot;
}

}  // namespace

URLCache::URLCache(std::uint64_t memoryCapacity, std::uint64_t diskCapacity, std::optional<std::string> diskPath)
    : memoryCapacity_(memoryCapacity), diskCapacity_(diskCapacity), diskPath_(std::move(diskPath)) {}

std::shared_ptr<URLCache> URLCache::shared() {
    std::lock_guard lock(gSharedMutex);
    return sharedSlot();
}

void URLCache::setShared(std::shared_ptr<URLCache> cache) {
    std::lock_guard lock(gSharedMutex);
    if (cache) sharedSlot() = std::move(cache);
}

std::string_view URLCache::keyViewForRequest(const URLRequest& request) {
    return request.url() ? request.url()->absoluteStringWithoutFragment() : std::string_view();
}

void URLCache::storeCachedResponse(const CachedURLResponse& response, const URLRequest& request) {
    if (response.storagePolicy() == URLCacheStoragePolicy::NotAllowed) return;
    std::string_view key = keyViewForRequest(request);
    if (key.empty()) return;
    // The fixed 512 makes an empty body count too: at the default capacity of 4194304, 8192 empty
    // replies fit and the next new one drops the least recently used.
    std::uint64_t cost = response.data().length() + 512;
    std::lock_guard lock(mutex_);
    if (auto it = index_.find(key); it != index_.end()) {
        usage_ -= it->second->cost;
        // The new reply cannot fit and the old one is out of date, so the entry goes altogether.
        if (cost > memoryCapacity_) {
            lru_.erase(it->second);
            index_.erase(it);
            return;
        }
        // Replaced in place, as the most recently used.
        it->second->response = response;
        it->second->cost = cost;
        lru_.splice(lru_.begin(), lru_, it->second);
    } else {
        if (cost > memoryCapacity_) return;
        lru_.push_front(Entry{std::string(key), response, cost});
        index_.emplace(lru_.front().key, lru_.begin());
    }
    usage_ += cost;
    // The stored entry is at the front and fits by itself, so trimming stops before reaching it.
    trimLocked();
}

std::optional<CachedURLResponse> URLCache::cachedResponseForRequest(const URLRequest& request) {
    std::lock_guard lock(mutex_);
    auto it = index_.find(keyViewForRequest(request));
    if (it == index_.end()) return std::nullopt;
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->response;
}

void URLCache::removeCachedResponseForRequest(const URLRequest& request) {
    std::lock_guard lock(mutex_);
    auto it = index_.find(keyViewForRequest(request));
    if (it == index_.end()) return;
    usage_ -= it->second->cost;
    lru_.erase(it->second);
    index_.erase(it);
}

void URLCache::removeAllCachedResponses() { removeAllCachedResponsesInMemory(); }

void URLCache::removeAllCachedResponsesInMemory() {
    std::lock_guard lock(mutex_);
    lru_.clear();
    index_.clear();
    usage_ = 0;
}

std::uint64_t URLCache::memoryCapacity() const {
    std::lock_guard lock(mutex_);
    return memoryCapacity_;
}

void URLCache::setMemoryCapacity(std::uint64_t bytes) {
    std::lock_guard lock(mutex_);
    memoryCapacity_ = bytes;
    trimLocked();
}

std::uint64_t URLCache::diskCapacity() const {
    std::lock_guard lock(mutex_);
    return diskCapacity_;
}

void URLCache::setDiskCapacity(std::uint64_t bytes) {
    std::lock_guard lock(mutex_);
    diskCapacity_ = bytes;
}

std::uint64_t URLCache::currentMemoryUsage() const {
    std::lock_guard lock(mutex_);
    return usage_;
}

void URLCache::trimLocked() {
    ZK_DCHECK_HELD(mutex_);
    while (usage_ > memoryCapacity_ && !lru_.empty()) {
        usage_ -= lru_.back().cost;
        // Erased before pop_back, which destroys the string that the key refers to.
        index_.erase(lru_.back().key);
        lru_.pop_back();
    }
}

}  // namespace net
