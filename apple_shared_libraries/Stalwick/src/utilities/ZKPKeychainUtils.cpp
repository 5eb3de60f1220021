/*
 * Forwards each call to a single process-wide text store, made on first use. The service name is
 * state shared by all callers, so it has to be set before the calls that depend on it.
 */
#include "utilities/ZKPKeychainUtils.h"

KeychainTextStore& ZKPKeychainUtils::store() {
    static KeychainTextStore instance;
    return instance;
}

void ZKPKeychainUtils::setServiceName(std::optional<std::string> serviceName) {
    store().setServiceName(std::move(serviceName));
}

std::expected<std::optional<std::string>, base::Error> ZKPKeychainUtils::getPasswordForKey(
    std::string_view key) {
    // Looks under the service name set last, whichever caller set it.
    return store().getPasswordForKey(key);
}

std::expected<void, base::Error> ZKPKeychainUtils::storeKey(std::string_view key,
                                                            std::optional<std::string_view> password,
                                                            bool updateExisting) {
    return store().storeKey(key, password, updateExisting);
}

std::expected<void, base::Error> ZKPKeychainUtils::deleteItemForKey(std::string_view key) {
    return store().deleteItemForKey(key);
}
