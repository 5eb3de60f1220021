#include "net/LoadingContext.h"

#include "net/Transport.h"

namespace net {
namespace {

// The process-wide stores live for the whole process; the shared context only points at them.
template <class T>
std::shared_ptr<T> unowned(T& object) {
    return std::shared_ptr<T>(std::shared_ptr<void>(), &object);
}

}  // namespace

LoadingContext::LoadingContext(Parts parts, bool followsSharedCache)
    : cookies_(std::move(parts.cookies)), credentials_(std::move(parts.credentials)), cache_(std::move(parts.cache)),
      trust_(std::move(parts.trust)), transport_(&Transport::shared()), followsSharedCache_(followsSharedCache) {
    if (!cookies_) cookies_ = std::make_shared<CookieStorage>(std::nullopt);
    if (!credentials_) credentials_ = std::make_shared<CredentialStorage>();
    if (!cache_ && !followsSharedCache_)
        cache_ = std::make_shared<URLCache>(URLCache::kDefaultMemoryCapacity, URLCache::kDefaultDiskCapacity, std::nullopt);
    if (!trust_) trust_ = std::make_shared<TrustSettings>();
}

const std::shared_ptr<LoadingContext>& LoadingContext::shared() {
    static auto* context = new std::shared_ptr<LoadingContext>(new LoadingContext(
        Parts{unowned(CookieStorage::shared()), unowned(CredentialStorage::shared()), nullptr, unowned(TrustSettings::shared())},
        true));
    return *context;
}

std::shared_ptr<LoadingContext> LoadingContext::make(Parts parts) {
    return std::shared_ptr<LoadingContext>(new LoadingContext(std::move(parts), false));
}

std::shared_ptr<URLCache> LoadingContext::urlCache() const { return followsSharedCache_ ? URLCache::shared() : cache_; }

}  // namespace net
