/*
 * Follows ZKNAttachableImageView from an attachable to the picture on screen: a cached image or
 * local data is shown at once, otherwise a placeholder stands in while a download URI is obtained
 * and the image is loaded and cached. The attachable is a fake that records what the view asks for
 * and leaves the moment of the answer to the test; images come from a test service. A double-click
 * leads through a data request to a file in the caches folder and a recorded launch. The fixture
 * sets up process-wide objects such as the image cache and the workspace, and must restore them
 * after each test.
 */
#include "reusable/ZKNAttachableImageView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Stalwick/app/AppContextTestSupport.h"
#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "net/ImageView+WQNetworking.h"
#include "net/KVURLCache.h"
#include "net/TrustSettings.h"
#include "net/WQImageCache.h"
#include "support/ImageAssertions.h"
#include "support/RunLoopPump.h"
#include "support/TestBundle.h"
#include "support/TestService.h"
#include "sys/Workspace.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "zkcloud_mac/support/FakeTracker.h"

namespace {

using Reply = zktest::TestService::Reply;
using UriDelegate = ZKPAttachableTemporaryDownloadUriFetcherDelegate;
using DataDelegate = ZKPAttachableDataFetcherDelegate;

std::string pngOf(const ui::Image& image) { return image.pngData()->toString(); }

// An attachable with the business model's cache keys and its expiry rule (a URI counts as expired 60 s
// before its "Expires" time; no clock difference stored); URI fetches and data requests are recorded and
// answered by the test.
class FakeAttachable : public ZKPAttachableInterface, public std::enable_shared_from_this<FakeAttachable> {
public:
    std::optional<base::Data> file;
    std::optional<base::Data> thumbnail;
    // With these defaults the attachable counts as saved; a test resets the id to get an unsaved
    // one.
    std::optional<std::string> name = "photo.png";
    std::optional<std::string> id = "42";
    std::optional<std::string> thumbnailUri;
    std::optional<std::string> fileUri;
    // The delegates are held weakly, so the fake does not keep the view alive and resetting the
    // view's pointer really destroys it.
    std::weak_ptr<UriDelegate> uriDelegate;
    int delegateClears = 0;
    std::vector<std::string> uriFetches;
    std::vector<std::string> dataRequests;
    std::weak_ptr<DataDelegate> dataDelegate;

    std::optional<base::Data> fileData() const override { return file; }
    std::optional<base::Data> thumbnailData() const override { return thumbnail; }
    std::optional<std::string> fileName() const override { return name; }
    std::optional<std::string> internalId() const override { return id; }
    bool hasAttachment() const override { return name.has_value(); }
    std::string cacheKeyForType(const std::optional<std::string>& type) const override {
        // Id 42 and type "thumbnail" give "thumbnail_42_10_photo.png", the key that the cache
        // tests use. Without an id, attachables of the same type share one key.
        const std::string own = id ? base::format("%@_%d_%@", *id, 10, name.value_or("")) : "temporary-key";
        return type ? base::format("%@_", *type) + own : own;
    }
    std::optional<std::string> getTempDownloadURIFromCacheForImageType(const std::string& type) const override {
        return type == "thumbnail" ? thumbnailUri : fileUri;
    }
    bool temporaryDownloadUriHasExpired(const std::optional<std::string>& uri) const override {
        // A missing URI counts as expired, so one check makes the view fetch a URI in both cases.
        if (!uri || uri->empty()) return true;
        const auto at = uri->find("Expires=");
        // The offset 8 is the length of "Expires=", and std::stod stops at the first character
        // after the number. A URI without that field gets 0, which the next line treats as not
        // expiring.
        const double expiry = at == std::string::npos ? 0 : std::stod(uri->substr(at + 8));
        // With 30 s left, the expiry less 60 lies 30 s in the past, so the URI counts as expired;
        // with 3600 s left it is still good.
        return expiry != 0 && expiry - 60 < base::Clock::now().timeIntervalSince1970();
    }
    void setUriFetcherDelegate(std::weak_ptr<UriDelegate> delegate) override {
        // An empty weak pointer is expired too, so passing one counts as detaching. A pointer to a
        // view that is already being destroyed counts the same way.
        if (delegate.expired()) ++delegateClears;
        uriDelegate = std::move(delegate);
    }
    void fetchTemporaryDownloadUriWithDelegate(std::weak_ptr<UriDelegate> delegate, const std::string& imageType) override {
        // Nothing is answered here; the delegate is kept until the test calls answerUri or calls
        // the view itself.
        uriDelegate = std::move(delegate);
        uriFetches.push_back(imageType);
    }
    void attachableData(std::weak_ptr<DataDelegate> delegate, const std::string& type, DownloadProgressBlock progress) override {
        // The view is expected to ask for the data without a progress block.
        EXPECT_FALSE(progress);
        dataDelegate = std::move(delegate);
        dataRequests.push_back(type);
    }
    // The service's new URI arrives.
    void answerUri(std::string uri) {
        // The URI is stored before the delegate is told, because the view then asks the attachable
        // for it; in the other order it would find the old one and fetch again. As
        // shared_from_this is used, the fake must be owned by a shared pointer.
        thumbnailUri = std::move(uri);
        if (auto delegate = uriDelegate.lock()) delegate->validTemporaryDownloadUriAvailableForAttachable(shared_from_this(), true);
    }
};

class ZKNAttachableImageViewTest : public apptest::AppContextTest {
protected:
    void SetUp() override {
        // The base class goes first, since context() and the reachability script used below belong
        // to it.
        AppContextTest::SetUp();
        // The service's own CA must be accepted, or the image downloads would fail on its
        // certificate.
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        // Images left by an earlier test would be found under the same keys and hide a missing
        // download.
        WQImageCache::cleanup();
        context()->setCurrentAuthId("user-1");
        context()->setCurrentRealm(apptest::makeRealm("realm-1", "Company"));
        setOnline(true);
        ZKNAnalyticsWebTrackerInterface::setShared(tracker);
        // Launches are written down and answered with a made-up process id, so no program starts.
        // The handler captures the fixture and therefore has to be removed in TearDown.
        sys::Workspace::shared().setLauncher([this](const sys::Workspace::Launch& launch) -> std::expected<pid_t, base::Error> {
            launches.push_back(launch);
            return 4242;
        });
        view = ZKNAttachableImageView::make({0, 0, 100, 60});
        attachable = std::make_shared<FakeAttachable>();
    }
    void TearDown() override {
        // The order matters: the running request is cancelled and the view released first, then
        // the queues are drained, so that no late write puts an image back after the cache has
        // been cleaned.
        cancelImageRequestOperation(*view);
        view.reset();
        drainCache();
        WQImageCache::cleanup();
        sys::Workspace::shared().reset();
        ZKNAnalyticsWebTrackerInterface::setShared(nullptr);
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        AppContextTest::TearDown();
    }
    void setOnline(bool online) { script->setFlags(apptest::kInternetTarget, online ? apptest::kReachable : 0); }
    static void drainCache() {
        // An empty sync call waits behind work already queued. Work on one queue may hand a next
        // step to the other, hence several rounds.
        for (int i = 0; i < 3; ++i) {
            KVURLCache::ioQueue()->sync([] {});
            KVURLCache::processingQueue()->sync([] {});
        }
    }
    static void cache(const ui::Image& image, const std::string& key) {
        const std::string png = pngOf(image);
        // The view finds the entry by its key; the address only completes the request that the
        // cache wants stored with it.
        WQImageCache::sharedInstance()->cacheImageData(base::Data::fromString(png),
                                                       net::URLRequest(*net::URL::parse("https://example.com/x")), key);
        drainCache();
    }
    std::string servedURL(std::string_view path, double expiresIn) const {
        // The expiry is counted from the same clock that the fake's expiry check reads, so the
        // remaining time is what the test asked for.
        return service.url(std::string(path)) +
               base::format("?Signature=s&Expires=%ld", static_cast<long>(base::Clock::now().timeIntervalSince1970() + expiresIn));
    }
    void show(std::string_view type = "thumbnail") {
        view->setImageViewDataWithAttachable(attachable, placeholder, true, std::string(type));
    }

    zktest::TestBundle bundle{base::Dictionary{{"CFBundleIdentifier", "com.example.zelkara"}}};
    zktest::TestService service;
    std::shared_ptr<zktest::NiceTracker> tracker = std::make_shared<zktest::NiceTracker>();
    std::vector<sys::Workspace::Launch> launches;
    std::shared_ptr<ZKNAttachableImageView> view;
    std::shared_ptr<FakeAttachable> attachable;
    // Grey and only 4 by 4, so it cannot be taken for one of the red or blue test pictures when
    // images are compared.
    ui::Image placeholder = ui::Image::filled(4, 4, ui::Color::rgb(128, 128, 128));
    ui::Color red = ui::Color::rgb(255, 0, 0);
    ui::Color blue = ui::Color::rgb(0, 0, 255);
};

TEST_F(ZKNAttachableImageViewTest, DefaultsOfANewView) {
    EXPECT_TRUE(view->cropImage());
    EXPECT_TRUE(view->startAttachableImageDownloadAutomatically());
    EXPECT_TRUE(view->enableProgressWhenLoadingImage());
    EXPECT_TRUE(view->acceptsFirstMouse(nullptr));
    EXPECT_EQ(view->className(), "ZKNAttachableImageView");
}

// The cached thumbnail (red above, blue below) is cropped to the view's shape from the top.
TEST_F(ZKNAttachableImageViewTest, CachedThumbnailIsShownCroppedWithoutARequest) {
    ui::Image picture(100, 100);
    // The vertical axis points up: the red part drawn at y 40 fills the upper 60 rows, and the
    // blue part at y 0 the lower 40.
    picture.draw(ui::Image::filled(100, 60, red), {0, 0, 100, 60}, {0, 40, 100, 60}, ui::Image::CompositeOperation::Copy);
    picture.draw(ui::Image::filled(100, 40, blue), {0, 0, 100, 40}, {0, 0, 100, 40}, ui::Image::CompositeOperation::Copy);
    cache(picture, "thumbnail_42_10_photo.png");
    show();
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->size(), (ui::Size{100, 60}));
    // The top 60 of 100 rows are all red. A crop from the middle would drop 20 rows at each end
    // and show 20 blue ones.
    EXPECT_TRUE(zktest::regionIs(*view->image(), 0, 0, 100, 58, zktest::kRed));
    EXPECT_TRUE(attachable->uriFetches.empty());
    EXPECT_EQ(service.requestCount(), 0u);
    EXPECT_FALSE(view->downloadProgressView());

    // Without cropping it stays whole.
    view->setImageViewDataWithAttachable(attachable, placeholder, false, std::string("thumbnail"));
    EXPECT_EQ(view->image()->size(), (ui::Size{100, 100}));
}

TEST_F(ZKNAttachableImageViewTest, WithoutAutomaticDownloadOnlyThePlaceholderShows) {
    // The switch is read when the attachable is set, so it has to be turned off before show().
    view->setStartAttachableImageDownloadAutomatically(false);
    show();
    EXPECT_EQ(view->image(), placeholder);
    EXPECT_TRUE(attachable->uriFetches.empty());
}

TEST_F(ZKNAttachableImageViewTest, LocalFileDataShowsItsThumbnailWithoutTheNetwork) {
    // Without an id, and with file data at hand, the attachable stands for a file that has not
    // been saved yet.
    attachable->id.reset();
    attachable->file = base::Data::fromString("file bytes");
    const ui::Image thumbnail = ui::Image::filled(8, 6, blue);
    attachable->thumbnail = base::Data::fromString(pngOf(thumbnail));
    show();
    EXPECT_EQ(view->image(), thumbnail);
    EXPECT_TRUE(attachable->uriFetches.empty());
    EXPECT_EQ(service.requestCount(), 0u);
}

// 30 s before its expiry a URI counts as expired: a new one is fetched first, then the image is loaded
// through it with the spinner shown meanwhile, and cached under the attachable's key.
TEST_F(ZKNAttachableImageViewTest, ExpiringUriIsFetchedAnewBeforeTheDownload) {
    const ui::Image served = ui::Image::filled(100, 60, red);
    service.reply("GET", "/thumb.png", Reply::text(pngOf(served), 200, "image/png"));
    attachable->thumbnailUri = servedURL("/thumb.png", 30);
    show();
    EXPECT_EQ(attachable->uriFetches, (std::vector<std::string>{"thumbnail"}));
    EXPECT_EQ(attachable->uriDelegate.lock(), view);
    EXPECT_EQ(view->image(), placeholder);
    EXPECT_FALSE(view->downloadProgressView());
    // An expired URI must not be used even once: nothing reaches the service until the new one is
    // there.
    EXPECT_EQ(service.requestCount(), 0u);

    attachable->answerUri(servedURL("/thumb.png", 3600));
    ASSERT_TRUE(view->downloadProgressView());
    // The spinner is 26 by 26 and centred in the 100 by 60 view: (100 - 26) / 2 = 37 and (60 - 26)
    // / 2 = 17.
    EXPECT_EQ(view->downloadProgressView()->frame(), (ui::Rect{37, 17, 26, 26}));
    EXPECT_EQ(view->downloadProgressView()->style(), ui::ProgressIndicatorStyle::Spinning);
    EXPECT_TRUE(view->downloadProgressView()->isAnimating());
    EXPECT_EQ(view->subviews().size(), 1u);
    ASSERT_TRUE(zktest::pumpUntil([&] { return view->image() == served; }));
    // The image can be in place before the rest of the completion work has run, so that work is
    // let through before the spinner is checked.
    zktest::pumpPending();
    EXPECT_FALSE(view->downloadProgressView());
    EXPECT_TRUE(view->subviews().empty());
    EXPECT_EQ(attachable->uriFetches.size(), 1u);
    // The image is written to the cache on background queues, so they are drained before the entry
    // is looked up.
    drainCache();
    EXPECT_TRUE(WQImageCache::sharedInstance()->cachedResponseForIdentifier("thumbnail_42_10_photo.png"));
}

TEST_F(ZKNAttachableImageViewTest, OfflineOrNoUriLeavesThePlaceholder) {
    setOnline(false);
    show();
    EXPECT_EQ(view->image(), placeholder);
    // The network is checked before the URI, so being offline does not even start a URI fetch.
    EXPECT_TRUE(attachable->uriFetches.empty());

    setOnline(true);
    show();
    ASSERT_EQ(attachable->uriFetches.size(), 1u);
    // The failure is reported straight to the view, as the fetcher would do it, and must leave the
    // placeholder alone.
    view->noValidTemporaryDownloadUriAvailableForAttachable(attachable);
    EXPECT_EQ(view->image(), placeholder);
}

TEST_F(ZKNAttachableImageViewTest, FailedDownloadHidesTheSpinner) {
    service.reply("GET", "/missing.png", Reply::text("no", 404));
    attachable->thumbnailUri = servedURL("/missing.png", 3600);
    show();
    // The URI is still good for an hour, so the download and its spinner start within show()
    // itself.
    ASSERT_TRUE(view->downloadProgressView());
    ASSERT_TRUE(zktest::pumpUntil([&] { return !view->downloadProgressView(); }));
    EXPECT_EQ(view->image(), placeholder);
}

// Only the attachable now shown, saved, is fetched again when a URI arrives.
TEST_F(ZKNAttachableImageViewTest, UriCallbackForAnotherAttachableIsIgnored) {
    show();
    ASSERT_EQ(attachable->uriFetches.size(), 1u);
    auto other = std::make_shared<FakeAttachable>();
    other->id = "99";
    view->validTemporaryDownloadUriAvailableForAttachable(other, true);
    auto unsaved = std::make_shared<FakeAttachable>();
    unsaved->id.reset();
    view->validTemporaryDownloadUriAvailableForAttachable(unsaved, true);
    EXPECT_EQ(attachable->uriFetches.size(), 1u);
    EXPECT_FALSE(view->downloadProgressView());

    // This is a different object with the same id, 42, so the match is made by id and not by
    // pointer.
    auto same = std::make_shared<FakeAttachable>();
    view->validTemporaryDownloadUriAvailableForAttachable(same, false);
    // The shown attachable still has no URI, so trying again ends in a second fetch. The false
    // passed with the callback does not prevent that.
    EXPECT_EQ(attachable->uriFetches.size(), 2u);
}

TEST_F(ZKNAttachableImageViewTest, ReconfiguringAndGoingAwayDetachFromTheAttachable) {
    show();
    auto next = std::make_shared<FakeAttachable>();
    next->id = "7";
    view->setImageViewDataWithAttachable(next, placeholder, true, std::string("large"));
    // The old attachable must be released when a new one is set, or its late answer would still
    // reach this view.
    EXPECT_EQ(attachable->delegateClears, 1);
    EXPECT_EQ(next->uriFetches, (std::vector<std::string>{"large"}));
    view.reset();
    // Destroying the view detaches it as well, and the new attachable counts that.
    EXPECT_EQ(next->delegateClears, 1);
    // TearDown dereferences the view, so a new one has to take its place.
    view = ZKNAttachableImageView::make();
}

TEST_F(ZKNAttachableImageViewTest, DoubleClickDownloadsAndOpensTheFile) {
    const ui::Event single = ui::Event::mouse(ui::EventType::LeftMouseDown, {}, nullptr, 1);
    const ui::Event twice = ui::Event::mouse(ui::EventType::LeftMouseDown, {}, nullptr, 2);
    show();
    // The last argument of the events above is the click count; a single click must not ask for
    // the file.
    view->mouseDown(single);
    EXPECT_TRUE(attachable->dataRequests.empty());
    setOnline(false);
    view->mouseDown(twice);
    EXPECT_TRUE(attachable->dataRequests.empty());
    setOnline(true);
    view->mouseDown(twice);
    // The type asked for is "Image", although the view is showing the thumbnail: opening needs the
    // file itself, not its preview.
    EXPECT_EQ(attachable->dataRequests, (std::vector<std::string>{"Image"}));
    EXPECT_EQ(attachable->dataDelegate.lock(), view);

    // No data means that the download failed, so nothing is written or opened.
    view->attachableDataDownloaded(attachable, std::nullopt);
    EXPECT_TRUE(launches.empty());

    // Folder parts of the name are left out: the file lands in the application's caches folder.
    attachable->name = "../../receipts/2024/receipt.pdf";
    view->attachableDataDownloaded(attachable, base::Data::fromString("%PDF-1.4"));
    const std::string path = base::Paths::caches() + "/com.example.zelkara/receipt.pdf";
    EXPECT_EQ(base::Files::readFile(path)->toString(), "%PDF-1.4");
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].path, "xdg-open");
    EXPECT_EQ(launches[0].arguments, (std::vector<std::string>{path}));
    // One event is tracked for the one file opened; the failed download before it added none.
    ASSERT_EQ(tracker->names(), (std::vector<std::string>{"Notes/NoteOpenedInPreview"}));
    EXPECT_FALSE(tracker->events[0].segments);

    // A name without a usable last part is not written.
    attachable->name = "receipts/..";
    view->attachableDataDownloaded(attachable, base::Data::fromString("x"));
    // The last part is "..", which gives no path, so the count stays at the one earlier launch.
    EXPECT_EQ(launches.size(), 1u);
}

TEST_F(ZKNAttachableImageViewTest, CachesPathUsesTheLastComponent) {
    const std::string folder = base::Paths::caches() + "/com.example.zelkara/";
    // A closing slash is ignored, so "dir/" gives "dir". When the last part is empty, "." or "..",
    // there is no path at all.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"a.png", folder + "a.png"},     {"x/y/a.png", folder + "a.png"}, {"/abs/a.png", folder + "a.png"},
        {"dir/", folder + "dir"},        {"..", std::nullopt},            {"", std::nullopt},
        {"/", std::nullopt},             {"a/.", std::nullopt},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(ZKNAttachableImageView::cachesPathForFileName(name), expected) << name;
}

class Dragging : public ZKNDraggingDelegate {
public:
    std::vector<std::string> calls;
    // When false, the two-argument methods return no value, which tells the view that they gave no
    // answer.
    bool twoArgument = true;
    std::optional<base::Value> draggingEntered(const ui::DraggingInfo&, ui::View&) override {
        calls.push_back("entered:view");
        // 16 is the move operation, and the 1 returned by the shorter form is copy, so the result
        // shows which form was used.
        return twoArgument ? std::optional<base::Value>(base::Value(std::int64_t{16})) : std::nullopt;
    }
    std::optional<std::uint64_t> draggingEntered(const ui::DraggingInfo&) override {
        calls.push_back("entered");
        return 1;
    }
    std::optional<base::Value> performDragOperation(const ui::DraggingInfo&, ui::View&) override {
        calls.push_back("perform:view");
        return twoArgument ? std::optional<base::Value>(base::Value(true)) : std::nullopt;
    }
    void draggingExited(const ui::DraggingInfo&, ui::View&) override { calls.push_back("exited:view"); }
    void draggingExited(const ui::DraggingInfo&) override { calls.push_back("exited"); }
    void draggingEnded(const ui::DraggingInfo&) override { calls.push_back("ended"); }
};

TEST_F(ZKNAttachableImageViewTest, DragCallsGoToTheDelegate) {
    const ui::DraggingInfo info;
    // Without a delegate the view refuses the drag, and the exit and end calls simply do nothing.
    EXPECT_EQ(view->draggingEntered(info), ui::kDragOperationNone);
    EXPECT_FALSE(view->performDragOperation(info));
    view->draggingExited(info);
    view->draggingEnded(info);

    auto delegate = std::make_shared<Dragging>();
    view->setDraggingDelegate(delegate);
    EXPECT_EQ(view->draggingEntered(info), ui::kDragOperationMove);
    EXPECT_TRUE(view->performDragOperation(info));
    view->draggingExited(info);
    view->draggingEnded(info);
    // Entering stops at the first form that answers, whereas leaving calls both forms, the one
    // with the view first.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"entered:view", "perform:view", "exited:view", "exited", "ended"}));

    delegate->twoArgument = false;
    delegate->calls.clear();
    EXPECT_EQ(view->draggingEntered(info), ui::kDragOperationCopy);
    // Performing has no shorter form to fall back on, so a missing answer means false.
    EXPECT_FALSE(view->performDragOperation(info));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"entered:view", "entered", "perform:view"}));
}

}  // namespace
