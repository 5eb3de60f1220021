/*
 * Drives a purchase save through several data manager requests, one after another, and separately
 * runs list uploads. Each step sets uploaderState_ before it sends; dataReceived stores the answer
 * according to that state, and dataTransferComplete then picks the next request or tells the
 * client. The data of a step must therefore arrive before its completion. The purchase, the
 * attachment to unlink and the state serve one save at a time, while list uploads carry their own
 * clients and are kept under mutex_.
 */
#include "data_transfer/attachables/ZKPAttachableUploader.h"

#include <algorithm>
#include <string>

#include "base/Value.h"
#include "data_provider/ZKPDataManager.h"
#include "model/accounting/ZKPPurchase.h"
#include "model/attachables/ZKPAttachable.h"
#include "model/attachables/ZKPAttachableAssociation.h"

namespace {

std::mutex gSharedMutex;
std::shared_ptr<ZKPAttachableUploader> gShared;

bool isEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

bool links(const ZKPAttachableAssociation& association, const ZKPEntityBase& entity) {
    // Id and type must both match: a link to an entity of another type with the same id is a
    // different link.
    return association.linkedEntityId() == entity.internalId() &&
           association.linkedEntityType() == std::optional<std::string>(entity.v3EntityType());
}

// The attachable gains a link to the entity (none is added twice).
void addAssociationForEntity(ZKPAttachable& attachable, const ZKPEntityBase& entity) {
    auto associations = attachable.associations().value_or(ZKPAttachable::Associations{});
    if (std::ranges::any_of(associations, [&](const auto& a) { return a && links(*a, entity); })) return;
    auto association = std::make_shared<ZKPAttachableAssociation>();
    association->setAttachableId(attachable.internalId());
    association->setLinkedEntityId(entity.internalId());
    association->setLinkedEntityType(entity.v3EntityType());
    associations.push_back(std::move(association));
    attachable.setAssociations(std::move(associations));
}

void removeAssociationForEntity(ZKPAttachable& attachable, const ZKPEntityBase& entity) {
    if (!attachable.associations()) return;
    auto associations = *attachable.associations();
    // Null entries are kept; only links to this entity go. An attachable without a list returned
    // earlier, so its list stays unset and does not become an empty one.
    std::erase_if(associations, [&](const auto& a) { return a && links(*a, entity); });
    attachable.setAssociations(std::move(associations));
}

}  // namespace

std::shared_ptr<ZKPAttachableUploader> ZKPAttachableUploader::sharedInstance() {
    std::lock_guard lock(gSharedMutex);
    if (!gShared) gShared = std::make_shared<ZKPAttachableUploader>();
    return gShared;
}

void ZKPAttachableUploader::cleanup() {
    // Declared before the lock so that it is destroyed after the lock is released: if this was the
    // last reference, the uploader's destructor runs outside gSharedMutex. The next
    // sharedInstance() call makes a new uploader.
    std::shared_ptr<ZKPAttachableUploader> dropped;
    std::lock_guard lock(gSharedMutex);
    dropped = std::move(gShared);
}

std::size_t ZKPAttachableUploader::activeMultiAttachableUploadCount() const {
    // mutex_ guards the list of uploads only; the fields of the purchase save are not under it.
    std::lock_guard lock(mutex_);
    return activeMultiAttachableUploads_.size();
}

// ---- Purchase save

void ZKPAttachableUploader::uploadNewPurchaseWithAttachment(const std::shared_ptr<ZKPPurchase>& purchase,
                                                            const std::shared_ptr<ZKPDataManagerDelegate>& delegate) {
    purchase_ = purchase;
    delegateObj_ = delegate;
    // The state is set before the request goes out, because the callbacks have nothing else to
    // tell them which step is being answered.
    uploaderState_ = kStateSavingPurchase;
    ZKPDataManager::sharedInstance()->uploadNewPurchase(purchase_, shared_from_this());
}

void ZKPAttachableUploader::uploadUpdatedPurchaseWithAttachment(const std::shared_ptr<ZKPPurchase>& purchase,
                                                                const std::shared_ptr<ZKPDataManagerDelegate>& delegate) {
    purchase_ = purchase;
    delegateObj_ = delegate;
    // The unlink goes first and the purchase update waits for its completion, since the unlink
    // changes the purchase's version on the service.
    if (attachmentToBeRemoved_) {
        uploaderState_ = kStateRemovingAttachment;
        if (purchase_) removeAssociationForEntity(*attachmentToBeRemoved_, *purchase_);
        ZKPDataManager::sharedInstance()->uploadUpdatedAttachable(attachmentToBeRemoved_, shared_from_this());
        return;
    }
    uploaderState_ = kStateSavingPurchase;
    ZKPDataManager::sharedInstance()->uploadUpdatedPurchase(purchase_, shared_from_this());
}

bool ZKPAttachableUploader::hasAttachmentToBeSaved(const std::shared_ptr<base::Object>&) const {
    if (!purchase_) return false;
    const auto& receipt = purchase_->receipt();
    // An internal id marks a receipt as already saved, so a purchase edited without a new receipt
    // skips the receipt steps.
    return receipt && isEmpty(receipt->internalId());
}

void ZKPAttachableUploader::dataReceived(const std::shared_ptr<base::Object>& data) {
    switch (uploaderState_) {
        case kStateSavingPurchase:
        case kStateReadingPurchase:
            if (auto saved = std::dynamic_pointer_cast<ZKPPurchase>(data)) {
                // The local receipt is moved over before the old purchase is let go.
                // dataTransferComplete looks for an unsaved receipt on purchase_, and would
                // otherwise depend on what the service's copy holds.
                if (purchase_) saved->setReceipt(purchase_->receipt());
                purchase_ = std::move(saved);
            }
            break;
        case kStateSavingReceipt:
            if (auto receipt = std::dynamic_pointer_cast<ZKPAttachable>(data); receipt && purchase_)
                purchase_->setReceipt(std::move(receipt));
            break;
        case kStateRemovingAttachment:
            // The purchase was changed on the service by the unlink: its next version is one higher.
            if (purchase_ && !isEmpty(purchase_->internalId()) && !isEmpty(purchase_->syncToken()))
                purchase_->setSyncToken(std::to_string(base::Value(*purchase_->syncToken()).integerValue() + 1));
            break;
        default:
            break;
    }
}

void ZKPAttachableUploader::dataTransferComplete() {
    // Needs an uploader owned by a shared_ptr, as sharedInstance() provides; on any other object
    // shared_from_this() throws.
    auto self = shared_from_this();
    auto manager = ZKPDataManager::sharedInstance();
    switch (uploaderState_) {
        case kStateSavingPurchase:
            if (hasAttachmentToBeSaved()) {
                uploaderState_ = kStateSavingReceipt;
                const auto& receipt = purchase_->receipt();
                receipt->setCreateTime(std::nullopt);
                receipt->setLastUpdateTime(std::nullopt);
                // The link copies the purchase's id, so it is made only now: for a new purchase
                // the id comes with the service's answer to the save.
                addAssociationForEntity(*receipt, *purchase_);
                manager->uploadNewAttachable(receipt, self);
                return;
            }
            break;
        case kStateSavingReceipt:
            // The read-back is the last step. Its completion has no case of its own in this
            // switch, so it falls through to telling the client.
            uploaderState_ = kStateReadingPurchase;
            manager->fetchEntityDetails(purchase_, false, self);
            return;
        case kStateRemovingAttachment:
            // Cleared before the purchase is sent, so a later update does not unlink the same
            // attachment again.
            attachmentToBeRemoved_ = nullptr;
            uploaderState_ = kStateSavingPurchase;
            manager->uploadUpdatedPurchase(purchase_, self);
            return;
        default:
            break;
    }
    if (auto client = delegateObj_.lock()) {
        // The purchase is delivered first, so the client already holds the final copy when it
        // hears of the completion.
        client->dataReceived(purchase_);
        client->dataTransferComplete();
    }
}

void ZKPAttachableUploader::dataTransferFailed(const std::optional<base::Error>& error, bool wasCancelled) {
    // A failure at any step ends the save, and the steps already done are not undone. The
    // attachment is forgotten, so a client that retries the unlink must set it again.
    attachmentToBeRemoved_ = nullptr;
    if (auto client = delegateObj_.lock()) client->dataTransferFailed(error, wasCancelled);
}

// ---- Single and list uploads

void ZKPAttachableUploader::uploadAttachable(const std::shared_ptr<ZKPAttachable>& attachable,
                                             const std::shared_ptr<ZKPDataManagerDelegate>& delegate) {
    if (attachable) {
        ZKPDataManager::sharedInstance()->uploadUpdatedAttachable(attachable, delegate);
        return;
    }
    // With nothing to upload the client is answered within this call, so it must be ready for the
    // callback before calling.
    if (delegate) delegate->dataTransferComplete();
}

void ZKPAttachableUploader::uploadAttachables(const std::vector<std::shared_ptr<ZKPAttachable>>& attachables,
                                              const std::shared_ptr<ZKPDataManagerDelegate>& delegate) {
    auto upload = std::make_shared<ZKPMultiAttachableUpload>(attachables, weak_from_this(), delegate);
    {
        std::lock_guard lock(mutex_);
        // The upload is listed before it starts. If it ended first, removeUpload would find
        // nothing and the entry added afterwards would stay.
        activeMultiAttachableUploads_.push_back(upload);
    }
    // Started outside the lock: removeUpload takes the same mutex, which is not recursive, so an
    // upload ending within this call would otherwise deadlock.
    upload->upload();
}

void ZKPAttachableUploader::multiAttachableUploadComplete(const std::shared_ptr<ZKPMultiAttachableUpload>& upload) {
    // The client is told without the lock held, so it may start another list from the callback.
    // The finished upload is still counted until removeUpload runs.
    if (auto client = upload->dataManagerDelegate().lock()) client->dataTransferComplete();
    removeUpload(upload);
}

void ZKPAttachableUploader::multiAttachableUpload(const std::shared_ptr<ZKPMultiAttachableUpload>& upload,
                                                  const std::optional<base::Error>& error) {
    if (auto client = upload->dataManagerDelegate().lock()) client->dataTransferFailed(error, false);
    removeUpload(upload);
}

void ZKPAttachableUploader::removeUpload(const std::shared_ptr<ZKPMultiAttachableUpload>& upload) {
    std::lock_guard lock(mutex_);
    // Compares pointers, so only this very upload goes; one that is no longer listed changes
    // nothing.
    std::erase(activeMultiAttachableUploads_, upload);
}
