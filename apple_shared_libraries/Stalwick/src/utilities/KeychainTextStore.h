#pragma once

#include <cstdint>
#include <expected>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/Error.h"
#include "base/SequenceChecker.h"

// Domain of the keychain stores' errors. Codes: kKeychainUtilsMissingArgument, kKeychainUtilsUnreadableItem,
// or the keychain status of the failed call.
inline constexpr std::string_view kKeychainUtilsErrorDomain = "KeychainUtilsErrorDomain";
// Key, value (for a store) or service name missing.
inline constexpr std::int64_t kKeychainUtilsMissingArgument = -2000;
// An item exists but its data is missing or unreadable.
inline constexpr std::int64_t kKeychainUtilsUnreadableItem = -1999;

// Text values in the default keychain, one generic-password item per key under one service name: the item's
// service and label carry the service name, its account is the key, its data the value's UTF-8 bytes.
// An empty key or service name counts as missing. Thread-safe; the service name in force is read at the
// start of each call.
class KeychainTextStore {
public:
    void setServiceName(std::optional<std::string> serviceName);
    std::optional<std::string> serviceName() const;

    // The value; none, without an error, when there is no item for the key.
    [[nodiscard]] std::expected<std::optional<std::string>, base::Error> getPasswordForKey(
        std::string_view key) const;
    // Adds the item, or with updateExisting replaces the data of the existing one; without it an existing
    // value stays and the call succeeds. An unreadable item is deleted and written anew.
    [[nodiscard]] std::expected<void, base::Error> storeKey(std::string_view key,
                                                            std::optional<std::string_view> password,
                                                            bool updateExisting) const;
    // Deletes the key's items; no item for the key is a failure with the keychain's not-found status.
    [[nodiscard]] std::expected<void, base::Error> deleteItemForKey(std::string_view key) const;

private:
    mutable base::Mutex mutex_;
    std::optional<std::string> serviceName_;
};
