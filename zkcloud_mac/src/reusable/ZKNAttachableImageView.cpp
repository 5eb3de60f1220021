/*
 * Finds a picture for one attachable and shows it, trying the cheapest source first: image cache,
 * local thumbnail, then a download through a temporary URI. When that URI is missing or expired,
 * fetchImageForAttachable asks for one and returns; the delegate answer calls it again, so the
 * method may run more than once per picture. A separate path starts at a double click, which
 * requests the file's data, and ends in attachableDataDownloaded, which writes and opens it. Both
 * paths rely on attachable_, which can change while a request is under way.
 */
#include "reusable/ZKNAttachableImageView.h"

#include "app/ZKPAppContext.h"
#include "base/Bundle.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/SequenceChecker.h"
#include "framework_extensions/Image+Utilities.h"
#include "net/ImageView+WQNetworking.h"
#include "net/URL.h"
#include "net/WQImageCache+WQNetworking.h"
#include "sys/Workspace.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"

namespace {

// Missing data and data that does not decode both give none, so callers need a single fallback.
std::optional<ui::Image> imageFromData(const std::optional<base::Data>& data) {
    if (!data) return std::nullopt;
    auto image = ui::Image::fromData(*data);
    if (!image) return std::nullopt;
    return std::move(*image);
}

// The name after the last "/" (trailing ones left out); none when that is empty, "." or "..".
std::optional<std::string> lastPathComponent(std::string_view name) {
    while (name.size() > 1 && name.back() == '/') name.remove_suffix(1);
    // "docs/a.png/" has lost its last slash by now and gives "a.png"; a lone "/" leaves an empty
    // name.
    const auto slash = name.find_last_of('/');
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    if (!base::Files::isSafeComponent(name)) return std::nullopt;
    return std::string(name);
}

}  // namespace

std::shared_ptr<ZKNAttachableImageView> ZKNAttachableImageView::make(ui::Rect frame) {
    return std::make_shared<ZKNAttachableImageView>(frame);
}

ZKNAttachableImageView::ZKNAttachableImageView(ui::Rect frame) : ui::ImageView(frame) {}

ZKNAttachableImageView::~ZKNAttachableImageView() {
    // The attachable is shared and may outlive this view, so it must not be left with the view as
    // its delegate.
    if (attachable_) attachable_->setUriFetcherDelegate({});
}

std::shared_ptr<ZKNAttachableImageView> ZKNAttachableImageView::self() {
    ZK_DCHECK_MAIN_THREAD();
    // Requires ownership by a shared_ptr, so it cannot be used in the constructor or destructor.
    return std::static_pointer_cast<ZKNAttachableImageView>(shared_from_this());
}

std::string ZKNAttachableImageView::cacheKey() const { return attachable_ ? attachable_->cacheKeyForType(imageType_) : std::string(); }

void ZKNAttachableImageView::setImageViewDataWithAttachable(std::shared_ptr<ZKPAttachableInterface> attachable,
                                                            std::optional<ui::Image> placeholder, bool crop,
                                                            std::optional<std::string> imageType) {
    ZK_DCHECK_MAIN_THREAD();
    // Detach from the old attachable before the member is replaced; afterwards there is no pointer
    // left to reach it through.
    if (attachable_) attachable_->setUriFetcherDelegate({});
    attachable_ = std::move(attachable);
    placeHolderImage_ = std::move(placeholder);
    cropImage_ = crop;
    imageType_ = std::move(imageType);
    // A spinner still showing here belongs to the previous attachable's download.
    if (downloadProgressView_) hideDownloadProgressView();

    if (!loadImageFromCacheIfAvailable()) {
        if (startAutomatically_)
            fetchImageForAttachable();
        else
            setImage(placeHolderImage_);
        return;
    }
    // Reached only for a cached picture, which is cropped here to the view's size; if cropping
    // fails, the uncropped picture stays. The leading :: is needed because the member cropImage()
    // hides the free function.
    if (cropImage_ && image()) {
        if (auto cropped = ::cropImage(*image(), bounds().size())) setImage(std::move(*cropped));
    }
}

bool ZKNAttachableImageView::loadImageFromCacheIfAvailable() {
    ZK_DCHECK_MAIN_THREAD();
    // Returns false even though the placeholder is now showing, so callers must check attachable_
    // themselves before going on to fetch.
    if (!attachable_) {
        setImage(placeHolderImage_);
        return false;
    }
    auto cached = cachedImageWithCacheKey(cacheKey());
    if (!cached) return false;
    setImage(std::move(*cached));
    return true;
}

void ZKNAttachableImageView::fetchImageForAttachable() {
    ZK_DCHECK_MAIN_THREAD();
    // Set before any picture is loaded, so that the crop choice is in place when the download
    // below delivers one.
    setCropToViewSize(*this, cropImage_);
    if (loadImageFromCacheIfAvailable() || !attachable_) return;

    // With the file's data at hand nothing is downloaded: the thumbnail is shown, or the
    // placeholder if there is no usable thumbnail.
    if (attachable_->hasAttachment() && attachable_->fileData()) {
        auto thumbnail = imageFromData(attachable_->thumbnailData());
        setImage(thumbnail ? std::move(thumbnail) : placeHolderImage_);
        return;
    }

    setImage(placeHolderImage_);
    const auto uri = attachable_->getTempDownloadURIFromCacheForImageType(imageType_.value_or(std::string()));
    // The request's answer arrives in validTemporaryDownloadUriAvailableForAttachable, which runs
    // this method again. Without a connection no request is made and the placeholder set above
    // stays.
    if (!uri || attachable_->temporaryDownloadUriHasExpired(uri)) {
        if (ZKPAppContext::isInternetReachable_synchronous())
            attachable_->fetchTemporaryDownloadUriWithDelegate(self(), imageType_.value_or(std::string()));
        return;
    }

    if (enableProgress_) showDownloadProgressView();
    // The handlers hold the view weakly, so a running download does not keep it alive, and a
    // handler that runs after the view is gone does nothing.
    std::weak_ptr<ZKNAttachableImageView> weak = self();
    setImageWithURL(
        *this, net::URL::parse(*uri), placeHolderImage_, cacheKey(),
        [weak](const std::optional<net::URLRequest>&, const std::shared_ptr<net::HTTPURLResponse>&, const ui::Image&) {
            if (auto view = weak.lock()) view->hideDownloadProgressView();
        },
        [weak](const std::optional<net::URLRequest>&, const std::shared_ptr<net::HTTPURLResponse>&, const base::Error&) {
            if (auto view = weak.lock()) view->hideDownloadProgressView();
        },
        [weak](std::int64_t, std::int64_t totalRead, std::int64_t totalExpected) {
            auto view = weak.lock();
            // The spinner may already be gone, or was never made because progress is switched off.
            if (!view || !view->downloadProgressView_) return;
            // A total of 0 is reported as 0.0 to avoid dividing by zero; 512 of 2048 bytes gives
            // 0.25.
            view->downloadProgressView_->setDoubleValue(
                totalExpected == 0 ? 0.0 : static_cast<double>(totalRead) / static_cast<double>(totalExpected));
        });
}

void ZKNAttachableImageView::showDownloadProgressView() {
    ZK_DCHECK_MAIN_THREAD();
    if (!enableProgress_) return;
    // Takes an earlier spinner out of the view first; replacing the pointer alone would leave it
    // among the subviews.
    if (downloadProgressView_) hideDownloadProgressView();
    const ui::Rect area = bounds();
    // Centres the square: in a view of 100 by 60 the 26-point spinner starts at (37, 17).
    const ui::Rect frame{area.width / 2 - kProgressViewSide / 2, area.height / 2 - kProgressViewSide / 2, kProgressViewSide,
                         kProgressViewSide};
    downloadProgressView_ = ui::ProgressIndicator::make(frame, ui::ProgressIndicatorStyle::Spinning);
    downloadProgressView_->startAnimation();
    addSubview(downloadProgressView_);
}

void ZKNAttachableImageView::hideDownloadProgressView() {
    ZK_DCHECK_MAIN_THREAD();
    if (!enableProgress_ || !downloadProgressView_) return;
    downloadProgressView_->stopAnimation();
    downloadProgressView_->removeFromSuperview();
    downloadProgressView_.reset();
}

void ZKNAttachableImageView::validTemporaryDownloadUriAvailableForAttachable(
    const std::shared_ptr<ZKPAttachableInterface>& attachable, bool) {
    ZK_DCHECK_MAIN_THREAD();
    if (!attachable || !attachable_) return;
    const auto answered = attachable->internalId();
    // The answer may be for an attachable this view has since dropped, so the ids must agree. The
    // first test keeps two missing ids from counting as a match.
    if (answered && answered == attachable_->internalId()) fetchImageForAttachable();
}

// Leaves the display alone, since fetchImageForAttachable put up the placeholder before asking.
void ZKNAttachableImageView::noValidTemporaryDownloadUriAvailableForAttachable(const std::shared_ptr<ZKPAttachableInterface>&) {
    ZK_DCHECK_MAIN_THREAD();
}

void ZKNAttachableImageView::mouseDown(const ui::Event& event) {
    ZK_DCHECK_MAIN_THREAD();
    // Single clicks keep the base class's behaviour; from the second click on the event is used
    // here and not passed up.
    if (event.clickCount < 2) {
        ui::ImageView::mouseDown(event);
        return;
    }
    if (!attachable_ || !ZKPAppContext::isInternetReachable_synchronous()) return;
    // This view is the receiver of the data, which comes back through attachableDataDownloaded.
    attachable_->attachableData(self(), std::string(ZKPAttachableInterface::kCategoryImage), nullptr);
}

bool ZKNAttachableImageView::acceptsFirstMouse(const ui::Event*) const { return true; }

std::optional<std::string> ZKNAttachableImageView::cachesPathForFileName(const std::string& fileName) {
    ZK_DCHECK_MAIN_THREAD();
    const auto name = lastPathComponent(fileName);
    const auto identifier = base::Bundle::main()->bundleIdentifier();
    // The identifier becomes a folder name, so it must be a single path component: "a/b" would
    // reduce to "b" and is refused. For the file name "x/report.pdf" only "report.pdf" is used.
    if (!name || !identifier || lastPathComponent(*identifier) != *identifier) return std::nullopt;
    return base::format("%@/%@/%@", base::Paths::caches(), *identifier, *name);
}

void ZKNAttachableImageView::attachableDataDownloaded(const std::shared_ptr<ZKPAttachableInterface>& attachable,
                                                      const std::optional<base::Data>& attachableData) {
    ZK_DCHECK_MAIN_THREAD();
    if (!attachableData) return;
    // The attachable that answered takes precedence, because the view may be showing another by
    // now; its own is used only when none is passed.
    const auto& source = attachable ? attachable : attachable_;
    const auto fileName = source ? source->fileName() : std::nullopt;
    const auto path = fileName ? cachesPathForFileName(*fileName) : std::nullopt;
    if (!path) {
        ZKP_LOG_ERROR(base::format("No file name to open the attachment under: %@", fileName.value_or("(none)")));
        return;
    }
    // The path always has a slash, since cachesPathForFileName puts one before the name; what
    // precedes it is the application's folder inside caches.
    const std::string folder = path->substr(0, path->find_last_of('/'));
    if (auto made = base::Files::createDirectory(folder); !made) {
        ZKP_LOG_ERROR(base::format("Unable to create %@: %@", folder, made.error().description()));
        return;
    }
    // Each step logs its failure and returns, so a file is opened only after it was written in
    // full, and the event below is tracked only after it was opened.
    if (auto written = base::Files::writeAtomically(*path, *attachableData); !written) {
        ZKP_LOG_ERROR(base::format("Unable to write %@: %@", *path, written.error().description()));
        return;
    }
    if (auto opened = sys::Workspace::shared().openFile(*path); !opened) {
        ZKP_LOG_ERROR(base::format("Unable to open %@: %@", *path, opened.error().description()));
        return;
    }
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackEvent("Notes", "NoteOpenedInPreview", std::nullopt);
}

std::uint64_t ZKNAttachableImageView::draggingEntered(const ui::DraggingInfo& info) {
    ZK_DCHECK_MAIN_THREAD();
    // The delegate is held weakly and may be gone, in which case a null pointer is passed on. The
    // temporary shared_ptr keeps a living delegate in place until the call returns; the other
    // three drag methods work the same way.
    return ZKNDragForwarding::draggingEntered(draggingDelegate().get(), info, *this);
}

void ZKNAttachableImageView::draggingExited(const ui::DraggingInfo& info) {
    ZK_DCHECK_MAIN_THREAD();
    ZKNDragForwarding::draggingExited(draggingDelegate().get(), info, *this);
}

bool ZKNAttachableImageView::performDragOperation(const ui::DraggingInfo& info) {
    ZK_DCHECK_MAIN_THREAD();
    return ZKNDragForwarding::performDragOperation(draggingDelegate().get(), info, *this);
}

void ZKNAttachableImageView::draggingEnded(const ui::DraggingInfo& info) {
    ZK_DCHECK_MAIN_THREAD();
    ZKNDragForwarding::draggingEnded(draggingDelegate().get(), info, *this);
}
