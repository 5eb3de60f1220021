/*
 * Checks a cache that keeps one object per key and thread, stored in the thread's own dictionary.
 * A lookup answers the object only while the item's validity delegate says it is valid; otherwise
 * getOrCreate calls the creation block again. One delegate can serve many items, so a single
 * setValid call affects them together. Items outlive a test on the main thread, which is why the
 * tests use separate keys and remove them at the end.
 */
#include <gtest/gtest.h>

#include <thread>

#include "base/Thread.h"
#include "utilities/ZKPThreadLocalCache.h"

namespace {

using Delegate = std::shared_ptr<ZKPCacheItemValidityDelegate>;

// Counts the objects it makes; hands back `delegate` when set.
struct Maker {
    int made = 0;
    std::shared_ptr<ZKPBasicCacheItemValidityDelegate> delegate;
    std::shared_ptr<std::string> operator()(Delegate& out) {
        ++made;
        // Leaving out untouched when no delegate is set lets the cache choose one itself.
        if (delegate) out = delegate;
        return std::make_shared<std::string>("formatter #" + std::to_string(made));
    }
};

std::shared_ptr<std::string> get(std::string_view key, Maker& maker) {
    // std::ref keeps the count in the caller's Maker even if the callable is copied on its way
    // through the cache.
    return ZKPThreadLocalCache::getOrCreateCachedObjectForKey<std::string>(key, std::ref(maker));
}

TEST(ZKPThreadLocalCacheTest, OneObjectPerKeyAndThread) {
    Maker maker;
    const auto first = get("tlc.perThread", maker);
    EXPECT_EQ(get("tlc.perThread", maker), first);
    EXPECT_EQ(maker.made, 1);
    EXPECT_EQ(ZKPThreadLocalCache::getCachedObjectForKey<std::string>("tlc.perThread"), first);

    std::shared_ptr<std::string> other;
    bool inThreadDictionary = false;
    // The worker finds nothing under the key and makes its own object, raising the count to 2. It
    // is joined at once, so the two threads do not touch maker at the same time.
    std::thread([&] {
        other = get("tlc.perThread", maker);
        EXPECT_EQ(get("tlc.perThread", maker), other);
        // Has to be read on the worker, since current() answers the thread it is called on.
        inThreadDictionary = base::Thread::current()->threadDictionary().contains("_ZKPTLC_");
    }).join();
    EXPECT_EQ(maker.made, 2);
    EXPECT_NE(other, first);
    EXPECT_TRUE(inThreadDictionary);
    EXPECT_EQ(ZKPThreadLocalCache::threadDictionaryName(), "_ZKPTLC_");
    ZKPThreadLocalCache::removeCachedObjectForKey("tlc.perThread");
    EXPECT_FALSE(ZKPThreadLocalCache::cacheItemForKey("tlc.perThread"));
}

TEST(ZKPThreadLocalCacheTest, ASharedDelegateInvalidatesItsItemsOnEveryThread) {
    Maker maker;
    maker.delegate = std::make_shared<ZKPBasicCacheItemValidityDelegate>();
    const auto first = get("tlc.shared", maker);
    // Kept to show below that remaking an object fills the existing item instead of replacing it.
    const auto item = ZKPThreadLocalCache::cacheItemForKey("tlc.shared");
    std::shared_ptr<std::string> onWorker;
    std::thread([&] { onWorker = get("tlc.shared", maker); }).join();
    ASSERT_EQ(maker.made, 2);

    // The plain lookup now answers null although the item is still there, and the next getOrCreate
    // raises the count from 2 to 3.
    maker.delegate->setValid(false);
    EXPECT_FALSE(ZKPThreadLocalCache::getCachedObjectForKey<std::string>("tlc.shared"));
    const auto second = get("tlc.shared", maker);
    EXPECT_EQ(maker.made, 3);
    EXPECT_NE(second, first);
    EXPECT_EQ(ZKPThreadLocalCache::cacheItemForKey("tlc.shared"), item);  // the item is reused
    std::thread([&] {
        // The worker's item was invalidated too.
        EXPECT_NE(get("tlc.shared", maker), onWorker);
    }).join();
    EXPECT_EQ(maker.made, 4);

    // Releasing the last reference to the delegate invalidates as well.
    maker.delegate.reset();
    EXPECT_FALSE(ZKPThreadLocalCache::getCachedObjectForKey<std::string>("tlc.shared"));
    // Validity decides about the object, not the item: the item stays under its key until it is
    // removed.
    EXPECT_TRUE(ZKPThreadLocalCache::cacheItemForKey("tlc.shared"));
    ZKPThreadLocalCache::removeCachedObjectForKey("tlc.shared");
}

TEST(ZKPThreadLocalCacheTest, SettingValidAgainRevivesItemsAndAlwaysValidStays) {
    auto delegate = std::make_shared<ZKPBasicCacheItemValidityDelegate>();
    auto object = std::make_shared<std::string>("kept");
    ZKPThreadLocalCache::cacheObject(object, "tlc.revive", delegate);
    // Invalidating hides the object without discarding it, so turning validity back on yields the
    // same pointer and nothing is made anew.
    delegate->setValid(false);
    EXPECT_FALSE(ZKPThreadLocalCache::getCachedObjectForKey<std::string>("tlc.revive"));
    delegate->setValid(true);
    EXPECT_EQ(ZKPThreadLocalCache::getCachedObjectForKey<std::string>("tlc.revive"), object);

    Maker maker;
    ZKPThreadLocalCache::cacheObject(std::make_shared<std::string>("always"), "tlc.always");
    // An item cached without a delegate does not expire. This shared delegate ignores
    // setValid(false), so the lookup below finds the object and maker is not called.
    auto& always = ZKPThreadLocalCache::sharedAlwaysValidDelegate();
    always->setValid(false);  // ignored
    EXPECT_TRUE(always->valid());
    EXPECT_EQ(*get("tlc.always", maker), "always");
    EXPECT_EQ(maker.made, 0);
    // Another type under the key counts as invalid.
    EXPECT_FALSE(ZKPThreadLocalCache::getCachedObjectForKey<int>("tlc.always"));
    ZKPThreadLocalCache::removeCachedObjectForKey("tlc.revive");
    ZKPThreadLocalCache::removeCachedObjectForKey("tlc.always");
}

TEST(ZKPThreadLocalCacheTest, ACreationBlockThatMakesNothingLeavesNoItem) {
    // A block that returns null stores nothing, so no empty item blocks a later attempt. Passing
    // nullptr as the block is accepted and gives the same result.
    auto none = ZKPThreadLocalCache::getOrCreateCachedObjectForKey<std::string>(
        "tlc.none", [](Delegate&) { return std::shared_ptr<std::string>(); });
    EXPECT_FALSE(none);
    EXPECT_FALSE(ZKPThreadLocalCache::cacheItemForKey("tlc.none"));
    EXPECT_FALSE(ZKPThreadLocalCache::getOrCreateCachedObjectForKey<std::string>("tlc.none", nullptr));
    EXPECT_FALSE(ZKPThreadLocalCache::cacheItemForKey("tlc.none"));
}

TEST(ZKPThreadLocalCacheTest, ItemsCompareByDelegateObjectAndThread) {
    ZKPThreadLocalCache::cacheObject(std::make_shared<std::string>("x"), "tlc.equal");
    const auto item = ZKPThreadLocalCache::cacheItemForKey("tlc.equal");
    // The copy is a separate item that shares the delegate, object and thread, which makes it
    // equal with the same hash. Objects compare by identity: a new string with the same text
    // breaks the equality.
    const auto copy = item->copy();
    EXPECT_NE(copy, item);
    EXPECT_TRUE(copy->isEqual(*item));
    EXPECT_EQ(copy->hash(), item->hash());
    copy->cachedObject = std::make_shared<std::string>("x");  // equal text, other object
    EXPECT_FALSE(copy->isEqual(*item));

    const std::string text = ZKPThreadLocalCache::debugDescription();
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(text.rfind("ZKPThreadLocalCache <0x", 0), 0u) << text;
    EXPECT_NE(text.find("\n   tlc.equal - ZKPThreadLocalCacheItem <0x"), std::string::npos) << text;
    EXPECT_NE(text.find("> VALID - 0x"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n');
    // Comes after the description, which would otherwise no longer list the item.
    ZKPThreadLocalCache::removeCachedObjectForKey("tlc.equal");

    auto delegate = std::make_shared<ZKPBasicCacheItemValidityDelegate>();
    EXPECT_TRUE(delegate->debugDescription().ends_with("> VALID"));
    delegate->setValid(false);
    EXPECT_TRUE(delegate->debugDescription().ends_with("> INVALID"));
}

TEST(ZKPThreadLocalCacheTest, SharedValidityDemoRemakesItsItems) {
    const auto first = ZKPThreadLocalCacheSharedValidityDemo::cacheItem(1);
    EXPECT_EQ(*first, "cache item #1");
    EXPECT_EQ(ZKPThreadLocalCacheSharedValidityDemo::cacheItem(1), first);
    // Invalidates through the demo's shared delegate. The next call makes a new string, and the
    // call after that returns it again, so the remade item counts as valid.
    ZKPThreadLocalCacheSharedValidityDemo::invalidateCacheItemsWithSharedValidity();
    const auto second = ZKPThreadLocalCacheSharedValidityDemo::cacheItem(1);
    EXPECT_NE(second, first);
    EXPECT_EQ(ZKPThreadLocalCacheSharedValidityDemo::cacheItem(1), second);
    // The demo uses the item's text as its key.
    ZKPThreadLocalCache::removeCachedObjectForKey("cache item #1");
}

}  // namespace
