#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "security/KeychainStore.h"

namespace security {

class FileKeychainStore;

// The Secret Service schema of the keychain's items.
inline constexpr std::string_view kSecretServiceSchema = "com.zelkara.desktop.Keychain";

// The login keychain in the desktop's Secret Service (org.freedesktop.secrets on the session bus), in its
// default collection. Every item is one Secret Service item under the schema kSecretServiceSchema, whose
// attributes carry the item's class, attributes, dates and place in the list; the secret is the item's
// data. A locked collection is unlocked through the service's own prompt: a refused prompt answers
// kStatusUserCanceled, a prompt left unanswered past its time limit kStatusInteractionNotAllowed. A
// service or bus that is gone answers kStatusNotAvailable, and the next transaction connects anew.
//
// Given a file store, its items move here on the first transaction of the process: each is copied, the
// copy is read back and compared, and only then is it removed from the file, all under the file's lock, so
// that an interrupted move loses nothing and the next start resumes it. An item whose name the service
// already holds with other contents stays in the file.
//
// Calls run on the calling thread, one at a time.
class SecretServiceKeychainStore : public KeychainStore {
public:
    explicit SecretServiceKeychainStore(std::shared_ptr<FileKeychainStore> moveFrom = nullptr);
    ~SecretServiceKeychainStore() override;

    // Whether the session bus has a Secret Service, running or startable. Never starts a bus of its own.
    static bool sessionOffersService();

    [[nodiscard]] std::int32_t transact(const Body& body) override;

    // How long a call waits for an unlock prompt: on the main thread (default 30 s) and on any other
    // (default 300 s). The prompt is dismissed once its time is up.
    void setPromptTimeLimits(double mainThreadSeconds, double workerSeconds);

    // Test hooks: locks the collection; a function called during the move after the copies were checked
    // and before they are removed from the file.
    [[nodiscard]] std::int32_t lockForTesting();
    void setAfterMoveCopyForTesting(std::function<void()> hook);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace security
