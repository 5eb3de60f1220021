#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Data.h"

class ZKPAttachableInterface;

// Told how a fetch of an attachable's temporary download URI ended.
class ZKPAttachableTemporaryDownloadUriFetcherDelegate {
public:
    virtual ~ZKPAttachableTemporaryDownloadUriFetcherDelegate() = default;
    virtual void validTemporaryDownloadUriAvailableForAttachable(const std::shared_ptr<ZKPAttachableInterface>& attachable,
                                                                 bool isNewValue) = 0;
    virtual void noValidTemporaryDownloadUriAvailableForAttachable(const std::shared_ptr<ZKPAttachableInterface>& attachable) = 0;
};

// Handed an attachable's downloaded data (none when no download URI could be had).
class ZKPAttachableDataFetcherDelegate {
public:
    virtual ~ZKPAttachableDataFetcherDelegate() = default;
    virtual void attachableDataDownloaded(const std::shared_ptr<ZKPAttachableInterface>& attachable,
                                          const std::optional<base::Data>& attachableData) = 0;
    // Optional: after the data, whether any was found.
    virtual void attachableDataDownloadedSuccessful(const std::shared_ptr<ZKPAttachableInterface>& attachable,
                                                    bool successful) {
        (void)attachable;
        (void)successful;
    }
};

// A file or photo attached to an entity, as the interface kit uses it; the business model's attachable
// derives from it. Its callbacks come on the main thread.
class ZKPAttachableInterface {
public:
    static constexpr std::string_view kImageTypeThumbnail = "thumbnail";
    static constexpr std::string_view kImageTypeLarge = "large";
    static constexpr std::string_view kCategoryImage = "Image";

    // (bytes read, total bytes read, total bytes expected)
    using DownloadProgressBlock = std::function<void(std::int64_t, std::int64_t, std::int64_t)>;

    virtual ~ZKPAttachableInterface() = default;

    // The file's bytes when held in this process, the thumbnail's bytes, the file name and the service id.
    virtual std::optional<base::Data> fileData() const = 0;
    virtual std::optional<base::Data> thumbnailData() const = 0;
    virtual std::optional<std::string> fileName() const = 0;
    virtual std::optional<std::string> internalId() const = 0;
    // It has a file name.
    virtual bool hasAttachment() const = 0;

    // The image cache's key of the image of that type.
    virtual std::string cacheKeyForType(const std::optional<std::string>& type) const = 0;
    // The stored URI of the thumbnail for "thumbnail", of the full file for any other type.
    virtual std::optional<std::string> getTempDownloadURIFromCacheForImageType(const std::string& type) const = 0;
    // Whether a temporary URI is no longer usable: none or empty, or past its "Expires" time less a margin
    // (a class operation of the attachable's class, answered through any attachable).
    virtual bool temporaryDownloadUriHasExpired(const std::optional<std::string>& uri) const = 0;

    virtual void setUriFetcherDelegate(std::weak_ptr<ZKPAttachableTemporaryDownloadUriFetcherDelegate> delegate) = 0;
    // Answers the delegate at once when a stored URI is still valid, else after asking the service.
    virtual void fetchTemporaryDownloadUriWithDelegate(std::weak_ptr<ZKPAttachableTemporaryDownloadUriFetcherDelegate> delegate,
                                                       const std::string& imageType) = 0;
    // Downloads the data of the type (or answers from the image cache) and hands it to the delegate.
    virtual void attachableData(std::weak_ptr<ZKPAttachableDataFetcherDelegate> delegate, const std::string& type,
                                DownloadProgressBlock progress) = 0;
};
