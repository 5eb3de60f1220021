/*
 * Gives each thread its own map from text keys to cached objects, so lookups need no lock. A
 * lookup finds the calling thread's map, then checks the item's validity and type; if either
 * fails, the creation block runs and its object is stored in the item. Validity is asked of a
 * delegate at lookup time, which lets one delegate shared by many threads retire all their items
 * without touching their maps. Items hold delegates weakly, so somebody else must own them. The
 * example at the end shows such a shared delegate, swapped under a lock.
 */
#include "utilities/ZKPThreadLocalCache.h"

#include <cstdio>
#include <functional>
#include <mutex>

#include "base/Format.h"
#include "base/SequenceChecker.h"
#include "base/Thread.h"
#include "base/Value.h"

namespace {

// A thread's map, as a value of its thread dictionary.
class CacheMapHolder : public base::Object {
public:
    std::string className() const override { return "ZKPThreadLocalCacheMap"; }
    ZKPThreadLocalCache::CacheMap map;
};

ZKPThreadLocalCache::CacheMap& makeThreadMap() {
    base::Dictionary& dictionary = base::Thread::current()->threadDictionary();
    const std::string name(ZKPThreadLocalCache::kThreadDictionaryName);
    auto holder = dictionary.get(name).asObjectOf<CacheMapHolder>();
    if (!holder) {
        holder = std::make_shared<CacheMapHolder>();
        // The dictionary's value keeps the holder alive after this function returns, so the
        // reference handed out is good only while that entry stays in the dictionary.
        dictionary.set(name, base::Value(holder));
    }
    return holder->map;
}

std::string objectText(const std::shared_ptr<void>& object) {
    return object ? base::format("%p", object.get()) : std::string("(null)");
}

}  // namespace

// ---- Validity delegates and items

std::string ZKPBasicCacheItemValidityDelegate::debugDescription() const {
    return base::format("ZKPBasicCacheItemValidityDelegate <%p> %@", static_cast<const void*>(this),
                        valid() ? "VALID" : "INVALID");
}

bool ZKPThreadLocalCacheItem::isValid() const {
    // Locking keeps the delegate alive during the call. A delegate that is gone makes the item
    // invalid, as does a missing object.
    const auto delegate = validityDelegate.lock();
    return delegate && cachedObject && delegate->isCacheItemValid(cachedObject);
}

bool ZKPThreadLocalCacheItem::isEqual(const base::Object& other) const {
    const auto* item = dynamic_cast<const ZKPThreadLocalCacheItem*>(&other);
    // Expired delegates or threads lock to null, so two items that have both lost theirs count as
    // equal there. The cached type is not compared.
    return item && validityDelegate.lock() == item->validityDelegate.lock() && cachedObject == item->cachedObject &&
           thread.lock() == item->thread.lock();
}

// Built from the same three identities as isEqual(), so equal items hash alike. The hash changes
// when the delegate or thread goes away.
std::size_t ZKPThreadLocalCacheItem::hash() const {
    const std::size_t delegate = std::hash<const void*>()(validityDelegate.lock().get());
    const std::size_t object = std::hash<const void*>()(cachedObject.get());
    const std::size_t owner = std::hash<const void*>()(thread.lock().get());
    return delegate ^ (object * 31) ^ (owner * 131);
}

std::string ZKPThreadLocalCacheItem::debugDescription() const {
    const auto delegate = validityDelegate.lock();
    // The delegate interface is not itself a base::Object, so a live delegate that does not derive
    // from one is also shown as "(null)".
    const auto* delegateObject = dynamic_cast<const base::Object*>(delegate.get());
    const std::string delegateText = delegateObject ? delegateObject->description() : "(null)";
    const std::string object = objectText(cachedObject);
    const auto owner = thread.lock();
    const std::string threadText = owner ? owner->description() : "(null)";
    return base::format("ZKPThreadLocalCacheItem <%p> %@ - %@ -%@", static_cast<const void*>(this), delegateText,
                        object, threadText);
}

// ---- The cache

ZKPThreadLocalCache::CacheMap& ZKPThreadLocalCache::cacheDict() {
    if (base::Thread::isMainThread()) {
        // The main thread's map, reached without a dictionary lookup; it lives for the process.
        static CacheMap& mainMap = makeThreadMap();
        return mainMap;
    }
    // Each thread starts with its own null pointer and fills it on first use; later calls skip the
    // dictionary lookup.
    thread_local CacheMap* map = nullptr;
    if (!map) map = &makeThreadMap();
    return *map;
}

const std::shared_ptr<ZKPCacheItemAlwaysValidDelegate>& ZKPThreadLocalCache::sharedAlwaysValidDelegate() {
    // This static pointer is the lasting owner. Without it, items using the delegate would lose it
    // and turn invalid, since they hold it weakly.
    static const auto delegate = std::make_shared<ZKPCacheItemAlwaysValidDelegate>();
    return delegate;
}

std::shared_ptr<void> ZKPThreadLocalCache::getOrCreateErased(std::string_view key, const std::type_info& type,
                                                             const ErasedCreationBlock& creationBlock) {
    CacheMap& map = cacheDict();
    const std::string name(key);
    auto found = map.find(name);
    // The type must match because the calling template casts the result to T unchecked. Asking for
    // another type under the same key therefore makes a new object, which replaces the old one.
    if (found != map.end() && found->second->isValid() && found->second->cachedType &&
        *found->second->cachedType == type)
        return found->second->cachedObject;

    std::shared_ptr<ZKPThreadLocalCacheItem> item;
    if (found == map.end()) {
        item = std::make_shared<ZKPThreadLocalCacheItem>();
        map.emplace(name, item);
    } else {
        item = found->second;  // an invalid item is reused
    }

    std::shared_ptr<ZKPCacheItemValidityDelegate> delegate;
    // While the block runs, the map already holds the item: empty if new, or with its old object
    // if reused. Insertions by the block may invalidate `found`, so only `item` is used
    // afterwards.
    std::shared_ptr<void> object = creationBlock ? creationBlock(delegate) : nullptr;
    // The block may have used the cache itself: the map is looked up again.
    CacheMap& after = cacheDict();
    if (!object) {
        // Erases only this call's item; one that the block itself cached under the same key stays.
        if (auto it = after.find(name); it != after.end() && it->second == item) after.erase(it);
        return nullptr;
    }
    item->cachedObject = object;
    item->cachedType = &type;
    // Only a weak reference is kept: a delegate owned by nothing but the block is gone once this
    // function returns, and the next lookup makes the object again.
    item->validityDelegate = delegate ? delegate : std::shared_ptr<ZKPCacheItemValidityDelegate>(sharedAlwaysValidDelegate());
    item->thread = base::Thread::current();
    // Puts the item back if the block removed it, and replaces anything the block stored under
    // this key.
    after[name] = item;
    return object;
}

void ZKPThreadLocalCache::cacheErased(std::shared_ptr<void> object, const std::type_info& type, std::string_view key,
                                      const std::shared_ptr<ZKPCacheItemValidityDelegate>& validityDelegate) {
    // A new item is made each time, so one obtained earlier from cacheItemForKey() keeps its old
    // object. A null delegate gives an item that is never valid.
    auto item = std::make_shared<ZKPThreadLocalCacheItem>();
    item->cachedObject = std::move(object);
    item->cachedType = &type;
    item->validityDelegate = validityDelegate;
    item->thread = base::Thread::current();
    cacheDict()[std::string(key)] = std::move(item);
}

void ZKPThreadLocalCache::removeCachedObjectForKey(std::string_view key) { cacheDict().erase(std::string(key)); }

std::shared_ptr<ZKPThreadLocalCacheItem> ZKPThreadLocalCache::cacheItemForKey(std::string_view key) {
    const CacheMap& map = cacheDict();
    const auto it = map.find(std::string(key));
    return it == map.end() ? nullptr : it->second;
}

std::string ZKPThreadLocalCache::debugDescription() {
    const CacheMap& map = cacheDict();
    std::string out = base::format("ZKPThreadLocalCache <%p> - %i items", static_cast<const void*>(&map),
                                   static_cast<int>(map.size()));
    // Lists invalid items too, in the map's unspecified order.
    for (const auto& [key, item] : map) {
        const std::string itemText = item->debugDescription();
        out += base::format("\n   %@ - %@", key, itemText);
    }
    out += "\n";
    return out;
}

// ---- The shared-validity example

namespace {
base::Mutex& demoLock() {
    static base::Mutex lock;
    return lock;
}
// Returns a reference so that the delegate can be replaced; callers hold demoLock() while using
// it.
std::shared_ptr<ZKPBasicCacheItemValidityDelegate>& demoDelegate() {
    static auto delegate = std::make_shared<ZKPBasicCacheItemValidityDelegate>();
    return delegate;
}
}  // namespace

std::shared_ptr<std::string> ZKPThreadLocalCacheSharedValidityDemo::cacheItem(int index) {
    const std::string key = base::format("cache item #%i", index);
    return ZKPThreadLocalCache::getOrCreateCachedObjectForKey<std::string>(
        key, [&key](std::shared_ptr<ZKPCacheItemValidityDelegate>& delegate) {
            // Under the lock the item gets either the old delegate, about to be invalidated, or
            // the new one. A cached hit does not run this block and takes no demo lock.
            std::lock_guard lock(demoLock());
            delegate = demoDelegate();
            return std::make_shared<std::string>(key);
        });
}

void ZKPThreadLocalCacheSharedValidityDemo::invalidateCacheItemsWithSharedValidity() {
    std::lock_guard lock(demoLock());
    // The old delegate is marked first, because it can no longer be reached here once replaced.
    // Items holding it fail their next lookup on whichever thread they live.
    demoDelegate()->setValid(false);
    demoDelegate() = std::make_shared<ZKPBasicCacheItemValidityDelegate>();
}

void ZKPThreadLocalCacheSharedValidityDemo::demo() {
    const auto first = cacheItem(1);
    const auto second = cacheItem(2);
    std::printf("made %s and %s\n", first->c_str(), second->c_str());
    // `first` and `second` keep the original objects alive, so a newly made text cannot reuse
    // their addresses and the pointer comparisons here and below are reliable.
    std::printf("cached again: %s\n", cacheItem(1) == first && cacheItem(2) == second ? "YES" : "NO");
    invalidateCacheItemsWithSharedValidity();
    std::printf("after invalidating, made again: %s\n", cacheItem(1) != first && cacheItem(2) != second ? "YES" : "NO");
    std::printf("%s", ZKPThreadLocalCache::debugDescription().c_str());
    std::fflush(stdout);
}
