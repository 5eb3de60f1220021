/*
 * Serves cached image bytes from one shared disk cache and, in demo mode, from resource files for
 * entries that cache lacks. Lookups ask KVURLCache first and turn to the demo files on a miss,
 * while storing and removing use the inherited methods as they are. The shared instance stays tied
 * to the folder that was current when it was made, so cleanup() has to run after a change of user
 * before sharedInstance() can serve the new one.
 */
#include "net/WQImageCache.h"

#include <mutex>

#include "app/ZKPAppContext.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/PropertyList.h"
#include "base/SequenceChecker.h"
#include "utilities/ZKPUtilities.h"

namespace {

base::Mutex gSharedMutex;
// The slot is read and written only with gSharedMutex held.
std::shared_ptr<WQImageCache>& sharedSlot() {
    static auto* slot = new std::shared_ptr<WQImageCache>();
    return *slot;
}

// The demo index lasts for the process; it changes only on the processing queue.
std::optional<base::Dictionary>& demoIndex() {
    static auto* index = new std::optional<base::Dictionary>();
    return *index;
}

bool isRunningDemo() { return ZKPAppContext::sharedInstance()->isRunningDemo(); }

// The identifier is first turned into an entry key, which then replaces "%@" in the path pattern:
// key K leads to "ZKCache/K" in the demo folder.
std::optional<std::string> demoResourcePath(const std::string& identifier) {
    return ZKPUtilities::getResourceFullPath(
        base::format(WQImageCache::getDemoCachePath(), KVURLCache::cacheKeyForString(identifier)));
}

}  // namespace

std::shared_ptr<WQImageCache> WQImageCache::sharedInstance() {
    std::lock_guard lock(gSharedMutex);
    if (!sharedSlot()) {
        auto folder = ZKPAppContext::supportDirectoryForCurrentUserRealm();
        if (!folder) return nullptr;
        sharedSlot() = std::make_shared<WQImageCache>(kMemoryCapacity, kDiskCapacity, *folder + "/ZKCache");
    }
    return sharedSlot();
}

void WQImageCache::cleanup() {
    // Declared before the lock, so it is destroyed after the mutex is released; if this was the
    // last reference, the cache is torn down outside the lock. Callers still holding the old
    // instance keep it alive.
    std::shared_ptr<WQImageCache> dropped;
    std::lock_guard lock(gSharedMutex);
    dropped = std::move(sharedSlot());
}

std::string WQImageCache::getDemoCachePath() { return ZKPUtilities::demoDBBundlePath() + "ZKCache/%@"; }

std::string WQImageCache::getDemoCacheDiskCache() { return ZKPUtilities::demoDBBundlePath() + "ZKCache/cacheInfo.plist"; }

std::optional<base::Data> WQImageCache::cachedImageDataForRequest(const net::URLRequest& request,
                                                                  const std::string& cacheKey) {
    const auto policy = request.cachePolicy();
    if (policy == net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData ||
        policy == net::URLRequestCachePolicy::ReloadIgnoringLocalAndRemoteCacheData)
        return std::nullopt;
    return cachedResponseForIdentifier(cacheKey);
}

void WQImageCache::cacheImageData(const base::Data& data, const net::URLRequest& request, const std::string& cacheKey) {
    storeCachedResponseForIdentifier(cacheKey, data, static_cast<std::uint64_t>(request.cachePolicy()));
}

void WQImageCache::recacheImageData(const std::string& oldKey, const std::string& newKey) {
    auto data = cachedResponseForIdentifier(oldKey);
    if (!data) return;
    // The entry gets a fixed policy, as the one it was first stored with is not looked up. Bytes
    // found only in the demo files are copied into the cache under the new key too.
    storeCachedResponseForIdentifier(newKey, *data,
                                     static_cast<std::uint64_t>(net::URLRequestCachePolicy::ReturnCacheDataElseLoad));
    removeCachedResponseForIdentifier(oldKey);
}

bool WQImageCache::isCachedForIdentifier(const std::string& identifier) {
    if (KVURLCache::isCachedForIdentifier(identifier)) return true;
    if (!isRunningDemo()) return false;
    auto path = demoResourcePath(identifier);
    return path && base::Files::exists(*path);
}

std::optional<base::Data> WQImageCache::cachedResponseForIdentifier(const std::string& identifier) {
    if (auto data = KVURLCache::cachedResponseForIdentifier(identifier)) return data;
    if (!isRunningDemo()) return std::nullopt;
    auto path = demoResourcePath(identifier);
    if (!path) return std::nullopt;
    auto bytes = base::Files::readFile(*path);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

base::Dictionary& WQImageCache::diskCacheInfo() {
    if (!isRunningDemo()) return KVURLCache::diskCacheInfo();
    auto& demo = demoIndex();
    // Once filled, the index is reused by later instances as well, since cleanup() does not reset
    // it.
    if (!demo) {
        if (auto path = ZKPUtilities::getResourceFullPath(getDemoCacheDiskCache())) {
            auto stored = base::PropertyList::readFile(*path);
            if (stored && stored->isDictionary()) {
                demo = *stored->asDictionary();
                (void)dropUnsafeKeys(*demo);  // the demo index is never saved
            }
        }
        // Reached when the resource is absent, unreadable or not a dictionary. Later changes to
        // the base index do not show up in this copy.
        if (!demo) demo = KVURLCache::diskCacheInfo();
    }
    return *demo;
}
