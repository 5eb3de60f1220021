#pragma once

#include <memory>
#include <optional>
#include <string>

#include "reusable/ZKNDraggingDelegate.h"
#include "model/protocol/ZKPAttachableInterface.h"
#include "ui/ImageView.h"
#include "ui/ProgressIndicator.h"

// Shows the picture of one attachable: from the shared image cache, from the attachable's own data, or
// downloaded through a temporary URI that the service issues (fetched anew when it has expired), with a
// small spinner meanwhile. A double click downloads the file and opens it with the desktop's handler.
// Drop destination calls go to the dragging delegate. Main thread only.
class ZKNAttachableImageView : public ui::ImageView,
                               public ZKPAttachableTemporaryDownloadUriFetcherDelegate,
                               public ZKPAttachableDataFetcherDelegate {
public:
    static constexpr double kProgressViewSide = 26;

    static std::shared_ptr<ZKNAttachableImageView> make(ui::Rect frame = {});
    explicit ZKNAttachableImageView(ui::Rect frame = {});
    ~ZKNAttachableImageView() override;

    std::string className() const override { return "ZKNAttachableImageView"; }

    // Shows the attachable: its cached image (cropped when asked), else a download when automatic, else
    // the placeholder.
    void setImageViewDataWithAttachable(std::shared_ptr<ZKPAttachableInterface> attachable,
                                        std::optional<ui::Image> placeholder, bool crop,
                                        std::optional<std::string> imageType);
    void fetchImageForAttachable();
    // Shows the cached image of the current key; false when there is none (the placeholder without an
    // attachable).
    bool loadImageFromCacheIfAvailable();
    void showDownloadProgressView();
    void hideDownloadProgressView();

    void validTemporaryDownloadUriAvailableForAttachable(const std::shared_ptr<ZKPAttachableInterface>& attachable,
                                                         bool isNewValue) override;
    void noValidTemporaryDownloadUriAvailableForAttachable(const std::shared_ptr<ZKPAttachableInterface>& attachable) override;
    // Writes the file under its base name into the application's caches folder and opens it.
    void attachableDataDownloaded(const std::shared_ptr<ZKPAttachableInterface>& attachable,
                                  const std::optional<base::Data>& attachableData) override;

    void mouseDown(const ui::Event& event) override;
    bool acceptsFirstMouse(const ui::Event* event) const;

    std::uint64_t draggingEntered(const ui::DraggingInfo& info);
    void draggingExited(const ui::DraggingInfo& info);
    bool performDragOperation(const ui::DraggingInfo& info);
    void draggingEnded(const ui::DraggingInfo& info);

    // The path the file of that name is written to: "<caches>/<bundle identifier>/<last component>";
    // none for a name without a usable last component or without a bundle identifier.
    static std::optional<std::string> cachesPathForFileName(const std::string& fileName);

    const std::shared_ptr<ZKPAttachableInterface>& attachable() const { return attachable_; }
    void setAttachable(std::shared_ptr<ZKPAttachableInterface> attachable) { attachable_ = std::move(attachable); }
    const std::optional<ui::Image>& placeHolderImage() const { return placeHolderImage_; }
    void setPlaceHolderImage(std::optional<ui::Image> image) { placeHolderImage_ = std::move(image); }
    bool cropImage() const { return cropImage_; }
    void setCropImage(bool crop) { cropImage_ = crop; }
    const std::optional<std::string>& imageType() const { return imageType_; }
    void setImageType(std::optional<std::string> type) { imageType_ = std::move(type); }
    bool startAttachableImageDownloadAutomatically() const { return startAutomatically_; }
    void setStartAttachableImageDownloadAutomatically(bool start) { startAutomatically_ = start; }
    bool enableProgressWhenLoadingImage() const { return enableProgress_; }
    void setEnableProgressWhenLoadingImage(bool enable) { enableProgress_ = enable; }
    const std::shared_ptr<ui::ProgressIndicator>& downloadProgressView() const { return downloadProgressView_; }
    void setDownloadProgressView(std::shared_ptr<ui::ProgressIndicator> view) { downloadProgressView_ = std::move(view); }
    std::shared_ptr<ZKNDraggingDelegate> draggingDelegate() const { return draggingDelegate_.lock(); }
    void setDraggingDelegate(const std::shared_ptr<ZKNDraggingDelegate>& delegate) { draggingDelegate_ = delegate; }

private:
    std::string cacheKey() const;
    std::shared_ptr<ZKNAttachableImageView> self();

    std::shared_ptr<ZKPAttachableInterface> attachable_;
    std::optional<ui::Image> placeHolderImage_;
    bool cropImage_ = true;
    std::optional<std::string> imageType_;
    bool startAutomatically_ = true;
    bool enableProgress_ = true;
    std::shared_ptr<ui::ProgressIndicator> downloadProgressView_;
    std::weak_ptr<ZKNDraggingDelegate> draggingDelegate_;
};
