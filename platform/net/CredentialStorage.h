#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "base/SequenceChecker.h"
#include "net/ProtectionSpace.h"
#include "net/URLCredential.h"

namespace net {

// Credentials per protection space and user, with a default per space. Kept for the process only:
// credentials are never written in clear. Thread-safe.
class CredentialStorage {
public:
    static CredentialStorage& shared();

    // user name to credential
    std::map<std::string, URLCredential> credentialsForProtectionSpace(const ProtectionSpace& space) const;
    std::optional<URLCredential> credential(const std::string& user, const ProtectionSpace& space) const;
    std::optional<URLCredential> defaultCredential(const ProtectionSpace& space) const;
    // A credential with persistence None is not stored.
    void setCredential(const URLCredential& credential, const ProtectionSpace& space);
    void setDefaultCredential(const URLCredential& credential, const ProtectionSpace& space);
    void removeCredential(const URLCredential& credential, const ProtectionSpace& space);
    void removeAll();

private:
    struct Space {
        std::map<std::string, URLCredential> byUser;
        std::optional<std::string> defaultUser;
    };
    mutable base::Mutex mutex_;
    std::map<std::string, Space> spaces_;
};

}  // namespace net
