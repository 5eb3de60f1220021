/*
 * Checks how attachments are fetched: which links may be requested, how many downloads run at
 * once, when fresh links are asked for, and when the delegate and the notification report the end.
 * A local test service serves the images, and a gate holds its replies so that a test can look at
 * downloads in mid-flight. The fetcher keeps a map of attachables under way, and completion is
 * reported when that map is empty. Downloads run on worker threads, so the tests pump the run loop
 * until an expected state is reached. The last fixture uses the real company cache in place of
 * attachables that carry their own links.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "CoreZK/support/RecordingDataFetcher.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/ObserverToken.h"
#include "base/OperationQueue.h"
#include "data_provider/data_accessor/ZKPAttachableDA.h"
#include "data_transfer/attachables/ZKPAttachmentsFetcher.h"
#include "model/accounting/ZKPPurchase.h"
#include "model/attachables/ZKPAttachable.h"
#include "net/TrustSettings.h"
#include "net/WQHTTPRequestOperation.h"
#include "net/WQImageCache.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"
#include "utilities/ZKPUtilities.h"

namespace {

using zktest::TestService;

// An attachable whose links are its own fields (not the company cache's); links whose text says
// "expired" have expired.
class LinkedAttachable : public ZKPAttachable {
public:
    std::optional<std::string> getTempDownloadURIFromCacheForImageType(
        const std::string& type) const override {
        // Every type other than "thumbnail" gets the large image's link.
        return type == "thumbnail" ? thumbnailTempDownloadUri() : tempDownloadUri();
    }
    bool temporaryDownloadUriHasExpired(const std::optional<std::string>& uri) const override {
        // A missing or empty link counts as expired, like one that contains the word:
        // "/img/2?expired" has expired, "/img/2" has not.
        return !uri || uri->empty() || uri->find("expired") != std::string::npos;
    }
};

class Delegate : public ZKPAttachmentsFetcherDelegate {
public:
    void attachmentsFetchingCompleted() override { ++completions; }
    // Tells one report for a whole batch from one report for each download.
    int completions = 0;
};

// Holds the image replies until released, counting those in flight.
class Gate {
public:
    // Blocks the calling service thread until a permit is there. The wait gives up the lock, so
    // further requests can enter and be counted meanwhile.
    TestService::Reply enter() {
        std::unique_lock lock(mutex_);
        ++arrived_;
        ++inFlight_;
        maxInFlight_ = std::max(maxInFlight_, inFlight_);
        // The time limit keeps a test that never releases the gate from hanging; the reply then
        // goes out without a permit.
        changed_.wait_for(lock, std::chrono::duration<double>(zktest::kEventTimeoutSeconds), [&] { return permits_ > 0; });
        if (permits_ > 0) --permits_;
        --inFlight_;
        return TestService::Reply::text("image", 200, "image/png");
    }
    // Permits are kept until used, so releasing before a request arrives also lets it through.
    void release(int count) {
        std::lock_guard lock(mutex_);
        permits_ += count;
        changed_.notify_all();
    }
    int arrived() const {
        std::lock_guard lock(mutex_);
        return arrived_;
    }
    int maxInFlight() const {
        std::lock_guard lock(mutex_);
        return maxInFlight_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    // The arrival count and the maximum never fall; only the in-flight and permit counts go down
    // again.
    int arrived_ = 0, inFlight_ = 0, maxInFlight_ = 0, permits_ = 0;
};

class AttachmentsFetcherTest : public datatransfertest::DataManagerTest {
protected:
    void SetUp() override {
        DataManagerTest::SetUp();
        // The downloads use https, so the client has to accept the test service's own certificate.
        // The setting is shared by the process, which is why the teardown resets it.
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        service.on("GET", "/img/*", [this](const TestService::Request&) { return gate.enter(); });
        token = base::NotificationCenter::defaultCenter().addObserver(
            ZKPN_ATTACHMENTS_DOWNLOADED, nullptr, [this](const base::Notification& n) {
                // Records the first string of the posted array, or "nil" if the notification has
                // no object.
                const auto* list = n.object ? n.objectAs<base::Value>().get() : nullptr;
                posted.push_back(list ? list->asArray()->at(0).stringValue() : "nil");
            });
    }
    void TearDown() override {
        // Opens the gate before waiting for the queue; a download still held there would otherwise
        // keep the wait below going until the gate's time limit.
        gate.release(100);
        ZKPAttachmentsFetcher::sharedAttachableDataRequestOperationQueue()->waitUntilAllOperationsAreFinished();
        // Delivers the results that finished operations left on the run loop, while the fixture
        // they refer to still exists.
        zktest::pumpPending(0.1);
        WQImageCache::cleanup();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        DataManagerTest::TearDown();
    }
    std::shared_ptr<ZKPAttachable> attachable(const std::string& id, std::optional<std::string> largeUri,
                                              std::optional<std::string> thumbnailUri = std::nullopt) {
        auto made = std::make_shared<LinkedAttachable>();
        made->setInternalId(id);
        made->setFileName("f" + id + ".png");
        made->setTempDownloadUri(std::move(largeUri));
        made->setThumbnailTempDownloadUri(std::move(thumbnailUri));
        return made;
    }
    // Without a class the notification carries no object and is recorded as "nil"; with the
    // purchase class it is recorded as "Purchase".
    std::shared_ptr<ZKPAttachmentsFetcher> fetcher(const base::Class* klass = nullptr) {
        return std::make_shared<ZKPAttachmentsFetcher>(klass, "Receipt", delegate);
    }
    static void noProgress(std::int64_t, std::int64_t, std::int64_t) {}

    // Declared before the service, so it is destroyed after it: the service's handler refers to
    // the gate.
    Gate gate;
    TestService service;
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
    std::vector<std::string> posted;
    base::ObserverToken token;
};

TEST_F(AttachmentsFetcherTest, OneSharedQueueOfFourAndRequestsOnlyForHttpsLinks) {
    const auto& queue = ZKPAttachmentsFetcher::sharedAttachableDataRequestOperationQueue();
    EXPECT_EQ(queue, ZKPAttachmentsFetcher::sharedAttachableDataRequestOperationQueue());
    EXPECT_EQ(queue->maxConcurrentOperationCount(), 4);

    auto request = ZKPAttachmentsFetcher::downloadRequestForURL("https://files.example/a.png?Expires=1");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->timeoutInterval(), 60);
    EXPECT_EQ(request->cachePolicy(), net::URLRequestCachePolicy::UseProtocolCachePolicy);
    // Covers a missing link, an empty one, plain http, a local file and text that is no link. None
    // of them may become a request.
    for (std::optional<std::string> refused : {std::optional<std::string>(), std::optional<std::string>(""),
                                               std::optional<std::string>("http://files.example/a.png"),
                                               std::optional<std::string>("file:///etc/passwd"),
                                               std::optional<std::string>("no link")}) {
        SCOPED_TRACE(refused.value_or("(none)"));
        EXPECT_FALSE(ZKPAttachmentsFetcher::downloadRequestForURL(refused));
    }
}

TEST_F(AttachmentsFetcherTest, FiveDownloadsStartedTogetherRunAtMostFourAtOnce) {
    // Operations post their start on the queue's worker threads.
    std::mutex timeoutsLock;
    std::vector<double> timeouts;
    auto started = base::NotificationCenter::defaultCenter().addObserver(
        WQNetworkingOperationDidStartNotification, nullptr, [&](const base::Notification& n) {
            if (auto operation = std::dynamic_pointer_cast<WQHTTPRequestOperation>(n.senderObject())) {
                std::lock_guard lock(timeoutsLock);
                timeouts.push_back(operation->request().timeoutInterval());
            }
        });
    auto loader = fetcher();
    std::vector<std::shared_ptr<ZKPAttachable>> five;
    for (int i = 0; i < 5; ++i) {
        five.push_back(attachable(std::to_string(i), service.url("/img/" + std::to_string(i))));
        loader->downloadAttachmentForAttachable(five.back(), "large", noProgress);
    }
    // The fifth download has been started too, but must wait in the queue because four replies are
    // being held.
    ASSERT_TRUE(zktest::pumpUntil([&] { return gate.arrived() == 4; }));
    // Gives a fifth request time to arrive if the limit did not hold; checking at once could pass
    // too early.
    zktest::pumpPending(0.3);
    EXPECT_EQ(gate.arrived(), 4);
    // One permit ends one download, whose place the fifth takes. Four more permits then let the
    // rest finish, five in all.
    gate.release(1);
    ASSERT_TRUE(zktest::pumpUntil([&] { return gate.arrived() == 5; }));
    gate.release(4);
    // Nothing was added to the map here, so each finished download finds it empty and reports
    // completion, five times in total.
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->completions == 5; }));
    EXPECT_EQ(gate.maxInFlight(), 4);
    {
        std::lock_guard lock(timeoutsLock);
        // A vector of five entries, each 60: every operation has to use the timeout of the
        // download request.
        EXPECT_EQ(timeouts, std::vector<double>(5, 60));
    }
    auto cache = WQImageCache::sharedInstance();
    ASSERT_TRUE(cache);
    for (const auto& one : five)
        EXPECT_TRUE(zktest::pumpUntil([&] { return cache->isCachedForIdentifier(one->cacheKeyForType("large")); }));
}

TEST_F(AttachmentsFetcherTest, ADownloadWithoutATemporaryLinkFailsAndTheEmptiedMapCompletes) {
    struct Case {
        const base::Class* klass;
        std::string object;
    };
    for (const Case& c : {Case{nullptr, "nil"}, Case{base::Class::of<ZKPPurchase>(), "Purchase"}}) {
        SCOPED_TRACE(c.object);
        posted.clear();
        delegate->completions = 0;
        auto loader = fetcher(c.klass);
        auto photo = attachable("7", std::nullopt);
        loader->addAttachableToMap(photo);
        EXPECT_TRUE(loader->isDownloadingAttachmentForAttachableId("7"));
        loader->downloadAttachmentForAttachable(photo, "large", noProgress);
        // The failure is not reported from within the call, so the caller never sees the delegate
        // run before the download method returns.
        EXPECT_EQ(delegate->completions, 0);
        ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->completions == 1; }));
        // The failed attachable has to leave the map, or its batch would never complete.
        EXPECT_FALSE(loader->isDownloadingAttachmentForAttachableId("7"));
        EXPECT_EQ(posted, std::vector<std::string>{c.object});
        EXPECT_EQ(gate.arrived(), 0);
    }
}

TEST_F(AttachmentsFetcherTest, ABatchOfCachedOrStillValidImagesTellsTheDelegateAtOnceWithoutTheNotification) {
    auto cache = WQImageCache::sharedInstance();
    ASSERT_TRUE(cache);
    // The link has expired but the image is stored under the key for "large", so no fresh link is
    // needed.
    auto cachedExpired = attachable("1", service.url("/img/1?expired"));
    cache->storeSyncCachedResponseForIdentifier(cachedExpired->cacheKeyForType("large"), base::Data::fromString("x"), 2);
    auto stillValid = attachable("2", service.url("/img/2"));
    auto withoutLink = attachable("3", std::nullopt);
    // Only the thumbnail's link has expired, which does not matter to a fetch of "large".
    auto onlyThumbnailExpired = attachable("4", service.url("/img/4"), service.url("/img/4t?expired"));

    auto loader = fetcher(base::Class::of<ZKPPurchase>());
    loader->fetch({cachedExpired, stillValid, withoutLink, onlyThumbnailExpired}, "large");
    // The delegate is told before fetch returns, so no pumping is needed. The notification stays
    // out because nothing was requested.
    EXPECT_EQ(delegate->completions, 1);
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(loader->attachablesInFlight(), 0u);
}

TEST_F(AttachmentsFetcherTest, ABatchAsksForFreshLinksOfExpiredUncachedImagesThenCompletes) {
    auto loader = fetcher(base::Class::of<ZKPPurchase>());
    loader->fetch({attachable("1", service.url("/img/1")), attachable("2", service.url("/img/2?expired"))}, "large");
    ASSERT_EQ(operations(), std::vector<std::string>{"fetchTemporaryDownloadUrisForAttachablesWithIds"});
    // Attachable 1 still has a valid link, so the request names only "2".
    EXPECT_EQ(requests[0].argument, base::Value(base::Array{base::Value("2")}));
    EXPECT_EQ(delegate->completions, 0);
    // The answer brings no links, and still the batch ends and the notification is posted. The
    // gate count of 0 shows that nothing was downloaded.
    answerLast(nullptr);
    EXPECT_EQ(delegate->completions, 1);
    EXPECT_EQ(posted, std::vector<std::string>{"Purchase"});
    EXPECT_EQ(gate.arrived(), 0);
}

TEST_F(AttachmentsFetcherTest, ABatchInDemoModeTellsTheDelegateAtOnce) {
    ZKPAppContext::sharedInstance()->setIsRunningDemo(true);
    // The expired link would lead to a request outside demo mode, so the empty request list shows
    // that the mode takes precedence.
    fetcher()->fetch({attachable("2", service.url("/img/2?expired"))}, "large");
    EXPECT_EQ(delegate->completions, 1);
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(posted.empty());
}

TEST_F(AttachmentsFetcherTest, AFailedRequestForFreshLinksStillTellsTheDelegate) {
    auto loader = fetcher();
    loader->fetch({attachable("2", service.url("/img/2?expired"))}, "large");
    ASSERT_EQ(requests.size(), 1u);
    failLast(base::Error("ZKPErrorDomain", 8));
    EXPECT_EQ(delegate->completions, 1);
    // Unlike an answered request, a failed one ends the batch without the notification.
    EXPECT_TRUE(posted.empty());
}

TEST_F(AttachmentsFetcherTest, ACancelledDownloadLeavesTheMapSoItsBatchCompletes) {
    auto loader = fetcher();
    auto first = attachable("1", service.url("/img/1"));
    auto second = attachable("2", service.url("/img/2"));
    // Both go into the map before the first download starts, so that the end of the first does not
    // empty it.
    loader->addAttachableToMap(first);
    loader->addAttachableToMap(second);
    loader->downloadAttachmentForAttachable(first, "large", noProgress);
    ASSERT_TRUE(zktest::pumpUntil([&] { return gate.arrived() == 1; }));
    gate.release(1);
    ASSERT_TRUE(zktest::pumpUntil([&] { return !loader->isDownloadingAttachmentForAttachableId("1"); }));
    // Attachable 2 is still in the map, so the batch is not complete yet.
    EXPECT_EQ(delegate->completions, 0);

    loader->downloadAttachmentForAttachable(second, "large", noProgress);
    ASSERT_TRUE(zktest::pumpUntil([&] { return gate.arrived() == 2; }));
    // Cancelling empties the map and reports completion within the call, although the gate is
    // still holding the reply for attachable 2.
    loader->cancelAttachableDownload();
    EXPECT_EQ(loader->attachablesInFlight(), 0u);
    EXPECT_EQ(delegate->completions, 1);
    EXPECT_EQ(posted, std::vector<std::string>{"nil"});
    // The cancelled one is not answered a second time, nor is a second cancel.
    gate.release(1);
    ZKPAttachmentsFetcher::sharedAttachableDataRequestOperationQueue()->waitUntilAllOperationsAreFinished();
    zktest::pumpPending(0.2);
    loader->cancelAttachableDownload();
    EXPECT_EQ(delegate->completions, 1);
    EXPECT_EQ(posted.size(), 1u);
}

// The link answers re-read the attachable and its links from the company cache.
class AttachmentsFetcherCacheTest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        // This reply is not gated, since these tests look only at whether a download happens and
        // not at when.
        service.reply("GET", "/img/9", TestService::Reply::text("large-image", 200, "image/jpeg"));
    }
    void TearDown() override {
        ZKPAttachmentsFetcher::sharedAttachableDataRequestOperationQueue()->waitUntilAllOperationsAreFinished();
        zktest::pumpPending(0.1);
        WQImageCache::cleanup();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        AccessorTest::TearDown();
    }
    // Writes a record for id "9" with the given link; storing a second time updates the same
    // record.
    void store(const std::string& link) {
        const std::string record = base::format(
            R"([{"Id":"9","SyncToken":"1","FileName":"9.jpg","Size":5,"TempDownloadUri":"%@"}])", link);
        std::shared_ptr<ZKPError> error;
        ASSERT_TRUE(ZKPDataAccessor::accessor<ZKPAttachableDA>()->updateEntities(accessortest::batch(record), std::nullopt,
                                                                                 nullptr, nullptr, &error));
    }
    TestService service;
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
};

TEST_F(AttachmentsFetcherCacheTest, AValidStoredLinkIsDownloadedAndAnExpiredOneLeavesTheMap) {
    struct Case {
        const char* name;
        std::string link;
        bool downloaded;
    };
    for (const Case& c : {Case{"valid", service.url("/img/9"), true},
                          Case{"expired", service.url("/img/9?Expires=1000"), false}}) {
        SCOPED_TRACE(c.name);
        // Must come before the clock delta is removed, because storing is what sets it.
        store(c.link);
        // Storing a link takes the device's clock delta from it; without one the expired link reads as such.
        ZKPUtilities::removePersistentDataWithKey(ZKP_KEY_DEVICE_VS_SERVER_CLOCK_DELTA);
        delegate->completions = 0;
        auto loader = std::make_shared<ZKPAttachmentsFetcher>(nullptr, "Receipt", delegate);
        auto given = std::make_shared<ZKPAttachable>();
        // The object has an id but no link, so a download can succeed only with the link from the
        // stored record.
        given->setInternalId("9");
        loader->addAttachableToMap(given);
        // Both cases share one service, so the requests are counted as a difference from here.
        const std::size_t before = service.requestCount();
        loader->validTemporaryDownloadUriAvailableForAttachable(given, true);
        // Both cases end in one completion: the valid link after its download, the expired one
        // because its attachable leaves the map without a request.
        ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->completions == 1; }));
        EXPECT_EQ(loader->attachablesInFlight(), 0u);
        EXPECT_EQ(service.requestCount() - before, c.downloaded ? 1u : 0u);
        if (c.downloaded) {
            // The cache key is taken from the stored record, which has the file name and other
            // fields that the given object lacks.
            auto stored = ZKPDataAccessor::accessor<ZKPAttachableDA>()->getAttachableDetailById(std::string("9"));
            ASSERT_TRUE(stored);
            auto cache = WQImageCache::sharedInstance();
            EXPECT_TRUE(zktest::pumpUntil([&] {
                return cache->cachedResponseForIdentifier(stored->cacheKeyForType("large")) == base::Data::fromString("large-image");
            }));
        }
    }
}

}  // namespace
