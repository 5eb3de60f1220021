#pragma once

#include <memory>

#include "net/CookieStorage.h"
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

private:
    LoadingContext(Parts parts, bool followsSharedCache);

    std::shared_ptr<CookieStorage> cookies_;
    std::shared_ptr<CredentialStorage> credentials_;
    std::shared_ptr<URLCache> cache_;
    std::shared_ptr<TrustSettings> trust_;
    Transport* transport_;
    bool followsSharedCache_;
};

}  // namespace net
