#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Object.h"
#include "data_provider/ZKPDataManagerDelegate.h"
#include "model/protocol/ZKPAttachableInterface.h"
#include "net/URLRequest.h"

namespace base {
class Class;
class OperationQueue;
}  // namespace base
class WQHTTPRequestOperation;
class ZKPAttachable;

// Posted on the default centre when a fetcher's attachables are done; object: a one-element list (a
// base::Value array) holding the local entity type of the fetcher's class, none without a class.
inline constexpr std::string_view ZKPN_ATTACHMENTS_DOWNLOADED = "ZKPN_ATTACHMENTS_DOWNLOADED";

// Told when a fetcher's downloads or batch are over.
class ZKPAttachmentsFetcherDelegate {
public:
    virtual ~ZKPAttachmentsFetcherDelegate() = default;
    virtual void attachmentsFetchingCompleted() = 0;
};

// Downloads attachment images into the shared image cache from their temporary download URIs, on one
// process-wide queue of at most four downloads, each with a 60 s time-out; for a batch of one entity class
// and category it asks the service for fresh temporary URIs of the expired links. Main thread, like the
// data manager's callbacks and the download handlers. A running download keeps its fetcher alive until
// its handler has run.
class ZKPAttachmentsFetcher : public base::Object,
                              public ZKPDataManagerDelegate,
                              public ZKPAttachableTemporaryDownloadUriFetcherDelegate,
                              public std::enable_shared_from_this<ZKPAttachmentsFetcher> {
public:
    using DownloadProgressBlock = ZKPAttachableInterface::DownloadProgressBlock;

    static constexpr std::int64_t kMaxConcurrentDownloads = 4;
    static constexpr double kDownloadTimeout = 60;

    // Made once, in a thread-safe way; shared with the company-logo download.
    static const std::shared_ptr<base::OperationQueue>& sharedAttachableDataRequestOperationQueue();
    // A GET of the URL with the default cache policy and the download time-out; none for a missing URL or
    // one that is not https (a link from a reply never reaches local files or plain-text hosts).
    [[nodiscard]] static std::optional<net::URLRequest> downloadRequestForURL(const std::optional<std::string>& url);

    // `klass` may be null (no batch; the notification then has no object).
    ZKPAttachmentsFetcher(const base::Class* klass, std::string category,
                          std::weak_ptr<ZKPAttachmentsFetcherDelegate> delegate);
    std::string className() const override { return "ZKPAttachmentsFetcher"; }

    const base::Class* klass() const { return klass_; }
    const std::string& category() const { return category_; }
    void setDelegate(std::weak_ptr<ZKPAttachmentsFetcherDelegate> delegate) { delegate_ = std::move(delegate); }

    // One download of the attachable's image of that type into the image cache; success or failure takes
    // the attachable out of the map.
    void downloadAttachmentForAttachable(const std::shared_ptr<ZKPAttachable>& attachable, const std::string& imageType,
                                         DownloadProgressBlock progress);
    // Cancels the last download started; its attachable leaves the map as a failed one would.
    void cancelAttachableDownload();
    // fetch() with the cached attachables of the class's V3 type and the category.
    void fetchAll(const std::string& imageType);
    // Asks for fresh temporary URIs of the attachables whose image is not cached and whose link has expired.
    void fetch(const std::vector<std::shared_ptr<ZKPAttachable>>& attachables, const std::string& imageType);
    bool isDownloadingAttachmentForAttachableId(const std::string& attachableId) const;
    void addAttachableToMap(const std::shared_ptr<ZKPAttachable>& attachable);
    // Clears the attachable's temporary-URI delegate and removes it; an emptied map completes the fetcher.
    void removeAttachableFromMap(const std::shared_ptr<ZKPAttachableInterface>& attachable);
    std::size_t attachablesInFlight() const { return attachablesMap_.size(); }

    // ---- ZKPDataManagerDelegate (the temporary-URI request of a batch)
    bool dataTransferCanStart() override { return true; }
    void dataReceived(const std::shared_ptr<base::Object>&) override {}
    void dataTransferComplete() override;
    // Logged; the delegate is told that fetching is over.
    void dataTransferFailed(const std::optional<base::Error>& error, bool wasCancelled) override;

    // ---- ZKPAttachableTemporaryDownloadUriFetcherDelegate
    void validTemporaryDownloadUriAvailableForAttachable(const std::shared_ptr<ZKPAttachableInterface>& attachable,
                                                         bool isNewValue) override;
    void noValidTemporaryDownloadUriAvailableForAttachable(const std::shared_ptr<ZKPAttachableInterface>& attachable) override;

private:
    // The download in `requestOperation`: its attachable, and whether it has been answered (by its
    // handler or by a cancel), so that it leaves the map once.
    struct Download {
        std::weak_ptr<WQHTTPRequestOperation> operation;
        std::shared_ptr<ZKPAttachableInterface> attachable;
        std::shared_ptr<bool> answered;
    };

    void postDownloadedAndTellDelegate();
    void tellDelegate();

    const base::Class* klass_ = nullptr;
    std::string category_;
    std::weak_ptr<ZKPAttachmentsFetcherDelegate> delegate_;
    std::map<std::string, std::shared_ptr<ZKPAttachableInterface>> attachablesMap_;
    Download requestOperation_;
};
