#include "net/WQImageCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "../app/AppContextTestSupport.h"
#include "base/Bundle.h"
#include "base/DispatchQueue.h"
#include "base/Files.h"
#include "base/PropertyList.h"
#include "framework_extensions/Image+Utilities.h"
#include "net/WQImageCache+WQNetworking.h"
#include "support/TestHome.h"
#include "utilities/ZKPUtilities.h"

namespace {

class WQImageCacheTest : public apptest::AppContextTest {
protected:
    void SetUp() override {
        AppContextTest::SetUp();
        WQImageCache::cleanup();
        signIn("user-1", "realm-1");
    }
    void TearDown() override {
        WQImageCache::cleanup();
        context()->setIsRunningDemo(false);
        if (resourcesChanged_) {
            if (savedResources_)
                setenv("ZK_RESOURCES_DIR", savedResources_->c_str(), 1);
            else
                unsetenv("ZK_RESOURCES_DIR");
            base::Bundle::resetMain();
        }
        AppContextTest::TearDown();
    }
    static void signIn(const std::string& user, const std::string& realm) {
        context()->setCurrentAuthId(user);
        context()->setCurrentRealm(apptest::makeRealm(realm, "Company"));
    }
    static void drain() {
        for (int i = 0; i < 3; ++i) {
            KVURLCache::ioQueue()->sync([] {});
            KVURLCache::processingQueue()->sync([] {});
        }
    }
    // A resources folder of the test's own.
    std::string useResources() {
        if (const char* saved = std::getenv("ZK_RESOURCES_DIR")) savedResources_ = saved;
        resourcesChanged_ = true;
        const std::string dir = zktest::testHome() + "/resources";
        EXPECT_TRUE(base::Files::createDirectory(dir));
        setenv("ZK_RESOURCES_DIR", dir.c_str(), 1);
        base::Bundle::resetMain();
        return dir;
    }

    std::optional<std::string> savedResources_;
    bool resourcesChanged_ = false;
};

net::URLRequest request(net::URLRequestCachePolicy policy = net::URLRequestCachePolicy::UseProtocolCachePolicy) {
    return net::URLRequest(*net::URL::parse("https://files.example/attachment/1"), policy);
}

TEST_F(WQImageCacheTest, OneCachePerUserAndCompanyUntilCleanup) {
    auto cache = WQImageCache::sharedInstance();
    ASSERT_TRUE(cache);
    EXPECT_EQ(WQImageCache::sharedInstance(), cache);
    EXPECT_EQ(cache->diskCachePath(), *ZKPAppContext::supportDirectoryForCurrentUserRealm() + "/ZKCache");
    EXPECT_EQ(cache->memoryCapacity(), 1048576u);
    EXPECT_EQ(cache->diskCapacity(), 104857600u);

    signIn("user-2", "realm-9");
    EXPECT_EQ(WQImageCache::sharedInstance(), cache);  // until cleanup
    WQImageCache::cleanup();
    auto next = WQImageCache::sharedInstance();
    ASSERT_TRUE(next);
    EXPECT_NE(next, cache);
    EXPECT_EQ(next->diskCachePath(), *ZKPAppContext::supportDirectoryForCurrentUserRealm() + "/ZKCache");
    EXPECT_NE(next->diskCachePath(), cache->diskCachePath());

    // Nobody signed in: no cache, and none of its lookups.
    WQImageCache::cleanup();
    context()->setCurrentAuthId(std::nullopt);
    EXPECT_FALSE(WQImageCache::sharedInstance());
    EXPECT_FALSE(cachedImageWithCacheKey("logo"));
}

TEST_F(WQImageCacheTest, ReloadPoliciesNeitherReadNorWrite) {
    auto cache = WQImageCache::sharedInstance();
    for (auto policy : {net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData,
                        net::URLRequestCachePolicy::ReloadIgnoringLocalAndRemoteCacheData}) {
        cache->cacheImageData(base::Data::fromString("new"), request(policy), "k");
        drain();
        EXPECT_FALSE(cache->isCachedForIdentifier("k"));
    }
    cache->cacheImageData(base::Data::fromString("bytes"), request(), "k");
    drain();
    EXPECT_EQ(cache->cachedImageDataForRequest(request(), "k")->toString(), "bytes");
    for (auto policy : {net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData,
                        net::URLRequestCachePolicy::ReloadIgnoringLocalAndRemoteCacheData})
        EXPECT_FALSE(cache->cachedImageDataForRequest(request(policy), "k"));
}

TEST_F(WQImageCacheTest, RecachingMovesAnEntryToItsNewKey) {
    auto cache = WQImageCache::sharedInstance();
    cache->storeSyncCachedResponseForIdentifier("temp-1", base::Data::fromString("file"), 0);
    drain();
    cache->recacheImageData("temp-1", "attachment-1");
    drain();
    EXPECT_FALSE(cache->isCachedForIdentifier("temp-1"));
    EXPECT_EQ(cache->cachedResponseForIdentifier("attachment-1")->toString(), "file");
    EXPECT_EQ(cache->currentDiskUsage(), 4u);

    cache->recacheImageData("no-such-key", "other");
    drain();
    EXPECT_FALSE(cache->isCachedForIdentifier("other"));
    EXPECT_EQ(cache->currentDiskUsage(), 4u);
}

TEST_F(WQImageCacheTest, CachedImagesDecodeOrCountAsMissing) {
    auto cache = WQImageCache::sharedInstance();
    auto png = PNGRepresentation(ui::Image::filled(4, 3, ui::Color::black()));
    ASSERT_TRUE(png);
    cache->storeSyncCachedResponseForIdentifier("logo", *png, 0);
    cache->storeSyncCachedResponseForIdentifier("broken", base::Data::fromString("not an image"), 0);
    drain();
    auto image = cachedImageWithCacheKey("logo");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 4);
    EXPECT_EQ(image->height(), 3);
    EXPECT_TRUE(cachedImageForRequest(request(), "logo"));
    EXPECT_FALSE(cachedImageForRequest(request(net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData), "logo"));
    EXPECT_FALSE(cachedImageWithCacheKey("broken"));
    EXPECT_FALSE(cachedImageWithCacheKey("missing"));
}

TEST_F(WQImageCacheTest, DemoModeAnswersFromTheShippedDemoData) {
    auto cache = WQImageCache::sharedInstance();  // its folder is named after the shipped bundle's executable
    ASSERT_TRUE(cache);
    const std::string resources = useResources();
    const std::string demoFolder = resources + "/" + ZKPUtilities::demoDBBundlePath() + "ZKCache";
    ASSERT_TRUE(base::Files::createDirectory(demoFolder));
    const std::string key = KVURLCache::cacheKeyForString("demo-logo");
    ASSERT_TRUE(base::Files::writeAtomically(demoFolder + "/" + key, base::Data::fromString("demo bytes")));
    base::Dictionary demoIndex{{"accesses", base::Value(base::Dictionary{{key, base::Value(base::Date(1.6e9))}})},
                               {"sizes", base::Value(base::Dictionary{{key, base::Value(10)}})}};
    ASSERT_TRUE(base::PropertyList::writeFile(demoFolder + "/cacheInfo.plist", base::Value(demoIndex),
                                              base::PropertyList::Format::Binary));
    EXPECT_EQ(WQImageCache::getDemoCachePath(), ZKPUtilities::demoDBBundlePath() + "ZKCache/%@");
    EXPECT_EQ(WQImageCache::getDemoCacheDiskCache(), ZKPUtilities::demoDBBundlePath() + "ZKCache/cacheInfo.plist");

    EXPECT_FALSE(cache->isCachedForIdentifier("demo-logo"));
    EXPECT_FALSE(cache->cachedResponseForIdentifier("demo-logo"));

    context()->setIsRunningDemo(true);
    EXPECT_TRUE(cache->isCachedForIdentifier("demo-logo"));
    EXPECT_EQ(cache->cachedResponseForIdentifier("demo-logo")->toString(), "demo bytes");
    EXPECT_FALSE(cache->isCachedForIdentifier("not-in-demo"));
    EXPECT_FALSE(cache->cachedResponseForIdentifier("not-in-demo"));
    KVURLCache::processingQueue()->sync([&] { EXPECT_TRUE(cache->diskCacheInfo()["sizes"].asDictionary()->contains(key)); });

    context()->setIsRunningDemo(false);
    EXPECT_FALSE(cache->isCachedForIdentifier("demo-logo"));
    KVURLCache::processingQueue()->sync([&] { EXPECT_FALSE(cache->diskCacheInfo()["sizes"].asDictionary()->contains(key)); });
}

}  // namespace
