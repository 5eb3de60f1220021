#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Data.h"
#include "base/Value.h"
#include "net/KVURLCache.h"
#include "net/URLRequest.h"

// The shared disk cache of downloaded images and files of the current user and company, under
// "<user and company folder>/ZKCache", used through identifier keys only. In demo mode it also answers
// from the demo data shipped in the bundle's resources ("<demo folder>ZKCache/<entry key>" and its index).
class WQImageCache : public KVURLCache {
public:
    static constexpr std::uint64_t kMemoryCapacity = 1048576;
    static constexpr std::uint64_t kDiskCapacity = 104857600;
    // The size of cached thumbnails, in points.
    static constexpr double kThumbnailWidth = 168;
    static constexpr double kThumbnailHeight = 126;
    static constexpr std::string_view kThumbnailKeyPrefix = "thumbnail_";

    using KVURLCache::KVURLCache;

    // Made at first use for the user and company current then; none while no user or company is current
    // (a later call tries again).
    static std::shared_ptr<WQImageCache> sharedInstance();
    // Drops the shared cache; the next sharedInstance() serves the user and company current then.
    static void cleanup();

    // The cached bytes; none for a request whose cache policy reloads ignoring local data (1 or 4).
    std::optional<base::Data> cachedImageDataForRequest(const net::URLRequest& request, const std::string& cacheKey);
    // Stored asynchronously with the request's cache policy.
    void cacheImageData(const base::Data& data, const net::URLRequest& request, const std::string& cacheKey);
    // Moves an entry to a new key; nothing when the old key has no data.
    void recacheImageData(const std::string& oldKey, const std::string& newKey);

    // Demo data included in demo mode.
    bool isCachedForIdentifier(const std::string& identifier) override;
    std::optional<base::Data> cachedResponseForIdentifier(const std::string& identifier) override;
    // The demo index in demo mode: read once per process from the demo resources, else a copy of the base
    // index at its first use.
    base::Dictionary& diskCacheInfo() override;

    // "<demo folder>ZKCache/%@" (the argument: an entry key) and "<demo folder>ZKCache/cacheInfo.plist".
    static std::string getDemoCachePath();
    static std::string getDemoCacheDiskCache();
};
