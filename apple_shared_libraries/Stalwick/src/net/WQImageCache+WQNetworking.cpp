/*
 * Turns bytes from the shared image cache into images, with the same empty result for no cache, no
 * entry and undecodable data.
 */
#include "net/WQImageCache+WQNetworking.h"

#include "net/WQImageCache.h"

namespace {

std::optional<ui::Image> decoded(const std::optional<base::Data>& data) {
    if (!data) return std::nullopt;
    auto image = ui::Image::fromData(*data);
    if (!image) return std::nullopt;
    return std::move(*image);
}

}  // namespace

std::optional<ui::Image> cachedImageForRequest(const net::URLRequest& request, const std::string& cacheKey) {
    auto cache = WQImageCache::sharedInstance();
    // The shared cache is null while no user or company is current, so that must be checked before
    // the lookup.
    return cache ? decoded(cache->cachedImageDataForRequest(request, cacheKey)) : std::nullopt;
}

std::optional<ui::Image> cachedImageWithCacheKey(const std::string& cacheKey) {
    auto cache = WQImageCache::sharedInstance();
    return cache ? decoded(cache->cachedResponseForIdentifier(cacheKey)) : std::nullopt;
}
