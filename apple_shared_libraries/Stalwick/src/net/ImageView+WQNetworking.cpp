/*
 * Loads images into image views, from the shared cache or by download. Loads go through
 * setImageWithURLRequest, which cancels the view's earlier operation, tries the cache, and
 * otherwise shows the placeholder and queues a new operation. The current operation and the crop
 * flag hang on the view as associated objects, so no table of views is kept. The success path
 * holds the view weakly and checks that the view still wants the same URL before it changes the
 * picture, which keeps a reused view from showing an old image.
 */
#include "net/ImageView+WQNetworking.h"

#include <mutex>
#include <utility>

#include "base/Ascii.h"
#include "base/SequenceChecker.h"
#include "framework_extensions/Image+Utilities.h"
#include "net/URLError.h"
#include "net/WQImageCache+WQNetworking.h"
#include "net/WQImageCache.h"

namespace {

// Keys of the values attached to an image view.
char kImageRequestOperationKey;
// Used by its address alone; the value is never read.
char kCropToViewSizeKey;

constexpr std::int64_t kImageRequestQueueWidth = 4;
constexpr double kStandardTimeout = 30;
constexpr std::string_view kAttachmentThumbnailsPath = "attachmentthumbnails";

std::optional<net::URLRequest> standardRequest(const std::optional<net::URL>& url) {
    if (!url) return std::nullopt;
    net::URLRequest request(*url, net::URLRequestCachePolicy::UseProtocolCachePolicy, kStandardTimeout);
    request.setHTTPShouldHandleCookies(false);
    request.setHTTPShouldUsePipelining(true);
    return request;
}

// Image views are owned through shared pointers (ImageView::make).
std::shared_ptr<ui::ImageView> sharedView(ui::ImageView& view) {
    // The view must already be owned by a shared pointer; one on the stack has nothing to share.
    return std::static_pointer_cast<ui::ImageView>(view.shared_from_this());
}

// The image as the view shows it: cropped to the bounds' size when the view asks for it.
ui::Image forDisplay(const ui::ImageView& view, const ui::Image& image) {
    if (!cropToViewSize(view)) return image;
    if (auto cropped = cropImage(image, view.bounds().size())) return std::move(*cropped);
    return image;  // a view smaller than a pixel: nothing to crop to
}

std::string absoluteString(const net::URLRequest& request) {
    return request.url() ? request.url()->absoluteString() : std::string();
}

// Forgets the view's current operation when it is still `operation`.
void forgetIfCurrent(ui::ImageView& view, const WQImageRequestOperation& operation) {
    // Compares identity, not URL: a callback may already have started another load on this view,
    // and that newer operation must stay attached.
    if (wq_imageRequestOperation(view).get() == &operation) wq_setImageRequestOperation(view, nullptr);
}

}  // namespace

void setImageWithURL(ui::ImageView& view, const std::optional<net::URL>& url,
                     const std::optional<ui::Image>& placeholderImage) {
    auto request = standardRequest(url);
    setImageWithURLRequest(view, request, placeholderImage, request ? absoluteString(*request) : std::string(), {}, {},
                           {});
}

void setImageWithURL(ui::ImageView& view, const std::optional<net::URL>& url,
                     const std::optional<ui::Image>& placeholderImage, const std::string& cacheKey,
                     WQImageSuccessBlock success, WQImageFailureBlock failure, WQImageProgressBlock progress) {
    setImageWithURLRequest(view, standardRequest(url), placeholderImage, cacheKey, std::move(success),
                           std::move(failure), std::move(progress));
}

void setImageWithURLRequest(ui::ImageView& view, const std::optional<net::URLRequest>& request,
                            const std::optional<ui::Image>& placeholderImage, const std::string& cacheKey,
                            WQImageSuccessBlock success, WQImageFailureBlock failure, WQImageProgressBlock progress) {
    ZK_DCHECK_MAIN_THREAD();
    // Comes first so that a bad request or a cache hit also ends the earlier load, which could
    // otherwise finish later and replace the new picture.
    cancelImageRequestOperation(view);

    if (!request || !request->url()) {
        view.setImage(placeholderImage);
        if (failure)
            failure(request, nullptr, base::Error(std::string(net::kURLErrorDomain), net::URLErrorBadURL));
        return;
    }

    if (auto cached = cachedImageForRequest(*request, cacheKey)) {
        view.setImage(forDisplay(view, *cached));
        wq_setImageRequestOperation(view, nullptr);
        // The callback gets the image as it was cached, even when the view shows a cropped copy.
        if (success) success(std::nullopt, nullptr, *cached);
        return;
    }

    view.setImage(placeholderImage);
    auto operation = std::make_shared<WQImageRequestOperation>(*request);
    // The view holds the operation and the operation holds these blocks, so a strong pointer here
    // would close a cycle and keep both alive.
    std::weak_ptr<ui::ImageView> weakView = sharedView(view);
    const std::string requestURL = absoluteString(*request);
    operation->setImageCompletionBlock(
        [weakView, requestURL, cacheKey, success = std::move(success)](WQImageRequestOperation& op,
                                                                       const ui::Image& image) {
            auto view = weakView.lock();
            if (!view) return;
            auto current = wq_imageRequestOperation(*view);
            // Matches by URL text. After a cancel the view has no current operation, or one for
            // another URL, and the result is dropped: not cached, not shown, and success is not
            // called.
            if (current && absoluteString(current->request()) == requestURL) {
                const net::URLRequest request = op.request();
                if (auto cache = WQImageCache::sharedInstance()) {
                    // A thumbnail key needs a reduced copy, unless the URL already points at
                    // attachment thumbnails. For example, key "thumbnail_7" with an ordinary URL
                    // is cropped to the thumbnail size and stored as PNG, while key "7" stores the
                    // downloaded bytes as they came.
                    const bool shrink = isThumbnailRequest(cacheKey) &&
                                        base::asciiLowercased(requestURL).find(kAttachmentThumbnailsPath) ==
                                            std::string::npos;
                    if (shrink) {
                        // When cropping or PNG encoding fails nothing is cached, but the view
                        // still gets the full downloaded image below.
                        auto thumbnail =
                            cropImage(image, {WQImageCache::kThumbnailWidth, WQImageCache::kThumbnailHeight});
                        if (thumbnail) {
                            if (auto png = PNGRepresentation(*thumbnail)) cache->cacheImageData(*png, request, cacheKey);
                        }
                    } else if (auto data = op.responseData()) {
                        cache->cacheImageData(*data, request, cacheKey);
                    }
                }
                view->setImage(forDisplay(*view, image));
                if (success) success(request, op.response(), image);
            }
            forgetIfCurrent(*view, op);
        },
        [weakView, failure = std::move(failure)](WQImageRequestOperation& op, const base::Error& error) {
            // Told even when the view is gone, whereas success needs a living view that still
            // wants this URL.
            if (failure) failure(op.request(), op.response(), error);
            if (auto view = weakView.lock()) forgetIfCurrent(*view, op);
        });
    operation->setDownloadProgressBlock(std::move(progress));
    // Attached before it is queued, because the completion block takes a view without a current
    // operation as cancelled.
    wq_setImageRequestOperation(view, operation);
    wq_sharedImageRequestOperationQueue()->addOperation(operation);
}

void cancelImageRequestOperation(ui::ImageView& view) {
    if (auto operation = wq_imageRequestOperation(view)) operation->cancel();
    wq_setImageRequestOperation(view, nullptr);
}

void setCropToViewSize(ui::ImageView& view, bool crop) {
    view.setAssociatedObject(&kCropToViewSizeKey, std::make_shared<bool>(crop));
}

bool cropToViewSize(const ui::ImageView& view) {
    auto flag = std::static_pointer_cast<bool>(view.associatedObject(&kCropToViewSizeKey));
    return flag && *flag;
}

bool isThumbnailRequest(std::string_view cacheKey) { return cacheKey.starts_with(WQImageCache::kThumbnailKeyPrefix); }

std::shared_ptr<WQImageRequestOperation> wq_imageRequestOperation(const ui::ImageView& view) {
    return std::static_pointer_cast<WQImageRequestOperation>(view.associatedObject(&kImageRequestOperationKey));
}

void wq_setImageRequestOperation(ui::ImageView& view, std::shared_ptr<WQImageRequestOperation> operation) {
    view.setAssociatedObject(&kImageRequestOperationKey, std::move(operation));
}

std::shared_ptr<base::OperationQueue> wq_sharedImageRequestOperationQueue() {
    static std::once_flag once;
    static std::shared_ptr<base::OperationQueue>* queue = nullptr;
    std::call_once(once, [] {
        // Allocated once and not freed, so the queue stays valid for downloads still running at
        // process exit.
        queue = new std::shared_ptr<base::OperationQueue>(base::OperationQueue::make("WQImageRequestOperationQueue"));
        (*queue)->setMaxConcurrentOperationCount(kImageRequestQueueWidth);
    });
    return *queue;
}
