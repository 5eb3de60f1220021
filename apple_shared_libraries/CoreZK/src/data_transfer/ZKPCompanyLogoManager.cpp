/*
 * Answers requests for the company logo from the image cache or by download, and starts uploads
 * and deletions through the data manager. Each request records its operation in crudOperation_,
 * which dataTransferComplete reads to choose the next step: a fetch goes on to fetCompanyLogo, an
 * upload moves the cached image to its final key. Fetch results and data-manager failures reach
 * the caller through one weakly held delegate, which companyLogo sets; the upload and delete calls
 * keep the one already there.
 */
#include "data_transfer/ZKPCompanyLogoManager.h"

#include <algorithm>
#include <mutex>

#include "app/ZKPAppContext.h"
#include "base/Format.h"
#include "base/OperationQueue.h"
#include "data_provider/ZKPDataManager.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_transfer/attachables/ZKPAttachmentsFetcher.h"
#include "error_handling/ZKPError.h"
#include "framework_extensions/Image+Utilities.h"
#include "model/accounting/ZKPCompanyInfo.h"
#include "model/protocol/ZKPAttachableInterface.h"
#include "net/WQHTTPRequestOperation.h"
#include "net/WQImageCache.h"
#include "ui/graphics/Image.h"

namespace {

std::mutex gSharedMutex;
std::shared_ptr<ZKPCompanyLogoManager> gShared;

std::shared_ptr<ZKPCompanyInfo> companyInfo() {
    auto provider = ZKPFinancialDataProvider::sharedInstance();
    return provider ? provider->getCompanyInfo() : nullptr;
}

}  // namespace

std::shared_ptr<ZKPCompanyLogoManager> ZKPCompanyLogoManager::sharedInstance() {
    std::lock_guard lock(gSharedMutex);
    if (!gShared) gShared = std::make_shared<ZKPCompanyLogoManager>();
    return gShared;
}

void ZKPCompanyLogoManager::cleanup() {
    // Declared before the lock, so it is destroyed after the lock is released and the manager's
    // destructor, if this was the last reference, does not run under gSharedMutex.
    std::shared_ptr<ZKPCompanyLogoManager> dropped;
    std::lock_guard lock(gSharedMutex);
    dropped = std::move(gShared);
}

// ---- Names

std::string ZKPCompanyLogoManager::cacheKeyForCompanyLogo() {
    // The key changes with the logo URL, so a new URL does not find the image cached for the old
    // one.
    auto info = companyInfo();
    return base::format("%@_%@", std::string(ZKPAttachableInterface::kImageTypeLarge),
                        info ? info->logoUrl().value_or("") : std::string());
}

std::string ZKPCompanyLogoManager::tempCacheKeyForCompanyLogo() {
    auto info = companyInfo();
    return base::format(kTemporaryLogoKeyFormat, info ? info->legalName().value_or("") : std::string());
}

std::string ZKPCompanyLogoManager::filenameForCompanyLogo() {
    std::string id = ZKPAppContext::sharedInstance()->currentRealmId().value_or("");
    if (id.empty())
        if (auto info = companyInfo()) id = info->companyName().value_or("");
    return base::format("%@logo", id);
}

// ---- Operations

void ZKPCompanyLogoManager::companyLogo(std::weak_ptr<ZKPCompanyLogoManagerDelegate> delegate, bool forceFetchLogoUrl) {
    crudOperation_ = kOperationFetch;
    delegate_ = std::move(delegate);
    // A refresh comes back through dataTransferComplete, which then runs fetCompanyLogo because
    // the operation was recorded above.
    if (forceFetchLogoUrl)
        fetchCompanyLogoUrl();
    else
        fetCompanyLogo();
}

void ZKPCompanyLogoManager::uploadCompanyLogo(const base::Data& imageData) {
    crudOperation_ = kOperationUpload;
    ZKPDataManager::sharedInstance()->uploadNewCompanyLogo(base::Value(imageData), filenameForCompanyLogo(),
                                                           shared_from_this());
}

void ZKPCompanyLogoManager::deleteCompanyLogo() {
    crudOperation_ = kOperationDelete;
    ZKPDataManager::sharedInstance()->deleteCompanyLogo(shared_from_this());
}

void ZKPCompanyLogoManager::fetchCompanyLogoUrl() { ZKPDataManager::sharedInstance()->fetchCompanyLogoUrl(shared_from_this()); }

bool ZKPCompanyLogoManager::isCompanyLogoInCache() const {
    auto cache = WQImageCache::sharedInstance();
    return cache && cache->isCachedForIdentifier(cacheKeyForCompanyLogo());
}

std::optional<base::Data> ZKPCompanyLogoManager::companyLogoFromCache() const {
    auto cache = WQImageCache::sharedInstance();
    return cache ? cache->cachedResponseForIdentifier(cacheKeyForCompanyLogo()) : std::nullopt;
}

std::optional<base::Data> ZKPCompanyLogoManager::logoThumbnailPNG(const base::Data& data) {
    auto image = ui::Image::fromData(data);
    if (!image || image->empty()) return std::nullopt;
    const double longer = std::max(image->width(), image->height());
    std::optional<ui::Image> thumbnail = *image;
    // A 2048 by 1024 image is scaled to the 1024 box; one of exactly 1024 by 600 skips scaling and
    // is only re-encoded as PNG.
    if (longer > kMaximumLogoPixelSize)
        thumbnail = scaleImage(*image, ui::Size{kMaximumLogoPixelSize, kMaximumLogoPixelSize});
    if (!thumbnail) return std::nullopt;
    auto png = PNGRepresentation(*thumbnail);
    if (!png) return std::nullopt;
    return std::move(*png);
}

void ZKPCompanyLogoManager::fetCompanyLogo() {
    auto info = companyInfo();
    const std::optional<std::string> logoUrl = info ? info->logoUrl() : std::nullopt;
    // This test has to precede the cache lookup: without a URL the key is the bare "large_", the
    // same for every company that has no logo.
    if (!logoUrl || logoUrl->empty()) {
        tellDelegate(std::nullopt, std::nullopt);
        return;
    }
    if (isCompanyLogoInCache()) {
        tellDelegate(companyLogoFromCache(), std::nullopt);
        return;
    }
    auto context = ZKPAppContext::sharedInstance();
    // Offline, as in demo mode, the caller still gets its answer.
    if (context->isRunningDemo() || !ZKPAppContext::isInternetReachable_synchronous()) {
        tellDelegate(std::nullopt, std::nullopt);
        return;
    }
    auto request = ZKPAttachmentsFetcher::downloadRequestForURL(logoUrl);
    if (!request) {
        tellDelegate(std::nullopt, std::nullopt);
        return;
    }
    // Taken before the download, so the image is stored under the key of this request even if the
    // company information changes meanwhile.
    const std::string cacheKey = cacheKeyForCompanyLogo();
    const net::URLRequest sent = *request;
    // The blocks hold this reference, so the manager outlives a cleanup() that happens during the
    // download.
    auto self = shared_from_this();
    auto operation = std::make_shared<WQHTTPRequestOperation>(*request);
    operation->setCompletionBlockWithSuccess(
        [self, cacheKey, sent](WQHTTPRequestOperation&, const std::optional<base::Data>& body) {
            // An empty body or data that cannot be decoded leaves this empty: nothing is cached
            // and the delegate gets no logo and no error.
            std::optional<base::Data> png;
            if (body && !body->empty()) png = logoThumbnailPNG(*body);
            if (png)
                if (auto cache = WQImageCache::sharedInstance()) cache->cacheImageData(*png, sent, cacheKey);
            self->tellDelegate(png, std::nullopt);
        },
        [self](WQHTTPRequestOperation&, const base::Error&) { self->tellDelegate(std::nullopt, std::nullopt); });
    ZKPAttachmentsFetcher::sharedAttachableDataRequestOperationQueue()->addOperation(operation);
}

void ZKPCompanyLogoManager::tellDelegate(const std::optional<base::Data>& logo, const std::optional<base::Error>& error) {
    // A delegate that has since been destroyed is skipped without a message.
    if (auto delegate = delegate_.lock()) delegate->companyLogoFetched(logo, error);
}

// ---- Data-manager callbacks

void ZKPCompanyLogoManager::dataTransferComplete() {
    switch (crudOperation_) {
        case kOperationFetch:
            fetCompanyLogo();
            break;
        case kOperationUpload:
            // Both keys are worked out now, from the company information as it stands once the
            // upload has finished.
            if (auto cache = WQImageCache::sharedInstance())
                cache->recacheImageData(tempCacheKeyForCompanyLogo(), cacheKeyForCompanyLogo());
            break;
        default:
            break;
    }
}

void ZKPCompanyLogoManager::dataTransferFailed(const std::optional<base::Error>& error, bool) {
    // The error is rebuilt from its code alone; a failure without an error becomes code 0.
    tellDelegate(std::nullopt, base::Error(*ZKPError::errorWithCode(error ? error->code() : 0)));
}
