#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "base/Object.h"

namespace base {
class Thread;
}

// Says whether a cached object may still be used.
class ZKPCacheItemValidityDelegate {
public:
    virtual ~ZKPCacheItemValidityDelegate() = default;
    virtual bool isCacheItemValid(const std::shared_ptr<void>& object) const = 0;
};

// Valid until told otherwise; one delegate may be shared by items on many threads, and a change counts at
// each thread's next lookup.
class ZKPBasicCacheItemValidityDelegate : public base::Object, public ZKPCacheItemValidityDelegate {
public:
    std::string className() const override { return "ZKPBasicCacheItemValidityDelegate"; }
    virtual bool valid() const { return valid_.load(std::memory_order_relaxed); }
    virtual void setValid(bool valid) { valid_.store(valid, std::memory_order_relaxed); }
    bool isCacheItemValid(const std::shared_ptr<void>&) const override { return valid(); }
    // "ZKPBasicCacheItemValidityDelegate <address> VALID" (or INVALID).
    std::string debugDescription() const;
    std::string description() const override { return debugDescription(); }

private:
    std::atomic<bool> valid_{true};
};

class ZKPCacheItemAlwaysValidDelegate : public ZKPBasicCacheItemValidityDelegate {
public:
    std::string className() const override { return "ZKPCacheItemAlwaysValidDelegate"; }
    bool valid() const override { return true; }
    void setValid(bool) override {}
};

// One cached object with its validity delegate (weak) and the thread that cached it (weak).
class ZKPThreadLocalCacheItem : public base::Object {
public:
    ZKPThreadLocalCacheItem() = default;
    ZKPThreadLocalCacheItem(const ZKPThreadLocalCacheItem&) = default;
    ZKPThreadLocalCacheItem& operator=(const ZKPThreadLocalCacheItem&) = default;

    std::string className() const override { return "ZKPThreadLocalCacheItem"; }

    std::weak_ptr<ZKPCacheItemValidityDelegate> validityDelegate;
    std::shared_ptr<void> cachedObject;
    const std::type_info* cachedType = nullptr;
    std::weak_ptr<base::Thread> thread;

    // The delegate is alive and answers YES for the object.
    [[nodiscard]] bool isValid() const;
    // The cached object when it is of type T, else null.
    template <class T>
    std::shared_ptr<T> objectAs() const {
        return cachedType && *cachedType == typeid(T) ? std::static_pointer_cast<T>(cachedObject) : nullptr;
    }

    [[nodiscard]] std::shared_ptr<ZKPThreadLocalCacheItem> copy() const {
        return std::make_shared<ZKPThreadLocalCacheItem>(*this);
    }
    // Same delegate (identity), same object (identity) and same thread.
    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    // "ZKPThreadLocalCacheItem <address> delegate - object -thread".
    std::string debugDescription() const;
    std::string description() const override { return debugDescription(); }
};

// A per-thread cache of objects that are costly to make and unsafe to share between threads (formatters).
// Every operation works on the calling thread's own map, kept in the thread's dictionary under
// "_ZKPTLC_" (the main thread's is also reached directly); no locks are taken.
class ZKPThreadLocalCache : public base::Object {
public:
    using CacheMap = std::unordered_map<std::string, std::shared_ptr<ZKPThreadLocalCacheItem>>;
    // Makes the object; may hand back a validity delegate (kept weakly: its owner keeps it alive).
    template <class T>
    using CreationBlock = std::function<std::shared_ptr<T>(std::shared_ptr<ZKPCacheItemValidityDelegate>& delegate)>;

    static constexpr std::string_view kThreadDictionaryName = "_ZKPTLC_";

    std::string className() const override { return "ZKPThreadLocalCache"; }

    // The cached object when its item is valid; otherwise the creation block's object, cached with the
    // delegate it handed back (or the always-valid one). A block that is absent or makes nothing leaves
    // no item. An item holding another type counts as invalid.
    template <class T>
    static std::shared_ptr<T> getOrCreateCachedObjectForKey(std::string_view key, const CreationBlock<T>& creationBlock) {
        ErasedCreationBlock erased;
        if (creationBlock) {
            erased = [&creationBlock](std::shared_ptr<ZKPCacheItemValidityDelegate>& delegate) -> std::shared_ptr<void> {
                return creationBlock(delegate);
            };
        }
        return std::static_pointer_cast<T>(getOrCreateErased(key, typeid(T), erased));
    }
    // The object when a valid item of type T is cached under the key, else null.
    template <class T>
    static std::shared_ptr<T> getCachedObjectForKey(std::string_view key) {
        const auto item = cacheItemForKey(key);
        return item && item->isValid() ? item->objectAs<T>() : nullptr;
    }
    template <class T>
    static void cacheObject(std::shared_ptr<T> object, std::string_view key,
                            const std::shared_ptr<ZKPCacheItemValidityDelegate>& validityDelegate) {
        cacheErased(std::move(object), typeid(T), key, validityDelegate);
    }
    template <class T>
    static void cacheObject(std::shared_ptr<T> object, std::string_view key) {
        cacheErased(std::move(object), typeid(T), key, sharedAlwaysValidDelegate());
    }
    static void removeCachedObjectForKey(std::string_view key);
    // The raw item, valid or not; null when none.
    static std::shared_ptr<ZKPThreadLocalCacheItem> cacheItemForKey(std::string_view key);
    // This thread's map, made on first use.
    static CacheMap& cacheDict();
    static std::string threadDictionaryName() { return std::string(kThreadDictionaryName); }
    static const std::shared_ptr<ZKPCacheItemAlwaysValidDelegate>& sharedAlwaysValidDelegate();
    // "ZKPThreadLocalCache <address> - N items", a line "   key - item" per item, and a final line break.
    static std::string debugDescription();

private:
    using ErasedCreationBlock = std::function<std::shared_ptr<void>(std::shared_ptr<ZKPCacheItemValidityDelegate>&)>;
    static std::shared_ptr<void> getOrCreateErased(std::string_view key, const std::type_info& type,
                                                   const ErasedCreationBlock& creationBlock);
    static void cacheErased(std::shared_ptr<void> object, const std::type_info& type, std::string_view key,
                            const std::shared_ptr<ZKPCacheItemValidityDelegate>& validityDelegate);
};

// A worked example of one validity delegate shared by several items: invalidating replaces the delegate,
// so that every thread makes its items again on next use.
class ZKPThreadLocalCacheSharedValidityDemo : public base::Object {
public:
    std::string className() const override { return "ZKPThreadLocalCacheSharedValidityDemo"; }

    // The text "cache item #<index>", cached on this thread under that text with the shared delegate.
    static std::shared_ptr<std::string> cacheItem(int index);
    // Invalidates every item made with the current shared delegate and puts a new delegate in its place.
    static void invalidateCacheItemsWithSharedValidity();
    // Writes its steps to standard output.
    static void demo();
};
