/*
 * Checks which entries a URLCache keeps as its memory fills and that the process-wide cache can be
 * swapped. Everything goes through lookups, and those also change which entry is evicted next.
 */
#include "net/URLCache.h"

#include <gtest/gtest.h>

#include "net/HTTPURLResponse.h"

namespace net {
namespace {

CachedURLResponse entry(const std::string& url, std::size_t size, URLCacheStoragePolicy policy = URLCacheStoragePolicy::Allowed) {
    auto response = std::make_shared<HTTPURLResponse>(*URL::parse(url), 200, HTTPHeaders{});
    return CachedURLResponse(response, base::Data::fromString(std::string(size, 'x')), {{"k", "v"}}, policy);
}

TEST(URLCacheTest, KeepsResponsesWithUserInfoUpToTheMemoryCapacity) {
    URLCache cache(5000, 100000, std::string("/tmp/cache"));
    URLRequest a(*URL::parse("https://h/a#top")), b(*URL::parse("https://h/b")), c(*URL::parse("https://h/c"));
    cache.storeCachedResponse(entry("https://h/a", 1000), a);
    cache.storeCachedResponse(entry("https://h/b", 1000), b);
    // Stored under a URL with #top and found without it, so the fragment is no part of the key.
    // This lookup also makes "a" more recent than "b".
    auto hit = cache.cachedResponseForRequest(URLRequest(*URL::parse("https://h/a")));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->userInfo()["k"].stringValue(), "v");
    EXPECT_EQ(hit->storagePolicy(), URLCacheStoragePolicy::Allowed);
    // "a" was used last, so "b" goes when "c" needs room.
    cache.storeCachedResponse(entry("https://h/c", 2000), c);
    EXPECT_TRUE(cache.cachedResponseForRequest(a));
    EXPECT_FALSE(cache.cachedResponseForRequest(b));
    EXPECT_LE(cache.currentMemoryUsage(), cache.memoryCapacity());

    // "b" is already gone here, so the miss that follows shows that a NotAllowed entry is not
    // taken in.
    cache.storeCachedResponse(entry("https://h/b", 10, URLCacheStoragePolicy::NotAllowed), b);
    EXPECT_FALSE(cache.cachedResponseForRequest(b));
    cache.removeCachedResponseForRequest(a);
    EXPECT_FALSE(cache.cachedResponseForRequest(a));
    cache.removeAllCachedResponses();
    EXPECT_EQ(cache.currentMemoryUsage(), 0u);
    EXPECT_EQ(cache.diskCapacity(), 100000u);
    EXPECT_EQ(cache.diskPath(), "/tmp/cache");
}

TEST(URLCacheTest, TheSharedCacheCanBeReplaced) {
    auto original = URLCache::shared();
    auto mine = std::make_shared<URLCache>(1, 2, std::nullopt);
    URLCache::setShared(mine);
    EXPECT_EQ(URLCache::shared(), mine);
    // The shared cache belongs to the whole process, so the test puts back what it found.
    URLCache::setShared(original);
}

}  // namespace
}  // namespace net
