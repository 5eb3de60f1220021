#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/Error.h"
#include "base/Object.h"
#include "utilities/KeychainTextStore.h"

// A second store with the same operations as ZKPKeychainUtils and a service name of its own.
class KeychainUtils : public base::Object {
public:
    std::string className() const override { return "KeychainUtils"; }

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
