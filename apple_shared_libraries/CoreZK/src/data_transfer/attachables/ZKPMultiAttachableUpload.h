#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "base/Object.h"
#include "data_provider/ZKPDataManagerDelegate.h"

class ZKPAttachable;
class ZKPMultiAttachableUpload;

// Told how a list upload ended.
class ZKPMultiAttachableUploadDelegate {
public:
    virtual ~ZKPMultiAttachableUploadDelegate() = default;
    virtual void multiAttachableUploadComplete(const std::shared_ptr<ZKPMultiAttachableUpload>& upload) = 0;
    virtual void multiAttachableUpload(const std::shared_ptr<ZKPMultiAttachableUpload>& upload,
                                             const std::optional<base::Error>& error) = 0;
};

// Uploads a list of attachables one after another, in list order, through the data manager; the first
// failed transfer ends it and the attachables not yet sent stay unsent.
class ZKPMultiAttachableUpload : public base::Object,
                                 public ZKPDataManagerDelegate,
                                 public std::enable_shared_from_this<ZKPMultiAttachableUpload> {
public:
    using Attachables = std::vector<std::shared_ptr<ZKPAttachable>>;

    // Not yet started.
    ZKPMultiAttachableUpload(Attachables attachables, std::weak_ptr<ZKPMultiAttachableUploadDelegate> delegate,
                             std::weak_ptr<ZKPDataManagerDelegate> dataManagerDelegate);
    std::string className() const override { return "ZKPMultiAttachableUpload"; }

    const std::weak_ptr<ZKPDataManagerDelegate>& dataManagerDelegate() const { return dataManagerDelegate_; }
    // Those not yet sent.
    Attachables attachables() const;

    // Sends the next attachable, or tells the delegate that the list is done.
    void upload();

    // ---- ZKPDataManagerDelegate
    bool dataTransferCanStart() override { return true; }
    void dataReceived(const std::shared_ptr<base::Object>&) override {}
    void dataTransferComplete() override { upload(); }
    void dataTransferFailed(const std::optional<base::Error>& error, bool wasCancelled) override;

private:
    std::weak_ptr<ZKPMultiAttachableUploadDelegate> delegate_;
    std::weak_ptr<ZKPDataManagerDelegate> dataManagerDelegate_;
    mutable std::mutex mutex_;
    Attachables attachables_;
};
