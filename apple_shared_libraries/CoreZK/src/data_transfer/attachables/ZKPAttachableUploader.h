#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "base/Object.h"
#include "data_provider/ZKPDataManagerDelegate.h"
#include "data_transfer/attachables/ZKPMultiAttachableUpload.h"

class ZKPAttachable;
class ZKPPurchase;

// Saves an expense with its receipt image in the order the service needs, and uploads attachables one by
// one or as a list, through the data manager. Process-wide; the data manager's callbacks come on the main
// queue.
//
// A purchase save runs through these steps (uploaderState):
//   0 saving the purchase, 1 saving the new receipt linked to it, 2 saving the attachment whose link to
//   the purchase is being removed, 3 reading the saved purchase back.
// A new purchase with a new receipt makes three requests (0, 1, 3); an edited one whose old attachment is
// unlinked up to four (2, 0, 1, 3).
class ZKPAttachableUploader : public base::Object,
                              public ZKPDataManagerDelegate,
                              public ZKPMultiAttachableUploadDelegate,
                              public std::enable_shared_from_this<ZKPAttachableUploader> {
public:
    static constexpr std::int64_t kStateSavingPurchase = 0;
    static constexpr std::int64_t kStateSavingReceipt = 1;
    static constexpr std::int64_t kStateRemovingAttachment = 2;
    static constexpr std::int64_t kStateReadingPurchase = 3;

    // Made once, in a thread-safe way; cleanup() drops it (not at the same time as sharedInstance()).
    static std::shared_ptr<ZKPAttachableUploader> sharedInstance();
    static void cleanup();

    ZKPAttachableUploader() = default;
    std::string className() const override { return "ZKPAttachableUploader"; }

    // Set by the client before uploadUpdatedPurchaseWithAttachment when the purchase's attachment is to be
    // unlinked; cleared by the uploader.
    const std::shared_ptr<ZKPAttachable>& attachmentToBeRemoved() const { return attachmentToBeRemoved_; }
    void setAttachmentToBeRemoved(std::shared_ptr<ZKPAttachable> attachable) { attachmentToBeRemoved_ = std::move(attachable); }
    // The purchase being saved; replaced by the service's copy as answers come in.
    const std::shared_ptr<ZKPPurchase>& purchase() const { return purchase_; }
    // Flags for clients; the uploader neither sets nor reads them.
    bool isSavingEntity() const { return isSavingEntity_; }
    void setIsSavingEntity(bool saving) { isSavingEntity_ = saving; }
    bool isRemovingAttachment() const { return isRemovingAttachment_; }
    void setIsRemovingAttachment(bool removing) { isRemovingAttachment_ = removing; }
    std::int64_t uploaderState() const { return uploaderState_; }
    // The list uploads in progress, kept alive here.
    std::size_t activeMultiAttachableUploadCount() const;

    // The client is held weakly: one gone before the save ends is told nothing.
    void uploadNewPurchaseWithAttachment(const std::shared_ptr<ZKPPurchase>& purchase,
                                         const std::shared_ptr<ZKPDataManagerDelegate>& delegate);
    void uploadUpdatedPurchaseWithAttachment(const std::shared_ptr<ZKPPurchase>& purchase,
                                             const std::shared_ptr<ZKPDataManagerDelegate>& delegate);
    // The data manager's uploadUpdatedAttachable with the client itself; for none, the client's
    // dataTransferComplete at once.
    void uploadAttachable(const std::shared_ptr<ZKPAttachable>& attachable,
                          const std::shared_ptr<ZKPDataManagerDelegate>& delegate);
    // One after another; the client hears dataTransferComplete at the end, or the first failure (never as
    // cancelled), after which nothing more is sent.
    void uploadAttachables(const std::vector<std::shared_ptr<ZKPAttachable>>& attachables,
                           const std::shared_ptr<ZKPDataManagerDelegate>& delegate);
    // The held purchase has a receipt without an internal id (the argument is not used).
    bool hasAttachmentToBeSaved(const std::shared_ptr<base::Object>& ignored = nullptr) const;

    // ---- ZKPDataManagerDelegate (the purchase save)
    bool dataTransferCanStart() override { return true; }
    void dataReceived(const std::shared_ptr<base::Object>& data) override;
    void dataTransferComplete() override;
    void dataTransferFailed(const std::optional<base::Error>& error, bool wasCancelled) override;

    // ---- ZKPMultiAttachableUploadDelegate
    void multiAttachableUploadComplete(const std::shared_ptr<ZKPMultiAttachableUpload>& upload) override;
    void multiAttachableUpload(const std::shared_ptr<ZKPMultiAttachableUpload>& upload,
                               const std::optional<base::Error>& error) override;

private:
    void removeUpload(const std::shared_ptr<ZKPMultiAttachableUpload>& upload);

    std::shared_ptr<ZKPAttachable> attachmentToBeRemoved_;
    std::shared_ptr<ZKPPurchase> purchase_;
    bool isSavingEntity_ = false;
    bool isRemovingAttachment_ = false;
    std::weak_ptr<ZKPDataManagerDelegate> delegateObj_;
    std::int64_t uploaderState_ = kStateSavingPurchase;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<ZKPMultiAttachableUpload>> activeMultiAttachableUploads_;
};
