#include "utilities/KeychainTextStore.h"

#include "base/Strings.h"
#include "security/Keychain.h"

namespace {

base::Error storeError(std::int64_t code) {
    return base::Error(std::string(kKeychainUtilsErrorDomain), code);
}

// The keychain's status, unchanged, in the store's domain.
base::Error statusError(const base::Error& keychainError) { return storeError(keychainError.code()); }

security::KeychainQuery itemQuery(const std::string& service, std::string_view key) {
    return security::KeychainQuery::genericPassword(service, std::string(key));
}

}  // namespace

void KeychainTextStore::setServiceName(std::optional<std::string> serviceName) {
    std::lock_guard lock(mutex_);
    serviceName_ = std::move(serviceName);
}

std::optional<std::string> KeychainTextStore::serviceName() const {
    std::lock_guard lock(mutex_);
    if (serviceName_ && serviceName_->empty()) return std::nullopt;
    return serviceName_;
}

std::expected<std::optional<std::string>, base::Error> KeychainTextStore::getPasswordForKey(
    std::string_view key) const {
    const auto service = serviceName();
    if (key.empty() || !service) return std::unexpected(storeError(kKeychainUtilsMissingArgument));

    security::Keychain& keychain = security::Keychain::defaultKeychain();
    const security::KeychainQuery query = itemQuery(*service, key);
    if (auto found = keychain.findAttributes(query); !found) {
        if (found.error().code() == security::kStatusItemNotFound) return std::optional<std::string>();
        return std::unexpected(statusError(found.error()));
    }
    auto data = keychain.findData(query);
    if (!data) {
        if (data.error().code() == security::kStatusItemNotFound)
            return std::unexpected(storeError(kKeychainUtilsUnreadableItem));
        return std::unexpected(statusError(data.error()));
    }
    std::string text = data->toString();
    if (!base::isValidUtf8(text)) return std::unexpected(storeError(kKeychainUtilsUnreadableItem));
    return std::optional<std::string>(std::move(text));
}

std::expected<void, base::Error> KeychainTextStore::storeKey(std::string_view key,
                                                             std::optional<std::string_view> password,
                                                             bool updateExisting) const {
    const auto service = serviceName();
    if (key.empty() || !password || !service)
        return std::unexpected(storeError(kKeychainUtilsMissingArgument));

    auto current = getPasswordForKey(key);
    if (!current) {
        if (current.error().code() != kKeychainUtilsUnreadableItem) return std::unexpected(current.error());
        if (auto deleted = deleteItemForKey(key); !deleted) return deleted;
        current = std::optional<std::string>();
    }

    security::Keychain& keychain = security::Keychain::defaultKeychain();
    const base::Data data = base::Data::fromString(*password);
    if (current->has_value()) {
        if (!updateExisting) return {};
        security::KeychainQuery query = itemQuery(*service, key);
        query.label = *service;
        security::KeychainChanges changes;
        changes.data = data;
        if (auto updated = keychain.update(query, changes); !updated)
            return std::unexpected(statusError(updated.error()));
        return {};
    }

    security::KeychainItem item;
    item.itemClass = security::ItemClass::GenericPassword;
    item.service = *service;
    item.label = *service;
    item.account = std::string(key);
    item.data = data;
    if (auto added = keychain.add(std::move(item)); !added)
        return std::unexpected(statusError(added.error()));
    return {};
}

std::expected<void, base::Error> KeychainTextStore::deleteItemForKey(std::string_view key) const {
    const auto service = serviceName();
    if (key.empty() || !service) return std::unexpected(storeError(kKeychainUtilsMissingArgument));
    security::KeychainQuery query = itemQuery(*service, key);
    query.matchLimit = security::MatchLimit::All;
    if (auto deleted = security::Keychain::defaultKeychain().deleteItems(query); !deleted)
        return std::unexpected(statusError(deleted.error()));
    return {};
}
