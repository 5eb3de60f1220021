#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/Data.h"
#include "base/Error.h"
#include "base/SequenceChecker.h"
#include "security/KeychainChanges.h"
#include "security/KeychainItem.h"
#include "security/KeychainQuery.h"
#include "security/KeychainStore.h"

namespace security {

// Keychain statuses, the numbers callers compare with and store.
inline constexpr std::int32_t kStatusSuccess = 0;
inline constexpr std::int32_t kStatusItemNotFound = -25300;
inline constexpr std::int32_t kStatusDuplicateItem = -25299;
inline constexpr std::int32_t kStatusNotAvailable = -25291;  // the store cannot be read or written
inline constexpr std::int32_t kStatusAuthFailed = -25293;    // the store failed its authentication check
inline constexpr std::int32_t kStatusParam = -50;
inline constexpr std::int32_t kStatusUserCanceled = -128;            // the unlock prompt was refused
inline constexpr std::int32_t kStatusInteractionNotAllowed = -25308;  // the unlock prompt was not answered in time

// Domain of the keychain's errors; the code is the status.
inline constexpr std::string_view kKeychainErrorDomain = "KeychainErrorDomain";

// Generic-password, internet-password and symmetric-key items over a store (the desktop's Secret Service, the
// login keychain's file, or memory in tests). Every operation is one transaction of the store; any thread.
class Keychain {
public:
    explicit Keychain(std::shared_ptr<KeychainStore> store);

    // The user's login keychain, its store chosen at the first call: the Secret Service when the session bus
    // offers one (the file store's items move there), else the file store below Application Support; or the
    // store a test installed.
    static Keychain& defaultKeychain();
    // Installs the store of the default keychain; nullptr chooses the login store anew.
    static void setDefaultStore(std::shared_ptr<KeychainStore> store);

    // Adds the item; the creation and modification dates are set now. Duplicate: same class and same
    // service/account (generic), server/protocol/account (internet) or tag/size (key), in the same group.
    [[nodiscard]] std::expected<void, base::Error> add(KeychainItem item);
    // The first match's attributes (its data left empty).
    [[nodiscard]] std::expected<KeychainItem, base::Error> findAttributes(const KeychainQuery& query);
    // The first match's data.
    [[nodiscard]] std::expected<base::Data, base::Error> findData(const KeychainQuery& query);
    // The matches (one or all, by the query's limit), with or without their data.
    [[nodiscard]] std::expected<std::vector<KeychainItem>, base::Error> findItems(const KeychainQuery& query, bool withData);
    // Changes every match; nothing changes when a change would make two items collide.
    [[nodiscard]] std::expected<void, base::Error> update(const KeychainQuery& query, const KeychainChanges& changes);
    // Deletes the first match, or every match when the query's limit is All.
    [[nodiscard]] std::expected<void, base::Error> deleteItems(const KeychainQuery& query);

    // The AES-256 key kept under this tag and label (an empty one matches any); made from the random
    // generator and stored when absent. Both empty: kStatusParam.
    [[nodiscard]] std::expected<base::Data, base::Error> symmetricKey(std::string_view applicationTag, std::string_view label);

    // The text of a status, as "Keychain error: %ld, '%@' in %@" quotes it.
    static std::string messageForStatus(std::int32_t status);
    [[nodiscard]] static base::Error errorForStatus(std::int32_t status);
    // The status of an operation's answer: 0 on success, else the error's code.
    template <class T>
    [[nodiscard]] static std::int32_t statusOf(const std::expected<T, base::Error>& result) {
        return result ? kStatusSuccess : static_cast<std::int32_t>(result.error().code());
    }

    std::shared_ptr<KeychainStore> store() const;

private:
    [[nodiscard]] std::int32_t run(const KeychainStore::Body& body, std::int32_t& bodyStatus);

    mutable base::Mutex mutex_;
    std::shared_ptr<KeychainStore> store_;
};

}  // namespace security
