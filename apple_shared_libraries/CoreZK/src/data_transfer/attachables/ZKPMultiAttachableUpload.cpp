#include "data_transfer/attachables/ZKPMultiAttachableUpload.h"

#include <vector>

#include "data_provider/ZKPDataManager.h"
#include "model/attachables/ZKPAttachable.h"

ZKPMultiAttachableUpload::ZKPMultiAttachableUpload(Attachables attachables,
                                                   std::weak_ptr<ZKPMultiAttachableUploadDelegate> delegate,
                                                   std::weak_ptr<ZKPDataManagerDelegate> dataManagerDelegate)
    : delegate_(std::move(delegate)),
      dataManagerDelegate_(std::move(dataManagerDelegate)),
      attachables_(std::move(attachables)) {
    std::erase(attachables_, nullptr);
}

ZKPMultiAttachableUpload::Attachables ZKPMultiAttachableUpload::attachables() const {
    std::lock_guard lock(mutex_);
    return attachables_;
}

void ZKPMultiAttachableUpload::upload() {
    std::shared_ptr<ZKPAttachable> next;
    {
        std::lock_guard lock(mutex_);
        if (!attachables_.empty()) {
            next = attachables_.front();
            attachables_.erase(attachables_.begin());
        }
    }
    // Nobody is called while the lock is held.
    if (next) {
        ZKPDataManager::sharedInstance()->uploadUpdatedAttachable(next, shared_from_this());
        return;
    }
    if (auto delegate = delegate_.lock()) delegate->multiAttachableUploadComplete(shared_from_this());
}

void ZKPMultiAttachableUpload::dataTransferFailed(const std::optional<base::Error>& error, bool) {
    if (auto delegate = delegate_.lock()) delegate->multiAttachableUpload(shared_from_this(), error);
}
