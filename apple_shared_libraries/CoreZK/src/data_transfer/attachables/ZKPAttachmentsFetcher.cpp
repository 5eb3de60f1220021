/*
 * Brings attachment images into the image cache in two stages: expired temporary links are renewed
 * through the data manager, then an attachable reported to have a valid link is downloaded.
 * attachablesMap_ holds the attachables in work by id, and a removal that leaves it empty posts
 * the notification and tells the delegate. Downloads of all fetchers share one queue, while the
 * map and the latest download belong to each fetcher. Map changes and the starting or cancelling
 * of downloads belong on the main thread.
 */
#include "data_transfer/attachables/ZKPAttachmentsFetcher.h"

#include <utility>

#include "app/ZKPAppContext.h"
#include "base/Ascii.h"
#include "base/DispatchQueue.h"
#include "base/NotificationCenter.h"
#include "base/OperationQueue.h"
#include "base/SequenceChecker.h"
#include "data_provider/ZKPDataManager.h"
#include "data_provider/data_accessor/ZKPAttachableDA.h"
#include "model/accounting/ZKPEntityBase.h"
#include "model/attachables/ZKPAttachable.h"
#include "net/URL.h"
#include "net/WQHTTPRequestOperation.h"
#include "net/WQImageCache.h"
#include "utilities/ZKPLogger.h"

namespace {

std::string idOf(const ZKPAttachableInterface& attachable) { return attachable.internalId().value_or(""); }

bool isEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

}  // namespace

const std::shared_ptr<base::OperationQueue>& ZKPAttachmentsFetcher::sharedAttachableDataRequestOperationQueue() {
    // Built once for the process, so kMaxConcurrentDownloads limits the downloads of all fetchers
    // together and not those of each one.
    static const std::shared_ptr<base::OperationQueue> queue = [] {
        auto made = base::OperationQueue::make("sharedAttachableDataRequestOperationQueue");
        made->setMaxConcurrentOperationCount(kMaxConcurrentDownloads);
        return made;
    }();
    return queue;
}

std::optional<net::URLRequest> ZKPAttachmentsFetcher::downloadRequestForURL(const std::optional<std::string>& url) {
    if (isEmpty(url)) return std::nullopt;
    auto parsed = net::URL::parse(*url);
    if (!parsed || base::asciiLowercased(parsed->scheme()) != "https") return std::nullopt;
    return net::URLRequest(std::move(*parsed), net::URLRequestCachePolicy::UseProtocolCachePolicy, kDownloadTimeout);
}

ZKPAttachmentsFetcher::ZKPAttachmentsFetcher(const base::Class* klass, std::string category,
                                             std::weak_ptr<ZKPAttachmentsFetcherDelegate> delegate)
    : klass_(klass), category_(std::move(category)), delegate_(std::move(delegate)) {}

// ---- One download

void ZKPAttachmentsFetcher::downloadAttachmentForAttachable(const std::shared_ptr<ZKPAttachable>& attachable,
                                                            const std::string& imageType, DownloadProgressBlock progress) {
    ZK_DCHECK_MAIN_THREAD();
    if (!attachable) return;
    const std::string cacheKey = attachable->cacheKeyForType(imageType);
    // Shared by the handlers and cancelAttachableDownload: whichever comes first sets it, and the
    // others then do nothing. This way a download takes its attachable out of the map only once.
    auto answered = std::make_shared<bool>(false);
    auto request = downloadRequestForURL(attachable->getTempDownloadURIFromCacheForImageType(imageType));
    // The handlers hold this strong reference, so the fetcher outlives its owner's release until
    // the download has been answered.
    auto self = shared_from_this();
    if (!request) {
        // No usable link: the download fails as soon as the main queue turns.
        requestOperation_ = Download{{}, attachable, answered};
        // Deferred so that the delegate is not called from inside this method. Until the block
        // runs, a cancel can still answer the download through the slot set above.
        base::DispatchQueue::main()->async([self, attachable, answered] {
            if (*answered) return;
            *answered = true;
            self->removeAttachableFromMap(attachable);
        });
        return;
    }
    auto operation = std::make_shared<WQHTTPRequestOperation>(*request);
    operation->setDownloadProgressBlock(std::move(progress));
    const net::URLRequest sent = *request;
    operation->setCompletionBlockWithSuccess(
        [self, attachable, answered, cacheKey, sent](WQHTTPRequestOperation&, const std::optional<base::Data>& body) {
            if (*answered) return;
            *answered = true;
            // An answer without a body stores nothing, but the attachable still leaves the map
            // below, or the batch would never end.
            if (body)
                if (auto cache = WQImageCache::sharedInstance()) cache->cacheImageData(*body, sent, cacheKey);
            self->removeAttachableFromMap(attachable);
        },
        [self, attachable, answered](WQHTTPRequestOperation&, const base::Error&) {
            if (*answered) return;
            *answered = true;
            self->removeAttachableFromMap(attachable);
        });
    // There is one slot, which holds the latest download, and a cancel reaches that one alone. It
    // is filled before the operation is queued, so the record exists by the time a handler can
    // run.
    requestOperation_ = Download{operation, attachable, answered};
    sharedAttachableDataRequestOperationQueue()->addOperation(operation);
}

void ZKPAttachmentsFetcher::cancelAttachableDownload() {
    ZK_DCHECK_MAIN_THREAD();
    // The slot is emptied first. The removal below can call the delegate, and a download started
    // from there must find its record intact; a second cancel finds no flag and does nothing.
    Download download = std::exchange(requestOperation_, Download{});
    if (auto operation = download.operation.lock()) operation->cancel();
    // A cancelled operation runs neither handler: its attachable leaves the map here, once.
    if (download.answered && !*download.answered) {
        *download.answered = true;
        removeAttachableFromMap(download.attachable);
    }
}

// ---- Map upkeep

bool ZKPAttachmentsFetcher::isDownloadingAttachmentForAttachableId(const std::string& attachableId) const {
    return attachablesMap_.contains(attachableId);
}

void ZKPAttachmentsFetcher::addAttachableToMap(const std::shared_ptr<ZKPAttachable>& attachable) {
    ZK_DCHECK_MAIN_THREAD();
    // Adding an id that is present replaces its attachable, so the map does not grow and a single
    // removal still clears it.
    if (attachable) attachablesMap_[idOf(*attachable)] = attachable;
}

void ZKPAttachmentsFetcher::removeAttachableFromMap(const std::shared_ptr<ZKPAttachableInterface>& attachable) {
    ZK_DCHECK_MAIN_THREAD();
    if (attachable) {
        // Detached first, so the attachable sends no further link answers to this fetcher.
        attachable->setUriFetcherDelegate({});
        attachablesMap_.erase(idOf(*attachable));
    }
    // With two ids in the map, the first removal is silent and the second reports the end. The
    // check also runs for a null attachable or an id not in the map, so a removal from an empty
    // map reports again.
    if (attachablesMap_.empty()) postDownloadedAndTellDelegate();
}

void ZKPAttachmentsFetcher::postDownloadedAndTellDelegate() {
    std::shared_ptr<base::Value> object;
    // Observers receive the entity type as an array of one element, or a null object when the
    // fetcher has no class.
    if (klass_) object = std::make_shared<base::Value>(base::Array{base::Value(ZKPEntityBase::entityType(*klass_))});
    base::NotificationCenter::defaultCenter().post(ZKPN_ATTACHMENTS_DOWNLOADED, object);
    tellDelegate();
}

void ZKPAttachmentsFetcher::tellDelegate() {
    if (auto delegate = delegate_.lock()) delegate->attachmentsFetchingCompleted();
}

// ---- Batch fetch

void ZKPAttachmentsFetcher::fetchAll(const std::string& imageType) {
    std::vector<std::shared_ptr<ZKPAttachable>> attachables;
    // Without a class or an accessor the list stays empty; fetch then tells the delegate straight
    // away, unless the map holds earlier entries.
    if (klass_)
        if (auto accessor = ZKPDataAccessor::accessor<ZKPAttachableDA>())
            attachables = accessor->attachablesForV3EntityTypeWithCategory(ZKPEntityBase::v3EntityType(*klass_), category_)
                              .value_or(ZKPAttachableDA::AttachableList{});
    fetch(attachables, imageType);
}

void ZKPAttachmentsFetcher::fetch(const std::vector<std::shared_ptr<ZKPAttachable>>& attachables,
                                  const std::string& imageType) {
    ZK_DCHECK_MAIN_THREAD();
    if (ZKPAppContext::sharedInstance()->isRunningDemo()) {
        // In the demo the delegate hears of the end at once: no request is sent and no
        // notification posted.
        tellDelegate();
        return;
    }
    auto cache = WQImageCache::sharedInstance();
    for (const auto& attachable : attachables) {
        if (!attachable) continue;
        const auto uri = attachable->getTempDownloadURIFromCacheForImageType(imageType);
        if (isEmpty(uri)) continue;
        const bool cached = cache && cache->isCachedForIdentifier(attachable->cacheKeyForType(imageType));
        // An attachable is queued for renewal only if it has a link, the link has expired and its
        // image is not cached. A missing cache counts as not cached.
        if (!cached && attachable->temporaryDownloadUriHasExpired(uri)) addAttachableToMap(attachable);
    }
    if (attachablesMap_.empty()) {
        tellDelegate();
        return;
    }
    base::Array ids;
    // The ids come from the whole map, so entries added before this call are asked for again along
    // with the new ones.
    for (const auto& entry : attachablesMap_) ids.push_back(base::Value(entry.first));
    ZKPDataManager::sharedInstance()->fetchTemporaryDownloadUrisForAttachablesWithIds(base::Value(std::move(ids)),
                                                                                      shared_from_this());
}

// The completion is reported when the link request ends, without regard to what the map still
// holds.
void ZKPAttachmentsFetcher::dataTransferComplete() { postDownloadedAndTellDelegate(); }

void ZKPAttachmentsFetcher::dataTransferFailed(const std::optional<base::Error>& error, bool) {
    ZKP_LOG_ERROR(error ? error->description() : std::string("Fetching temporary download URIs failed"));
    // After a failed link request the delegate is told but no notification is posted, and the map
    // keeps its entries, which the next fetch will include.
    tellDelegate();
}

// ---- Temporary-URI answers

void ZKPAttachmentsFetcher::validTemporaryDownloadUriAvailableForAttachable(
    const std::shared_ptr<ZKPAttachableInterface>& attachable, bool) {
    if (!attachable) return;
    auto accessor = ZKPDataAccessor::accessor<ZKPAttachableDA>();
    // The stored record is read anew by id, and its link, not the one on the object passed in,
    // decides whether to download.
    auto stored = accessor ? accessor->getAttachableDetailById(attachable->internalId()) : nullptr;
    if (!stored || stored->temporaryDownloadUriHasExpired(stored->tempDownloadUri())) {
        // An attachable that can't be downloaded leaves the map like a finished one, so it doesn't
        // hold up the rest of the batch.
        removeAttachableFromMap(attachable);
        return;
    }
    // The stored object takes the place of the entry with its id, so the removal at the end of the
    // download finds it under the same key.
    addAttachableToMap(stored);
    downloadAttachmentForAttachable(stored, std::string(ZKPAttachableInterface::kImageTypeLarge),
                                    [](std::int64_t, std::int64_t, std::int64_t) {});
}

void ZKPAttachmentsFetcher::noValidTemporaryDownloadUriAvailableForAttachable(
    const std::shared_ptr<ZKPAttachableInterface>& attachable) {
    // Having no link counts as finished: if this was the last entry, the batch ends here.
    removeAttachableFromMap(attachable);
}
