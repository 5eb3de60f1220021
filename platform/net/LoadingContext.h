#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/SequenceChecker.h"
#include "net/CookieStorage.h"
#include "net/HostAddressOverride.h"
#include "net/CredentialStorage.h"
#include "net/TrustSettings.h"
#include "net/URLCache.h"

namespace net {

class Transport;

// What loads share: the cookie store, the credential store, the URL cache, the TLS trust and the wire.
// Loads attach and store cookies, answer challenges and use the cache from their context only. The
// shared context is the process's (the web view loads through it too); tests and callers that want
// stores of their own make one.
class LoadingContext {
public:
    struct Parts {
        std::shared_ptr<CookieStorage> cookies;          // none: a memory-only store
        std::shared_ptr<CredentialStorage> credentials;  // none: an empty store
        std::shared_ptr<URLCache> cache;                 // none: a memory cache of the default capacity
        std::shared_ptr<TrustSettings> trust;            // none: settings read from the environment
    };

    // CookieStorage::shared(), CredentialStorage::shared(), URLCache::shared() (as replaced),
    // TrustSettings::shared() and the process's transport.
    static const std::shared_ptr<LoadingContext>& shared();
    // A context of its own over the process's transport.
    static std::shared_ptr<LoadingContext> make(Parts parts = {});

    CookieStorage& cookieStorage() const { return *cookies_; }
    CredentialStorage& credentialStorage() const { return *credentials_; }
    std::shared_ptr<URLCache> urlCache() const;
    TrustSettings& trustSettings() const { return *trust_; }
    Transport& transport() const { return *transport_; }

    // Host-to-address overrides of this context's loads (see HostAddressOverride); an address port of 0
    // keeps the port. False, and nothing changes, for an empty host or address or one that holds a
    // colon (host) or white space. Thread-safe; loads started afterwards follow the change.
    using HostAddressOverrides = std::vector<HostAddressOverride>;
    [[nodiscard]] bool setAddressForHost(std::string_view host, std::uint16_t port, std::string_view address,
                                         std::uint16_t addressPort = 0);
    void removeAddressForHost(std::string_view host, std::uint16_t port);
    void removeAllHostAddresses();
    // Null when there are none.
    std::shared_ptr<const HostAddressOverrides> hostAddressOverrides() const;

private:
    LoadingContext(Parts parts, bool followsSharedCache);

    std::shared_ptr<CookieStorage> cookies_;
    std::shared_ptr<CredentialStorage> credentials_;
    std::shared_ptr<URLCache> cache_;
    std::shared_ptr<TrustSettings> trust_;
    Transport* transport_;
    bool followsSharedCache_;
    mutable base::Mutex hostsMutex_;
    std::shared_ptr<const HostAddressOverrides> hosts_;  // replaced whole on change
};

}  // namespace net
