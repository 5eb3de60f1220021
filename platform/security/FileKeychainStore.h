#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "base/SequenceChecker.h"
#include "security/KeychainStore.h"

namespace security {

// A store file found damaged or failing its authentication, and where it was kept aside.
struct KeychainStoreDamage {
    std::string storePath;
    std::string keptAsidePath;  // the store file under its new name
    std::string reason;
};

// The login keychain on disk: "login.keychain" in a 0700 folder "Keychain" of the application's folder
// under Application Support, mode 0600, sealed with AES-256-GCM under the key in "login.key" (0600, made
// from the random generator on first write). Every write goes to a new file that replaces the old one by
// rename. A store that fails to open is moved aside under a "damaged" name, reported, and answered with
// kStatusAuthFailed; it is never silently replaced. Other processes are kept out by a lock file.
class FileKeychainStore : public KeychainStore {
public:
    // The default folder, resolved anew for every transaction: "Keychains" below the user's Application
    // Support folder, outside every program's own folder, so that a program's reset leaves it alone.
    FileKeychainStore();
    explicit FileKeychainStore(std::string folder);

    static std::string defaultFolder();
    std::string folder() const;
    std::string storePath() const;
    std::string keyPath() const;

    [[nodiscard]] std::int32_t transact(const Body& body) override;

    // Called for every damaged store found (after it was moved aside). The default writes one line to
    // standard error.
    void setDamageHandler(std::function<void(const KeychainStoreDamage&)> handler);
    std::optional<KeychainStoreDamage> lastDamage() const;

    // Test hook: with it set, a save stops after the new file is written and flushed, before the rename,
    // as a crash there would, and answers kStatusNotAvailable.
    void setStopBeforeRenameForTesting(bool stop);

private:
    // mutex_ held.
    [[nodiscard]] std::int32_t transactLocked(const Body& body, std::optional<KeychainStoreDamage>& damage);

    std::optional<std::string> folder_;
    mutable base::Mutex mutex_;
    std::function<void(const KeychainStoreDamage&)> damageHandler_;
    std::optional<KeychainStoreDamage> lastDamage_;
    bool stopBeforeRename_ = false;
};

}  // namespace security
