#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "base/Data.h"
#include "base/Object.h"
#include "TavrikAuthorizationError.h"

// One generic-password item of the default keychain, as last read or written. Every failure is a
// client-domain TavrikAuthorizationError naming the keychain operation that failed.
class KeychainItem : public base::Object {
public:
    KeychainItem(std::string serviceName, std::string accountName, base::Data data);

    std::string className() const override { return "KeychainItem"; }

    // A missing item answers nullopt and no error.
    [[nodiscard]] static std::expected<std::optional<KeychainItem>, TavrikAuthorizationError> findByServiceName(
        const std::string& serviceName, const std::string& accountName);
    // The access level is accepted and not applied: items take the keychain's default access.
    [[nodiscard]] static std::expected<KeychainItem, TavrikAuthorizationError> addWithServiceName(
        const std::string& serviceName, const std::string& accountName, const base::Data& data,
        const std::optional<std::string>& accessLevel = std::nullopt);
    // Looks the item up again (a missing item is an error) and replaces its data.
    [[nodiscard]] std::expected<void, TavrikAuthorizationError> updateData(
        const base::Data& data, const std::optional<std::string>& accessLevel = std::nullopt);
    // A missing item counts as deleted.
    [[nodiscard]] std::expected<void, TavrikAuthorizationError> deleteItem();
    // Deletes the item when there is one; no item is success, a failed lookup an error.
    [[nodiscard]] static std::expected<void, TavrikAuthorizationError> deleteKeychainItemWithServiceName(
        const std::string& serviceName, const std::string& accountName);

    const std::string& serviceName() const { return serviceName_; }
    const std::string& accountName() const { return accountName_; }
    const base::Data& data() const { return itemData_; }

private:
    std::string serviceName_;
    std::string accountName_;
    base::Data itemData_;
};
