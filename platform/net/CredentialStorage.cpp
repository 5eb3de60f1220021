/*
 * Keeps credentials in memory, grouped by ProtectionSpace::key() and then by user name. Lookups
 * and changes run under one mutex, and lookups return copies, so callers hold no reference into
 * the maps. A space's default is stored as a user name that points into byUser, which is why
 * setting and removing must keep the two in step.
 */
#include "net/CredentialStorage.h"

namespace net {

CredentialStorage& CredentialStorage::shared() {
    // Allocated on first use and never deleted, so it stays usable while other static objects are
    // destroyed at exit.
    static CredentialStorage* storage = new CredentialStorage;
    return *storage;
}

std::map<std::string, URLCredential> CredentialStorage::credentialsForProtectionSpace(const ProtectionSpace& space) const {
    std::lock_guard lock(mutex_);
    auto it = spaces_.find(space.key());
    return it == spaces_.end() ? std::map<std::string, URLCredential>{} : it->second.byUser;
}

std::optional<URLCredential> CredentialStorage::credential(const std::string& user, const ProtectionSpace& space) const {
    std::lock_guard lock(mutex_);
    auto it = spaces_.find(space.key());
    if (it == spaces_.end()) return std::nullopt;
    auto c = it->second.byUser.find(user);
    if (c == it->second.byUser.end()) return std::nullopt;
    return c->second;
}

std::optional<URLCredential> CredentialStorage::defaultCredential(const ProtectionSpace& space) const {
    std::lock_guard lock(mutex_);
    auto it = spaces_.find(space.key());
    if (it == spaces_.end() || !it->second.defaultUser) return std::nullopt;
    auto c = it->second.byUser.find(*it->second.defaultUser);
    if (c == it->second.byUser.end()) return std::nullopt;
    return c->second;
}

void CredentialStorage::setCredential(const URLCredential& credential, const ProtectionSpace& space) {
    if (credential.persistence() == URLCredential::Persistence::None) return;
    std::lock_guard lock(mutex_);
    // Replaces an entry of the same user and leaves the space's default as it was.
    spaces_[space.key()].byUser.insert_or_assign(credential.user(), credential);
}

void CredentialStorage::setDefaultCredential(const URLCredential& credential, const ProtectionSpace& space) {
    if (credential.persistence() == URLCredential::Persistence::None) return;
    std::lock_guard lock(mutex_);
    auto& s = spaces_[space.key()];
    s.byUser.insert_or_assign(credential.user(), credential);
    s.defaultUser = credential.user();
}

void CredentialStorage::removeCredential(const URLCredential& credential, const ProtectionSpace& space) {
    std::lock_guard lock(mutex_);
    auto it = spaces_.find(space.key());
    if (it == spaces_.end()) return;
    it->second.byUser.erase(credential.user());
    // Removal goes by user name, not password. Clearing the default here keeps it from naming a
    // user that byUser no longer holds.
    if (it->second.defaultUser == credential.user()) it->second.defaultUser.reset();
}

void CredentialStorage::removeAll() {
    std::lock_guard lock(mutex_);
    spaces_.clear();
}

}  // namespace net
