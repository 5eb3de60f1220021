/*
 * Gathers the stores that loads share and keeps a table of host address overrides that may change
 * while loads run. The constructor fills in each store left out, so the accessors that return
 * references have an object to point at. Overrides are copied on write: a writer builds a new list
 * under hostsMutex_ and swaps the pointer, so a list that hostAddressOverrides() handed out
 * earlier never changes under its reader.
 */
#include "net/LoadingContext.h"

#include <algorithm>

#include "base/Ascii.h"
#include "net/Transport.h"

namespace net {
namespace {

// The process-wide stores live for the whole process; the shared context only points at them.
template <class T>
std::shared_ptr<T> unowned(T& object) {
    // Aliasing an empty owner gives a pointer with no control block: copies count nothing and the
    // last one deletes nothing.
    return std::shared_ptr<T>(std::shared_ptr<void>(), &object);
}

}  // namespace

LoadingContext::LoadingContext(Parts parts, bool followsSharedCache)
    : cookies_(std::move(parts.cookies)), credentials_(std::move(parts.credentials)), cache_(std::move(parts.cache)),
      trust_(std::move(parts.trust)), transport_(&Transport::shared()), followsSharedCache_(followsSharedCache) {
    if (!cookies_) cookies_ = std::make_shared<CookieStorage>(std::nullopt);
    if (!credentials_) credentials_ = std::make_shared<CredentialStorage>();
    // The cache stays null only in a context that follows the shared one; urlCache() then asks
    // URLCache::shared() on each call, so a replaced cache is picked up.
    if (!cache_ && !followsSharedCache_)
        cache_ = std::make_shared<URLCache>(URLCache::kDefaultMemoryCapacity, URLCache::kDefaultDiskCapacity, std::nullopt);
    if (!trust_) trust_ = std::make_shared<TrustSettings>();
}

const std::shared_ptr<LoadingContext>& LoadingContext::shared() {
    // Never deleted, so no static destructor takes the context from a thread that still loads at
    // exit.
    static auto* context = new std::shared_ptr<LoadingContext>(new LoadingContext(
        Parts{unowned(CookieStorage::shared()), unowned(CredentialStorage::shared()), nullptr, unowned(TrustSettings::shared())},
        true));
    return *context;
}

std::shared_ptr<LoadingContext> LoadingContext::make(Parts parts) {
    return std::shared_ptr<LoadingContext>(new LoadingContext(std::move(parts), false));
}

namespace {
// The unsigned parameter matters: with a signed char, UTF-8 bytes from 0x80 up would be negative
// and count as space.
bool hasSpace(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}
}  // namespace

bool LoadingContext::setAddressForHost(std::string_view host, std::uint16_t port, std::string_view address,
                                       std::uint16_t addressPort) {
    if (host.empty() || address.empty() || host.find(':') != std::string_view::npos || hasSpace(host) ||
        hasSpace(address))
        return false;
    // With port 443 and addressPort 0, the entry connects to port 443 of the address.
    HostAddressOverride entry{base::asciiLowercased(host), port, std::string(address), addressPort ? addressPort : port};
    std::lock_guard lock(hostsMutex_);
    auto next = std::make_shared<HostAddressOverrides>();
    // Leaves out an older entry for the same host and port, so each pair is listed at most once.
    if (hosts_)
        std::copy_if(hosts_->begin(), hosts_->end(), std::back_inserter(*next),
                     [&](const HostAddressOverride& e) { return e.host != entry.host || e.port != port; });
    next->push_back(std::move(entry));
    hosts_ = std::move(next);
    return true;
}

void LoadingContext::removeAddressForHost(std::string_view host, std::uint16_t port) {
    const std::string name = base::asciiLowercased(host);
    std::lock_guard lock(hostsMutex_);
    if (!hosts_) return;
    auto next = std::make_shared<HostAddressOverrides>();
    std::copy_if(hosts_->begin(), hosts_->end(), std::back_inserter(*next),
                 [&](const HostAddressOverride& e) { return e.host != name || e.port != port; });
    // An emptied list becomes null again, the one form that means no overrides.
    hosts_ = next->empty() ? nullptr : std::shared_ptr<const HostAddressOverrides>(std::move(next));
}

void LoadingContext::removeAllHostAddresses() {
    std::lock_guard lock(hostsMutex_);
    hosts_.reset();
}

std::shared_ptr<const LoadingContext::HostAddressOverrides> LoadingContext::hostAddressOverrides() const {
    std::lock_guard lock(hostsMutex_);
    return hosts_;
}

std::shared_ptr<URLCache> LoadingContext::urlCache() const { return followsSharedCache_ ? URLCache::shared() : cache_; }

}  // namespace net
