#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/Error.h"
#include "base/Object.h"
#include "utilities/KeychainTextStore.h"

// The framework's store of text values in the login keychain (see KeychainTextStore), with its own
// process-wide service name, set by each caller just before its calls.
class ZKPKeychainUtils : public base::Object {
public:
    std::string className() const override { return "ZKPKeychainUtils"; }

    static void setServiceName(std::optional<std::string> serviceName);
    [[nodiscard]] static std::expected<std::optional<std::string>, base::Error> getPasswordForKey(
        std::string_view key);
    [[nodiscard]] static std::expected<void, base::Error> storeKey(std::string_view key,
                                                                   std::optional<std::string_view> password,
                                                                   bool updateExisting);
    [[nodiscard]] static std::expected<void, base::Error> deleteItemForKey(std::string_view key);

private:
    static KeychainTextStore& store();
};
