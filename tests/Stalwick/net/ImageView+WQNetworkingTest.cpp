/*
 * Drives image loading into a view from a local HTTP service and checks three results of each
 * load: what the callbacks were told, what the view shows and what the image cache holds. load()
 * starts a request whose callbacks write into a shared Calls record, loaded() pumps the main loop
 * until that record has an event, and the cache helpers wait for the cache's queues before they
 * look. The cache and the trust settings are process-wide, so the fixture resets them around each
 * test. Image sizes differ within a test so that a size alone tells which picture is on screen.
 */
#include "net/ImageView+WQNetworking.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../app/AppContextTestSupport.h"
#include "base/DispatchQueue.h"
#include "net/KVURLCache.h"
#include "net/TrustSettings.h"
#include "net/WQImageCache.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"

namespace {

using Reply = zktest::TestService::Reply;

ui::Image solid(int width, int height, ui::Color color) { return ui::Image::filled(width, height, color); }

// EXPECT is used because gtest's ASSERT macros need a function that returns void; a failed
// encoding marks the test as failed and goes on with an empty body.
std::string pngOf(const ui::Image& image) {
    auto data = image.pngData();
    EXPECT_TRUE(data);
    return data ? data->toString() : std::string();
}

// What a load told its callbacks.
struct Calls {
    // One entry per success or failure call, so comparing with a one-element list also proves that
    // no second callback came.
    std::vector<std::string> events;
    std::optional<net::URLRequest> request;
    std::shared_ptr<net::HTTPURLResponse> response;
    std::optional<ui::Image> image;
    std::optional<base::Error> error;
    // Overwritten with the running total at each progress call, not summed, so after a load it
    // holds the last total reported.
    std::int64_t bytesRead = 0;
};

class ImageViewWQNetworkingTest : public apptest::AppContextTest {
protected:
    void SetUp() override {
        AppContextTest::SetUp();
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        WQImageCache::cleanup();
        context()->setCurrentAuthId("user-1");
        context()->setCurrentRealm(apptest::makeRealm("realm-1", "Company"));
        // The 40x20 bounds are the size the cropping test expects to see.
        view = ui::ImageView::make({}, {0, 0, 40, 20});
    }
    void TearDown() override {
        // The order matters: the running load is cancelled first, then writes already queued are
        // waited for, and only then is the cache dropped, so that a late store does not reach the
        // next test's cache.
        cancelImageRequestOperation(*view);
        drainCache();
        WQImageCache::cleanup();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        AppContextTest::TearDown();
    }
    // An empty block run with sync waits behind the work queued before it. A block on one queue
    // may hand work to the other, so a single pass could return too early; three passes let such a
    // chain settle.
    static void drainCache() {
        for (int i = 0; i < 3; ++i) {
            KVURLCache::ioQueue()->sync([] {});
            KVURLCache::processingQueue()->sync([] {});
        }
    }
    // Gives nullopt both for a missing entry and for bytes that do not decode, so a true result
    // proves a usable image. Tests that must tell the two apart use cachedData.
    static std::optional<ui::Image> cachedImage(const std::string& key) {
        drainCache();
        auto data = WQImageCache::sharedInstance()->cachedResponseForIdentifier(key);
        if (!data) return std::nullopt;
        auto image = ui::Image::fromData(*data);
        return image ? std::optional<ui::Image>(*image) : std::nullopt;
    }
    std::optional<base::Data> cachedData(const std::string& key) {
        drainCache();
        return WQImageCache::sharedInstance()->cachedResponseForIdentifier(key);
    }
    void load(const std::string& path, const std::string& key, const std::shared_ptr<Calls>& calls,
              net::URLRequestCachePolicy policy = net::URLRequestCachePolicy::UseProtocolCachePolicy,
              std::optional<ui::Image> placeholder = std::nullopt) {
        net::URLRequest request(*net::URL::parse(service.url(path)), policy, 30);
        // The callbacks capture the shared pointer by value, so the record stays alive for a
        // callback that fires after the test's own pointer is gone.
        setImageWithURLRequest(
            *view, request, placeholder, key,
            [calls](const std::optional<net::URLRequest>& r, const std::shared_ptr<net::HTTPURLResponse>& response,
                    const ui::Image& image) {
                calls->events.push_back("success");
                calls->request = r;
                calls->response = response;
                calls->image = image;
            },
            [calls](const std::optional<net::URLRequest>& r, const std::shared_ptr<net::HTTPURLResponse>& response,
                    const base::Error& error) {
                calls->events.push_back("failure");
                calls->request = r;
                calls->response = response;
                calls->error = error;
            },
            [calls](std::int64_t, std::int64_t total, std::int64_t) { calls->bytesRead = total; });
    }
    bool loaded(const std::shared_ptr<Calls>& calls) {
        bool done = zktest::pumpUntil([&] { return !calls->events.empty(); });
        // Runs what is still queued after the first event, so that an unwanted second callback is
        // recorded before the test compares the list.
        zktest::pumpPending();
        return done;
    }

    zktest::TestService service;
    std::shared_ptr<ui::ImageView> view;
};

TEST_F(ImageViewWQNetworkingTest, CancelledFirstLoadNeverCallsBackAndTheSecondShowsItsImage) {
    Reply slow = Reply::text(pngOf(solid(30, 30, ui::Color::rgb(255, 0, 0))), 200, "image/png");
    // The delay keeps the first download unanswered while the second load starts; the wait for one
    // request below makes sure it is cancelled in flight and not before it was sent.
    slow.delaySeconds = 0.3;
    service.reply("GET", "/first.png", slow);
    const std::string secondBody = pngOf(solid(50, 25, ui::Color::rgb(0, 255, 0)));
    service.reply("GET", "/second.png", Reply::text(secondBody, 200, "image/png"));

    auto first = std::make_shared<Calls>();
    auto second = std::make_shared<Calls>();
    load("/first.png", "first", first);
    auto firstOperation = wq_imageRequestOperation(*view);
    ASSERT_TRUE(firstOperation);
    ASSERT_TRUE(zktest::pumpUntil([&] { return service.requestCount() == 1; }));  // in flight
    load("/second.png", "second", second);
    EXPECT_TRUE(firstOperation->isCancelled());

    ASSERT_TRUE(loaded(second));
    // That a callback did not come can be judged only once the cancelled operation has finished
    // and its queued main-loop work has run; checking earlier would pass too easily.
    ASSERT_TRUE(zktest::pumpUntil([&] { return firstOperation->isFinished(); }));
    zktest::pumpPending();
    EXPECT_TRUE(first->events.empty());
    EXPECT_EQ(second->events, std::vector<std::string>{"success"});
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->size(), (ui::Size{50, 25}));
    ASSERT_TRUE(second->request && second->response);
    EXPECT_EQ(second->request->url()->absoluteString(), service.url("/second.png"));
    EXPECT_EQ(second->response->statusCode(), 200);
    EXPECT_EQ(second->bytesRead, static_cast<std::int64_t>(secondBody.size()));  // the progress callback
    EXPECT_FALSE(wq_imageRequestOperation(*view));  // forgotten once done
    EXPECT_TRUE(cachedImage("second"));
    EXPECT_FALSE(cachedImage("first"));
}

TEST_F(ImageViewWQNetworkingTest, WhatIsCachedUnderTheKey) {
    // Halving 336x300 gives 168x150, so the 168x126 expected of a thumbnail cannot come from even
    // scaling alone, and neither size can be mistaken for the other.
    const ui::Image downloaded = solid(336, 300, ui::Color::rgb(0, 0, 255));
    const std::string body = pngOf(downloaded);
    service.reply("GET", "*", Reply::text(body, 200, "image/png"));
    enum class Stored { Raw, Thumbnail, Nothing };
    struct Case {
        std::string path;
        std::string key;
        net::URLRequestCachePolicy policy;
        Stored stored;
    };
    using P = net::URLRequestCachePolicy;
    // A thumbnail is made only when the key begins with "thumbnail_" and the path does not name
    // AttachmentThumbnails in some letter case: "logo_thumbnail_a5" has the word too late and
    // stays raw. The two reload policies store nothing. Each row has its own key, so no row is
    // answered from an earlier row's entry.
    const Case kCases[] = {
        {"/v3/attachable/1", "thumbnail_a1", P::UseProtocolCachePolicy, Stored::Thumbnail},
        {"/v3/AttachmentThumbnails/2", "thumbnail_a2", P::UseProtocolCachePolicy, Stored::Raw},
        {"/v3/ATTACHMENTTHUMBNAILS/3", "thumbnail_a3", P::UseProtocolCachePolicy, Stored::Raw},
        {"/v3/attachable/4", "a4", P::UseProtocolCachePolicy, Stored::Raw},
        {"/v3/attachable/5", "logo_thumbnail_a5", P::UseProtocolCachePolicy, Stored::Raw},
        {"/v3/attachable/6", "thumbnail_a6", P::ReloadIgnoringLocalCacheData, Stored::Nothing},
        {"/v3/attachable/7", "a7", P::ReloadIgnoringLocalAndRemoteCacheData, Stored::Nothing},
    };
    for (const auto& c : kCases) {
        auto calls = std::make_shared<Calls>();
        load(c.path, c.key, calls, c.policy);
        ASSERT_TRUE(loaded(calls)) << c.key;
        EXPECT_EQ(calls->events, std::vector<std::string>{"success"}) << c.key;
        ASSERT_TRUE(view->image()) << c.key;
        EXPECT_EQ(view->image()->size(), downloaded.size()) << c.key;  // the full image is shown
        auto data = cachedData(c.key);
        switch (c.stored) {
        case Stored::Raw:
            ASSERT_TRUE(data) << c.key;
            // Compared byte for byte: an image decoded and encoded again could look the same and
            // still fail here.
            EXPECT_EQ(data->toString(), body) << c.key;
            break;
        case Stored::Thumbnail: {
            ASSERT_TRUE(data) << c.key;
            // The hex escape ends before "P", which is not a hex digit, so this is byte 0x89
            // followed by "PNG", the start of a PNG file.
            EXPECT_TRUE(data->view().starts_with("\x89PNG")) << c.key;
            auto thumbnail = ui::Image::fromData(*data);
            ASSERT_TRUE(thumbnail) << c.key;
            EXPECT_EQ(thumbnail->size(), (ui::Size{168, 126})) << c.key;
            break;
        }
        case Stored::Nothing:
            EXPECT_FALSE(data) << c.key;
            break;
        }
    }
}

TEST_F(ImageViewWQNetworkingTest, CacheHitShowsAtOnceWithoutRequestAndCropsWhenAsked) {
    WQImageCache::sharedInstance()->storeSyncCachedResponseForIdentifier(
        "logo_1", base::Data::fromString(pngOf(solid(100, 100, ui::Color::rgb(255, 0, 0)))), 0);
    setCropToViewSize(*view, true);
    EXPECT_TRUE(cropToViewSize(*view));

    auto calls = std::make_shared<Calls>();
    load("/logo/1", "logo_1", calls);
    // Nothing pumps the main loop between load() and this check, so the success callback must have
    // run inside the call itself.
    EXPECT_EQ(calls->events, std::vector<std::string>{"success"});  // before the main loop turns
    // An empty request and response are how a callback can tell a cache hit from a download.
    EXPECT_FALSE(calls->request);
    EXPECT_FALSE(calls->response);
    // Cropping affects only what the view shows: the callback gets the full 100x100 image while
    // the view holds 40x20.
    EXPECT_EQ(calls->image->size(), (ui::Size{100, 100}));
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->size(), (ui::Size{40, 20}));  // the view's bounds
    EXPECT_FALSE(wq_imageRequestOperation(*view));
    EXPECT_EQ(service.requestCount(), 0u);

    // A reload policy skips the cache: the placeholder shows while the download runs.
    service.reply("GET", "/logo/1", Reply::text(pngOf(solid(8, 8, ui::Color::rgb(0, 255, 0))), 200, "image/png"));
    auto reload = std::make_shared<Calls>();
    load("/logo/1", "logo_1", reload, net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData,
         solid(2, 2, ui::Color::black()));
    // The placeholder keeps its own 2x2 size although cropping is on; only loaded images are
    // fitted to the bounds. The 8x8 download below is even enlarged to 40x20.
    EXPECT_EQ(view->image()->size(), (ui::Size{2, 2}));
    ASSERT_TRUE(loaded(reload));
    EXPECT_EQ(service.requestCount(), 1u);
    EXPECT_EQ(view->image()->size(), (ui::Size{40, 20}));
}

TEST_F(ImageViewWQNetworkingTest, UndecodableCacheEntryIsDownloadedAgain) {
    // The entry exists but is no image. It has to count as a miss, or the view would stay empty
    // for as long as the entry lasted.
    WQImageCache::sharedInstance()->storeSyncCachedResponseForIdentifier("a9", base::Data::fromString("garbage"), 0);
    service.reply("GET", "/a9", Reply::text(pngOf(solid(6, 6, ui::Color::white())), 200, "image/png"));
    auto calls = std::make_shared<Calls>();
    load("/a9", "a9", calls);
    ASSERT_TRUE(loaded(calls));
    EXPECT_EQ(service.requestCount(), 1u);
    EXPECT_TRUE(cachedImage("a9"));
}

TEST_F(ImageViewWQNetworkingTest, FailedDownloadKeepsThePlaceholderAndStoresNothing) {
    service.reply("GET", "/gone.png", Reply::text("missing", 404));
    auto calls = std::make_shared<Calls>();
    load("/gone.png", "gone", calls, net::URLRequestCachePolicy::UseProtocolCachePolicy, solid(3, 3, ui::Color::black()));
    ASSERT_TRUE(loaded(calls));
    EXPECT_EQ(calls->events, std::vector<std::string>{"failure"});
    // An HTTP error status still delivers the response beside the error, so a caller can read the
    // 404.
    ASSERT_TRUE(calls->response);
    EXPECT_EQ(calls->response->statusCode(), 404);
    EXPECT_EQ(calls->error->code(), -1011);
    EXPECT_EQ(view->image()->size(), (ui::Size{3, 3}));
    EXPECT_FALSE(cachedData("gone"));
    EXPECT_FALSE(wq_imageRequestOperation(*view));
}

TEST_F(ImageViewWQNetworkingTest, StandardRequestAndNoURL) {
    service.reply("GET", "/plain.png", Reply::text(pngOf(solid(5, 5, ui::Color::white())), 200, "image/png"));
    setImageWithURL(*view, net::URL::parse(service.url("/plain.png")));
    // Taken before the main loop turns, because the view forgets its operation once the load is
    // done.
    auto operation = wq_imageRequestOperation(*view);
    ASSERT_TRUE(operation);
    const net::URLRequest request = operation->request();
    EXPECT_EQ(request.cachePolicy(), net::URLRequestCachePolicy::UseProtocolCachePolicy);
    EXPECT_EQ(request.timeoutInterval(), 30);
    EXPECT_FALSE(request.httpShouldHandleCookies());
    EXPECT_TRUE(request.httpShouldUsePipelining());
    ASSERT_TRUE(zktest::pumpUntil([&] { return view->image().has_value(); }));
    EXPECT_TRUE(cachedImage(service.url("/plain.png")));  // keyed by the absolute URL
    EXPECT_EQ(wq_sharedImageRequestOperationQueue()->maxConcurrentOperationCount(), 4);
    EXPECT_EQ(wq_sharedImageRequestOperationQueue(), wq_sharedImageRequestOperationQueue());

    auto calls = std::make_shared<Calls>();
    setImageWithURL(*view, std::nullopt, solid(1, 1, ui::Color::black()), "none", {},
                    [calls](const std::optional<net::URLRequest>& r, const std::shared_ptr<net::HTTPURLResponse>&,
                            const base::Error& error) {
                        calls->events.push_back("failure");
                        calls->request = r;
                        calls->error = error;
                    },
                    {});
    // Without a URL the failure is reported inside the call, with no request and no operation, yet
    // the 1x1 placeholder is still shown.
    EXPECT_EQ(calls->events, std::vector<std::string>{"failure"});
    EXPECT_FALSE(calls->request);
    EXPECT_EQ(calls->error->code(), -1000);
    EXPECT_EQ(view->image()->size(), (ui::Size{1, 1}));
    EXPECT_FALSE(wq_imageRequestOperation(*view));
}

}  // namespace
