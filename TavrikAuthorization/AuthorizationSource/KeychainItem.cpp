#include "KeychainItem.h"

#include "security/Keychain.h"

namespace {

constexpr std::string_view kFind = "Keychain::findData";
constexpr std::string_view kAdd = "Keychain::add";
constexpr std::string_view kUpdate = "Keychain::update";
constexpr std::string_view kDelete = "Keychain::deleteItems";

std::int32_t statusOf(const base::Error& error) { return static_cast<std::int32_t>(error.code()); }

}  // namespace

KeychainItem::KeychainItem(std::string serviceName, std::string accountName, base::Data data)
    : serviceName_(std::move(serviceName)), accountName_(std::move(accountName)), itemData_(std::move(data)) {}

std::expected<std::optional<KeychainItem>, TavrikAuthorizationError> KeychainItem::findByServiceName(
    const std::string& serviceName, const std::string& accountName) {
    auto data =
        security::Keychain::defaultKeychain().findData(security::KeychainQuery::genericPassword(serviceName, accountName));
    if (!data) {
        if (statusOf(data.error()) == security::kStatusItemNotFound) return std::optional<KeychainItem>();
        return std::unexpected(TavrikAuthorizationError::makeWithKeychainError(kFind, statusOf(data.error())));
    }
    return std::optional<KeychainItem>(KeychainItem(serviceName, accountName, std::move(*data)));
}

std::expected<KeychainItem, TavrikAuthorizationError> KeychainItem::addWithServiceName(
    const std::string& serviceName, const std::string& accountName, const base::Data& data,
    const std::optional<std::string>& accessLevel) {
    (void)accessLevel;  // not applied: the item takes the keychain's default access
    security::KeychainItem item;
    item.service = serviceName;
    item.account = accountName;
    item.data = data;
    auto added = security::Keychain::defaultKeychain().add(std::move(item));
    if (!added) return std::unexpected(TavrikAuthorizationError::makeWithKeychainError(kAdd, statusOf(added.error())));
    return KeychainItem(serviceName, accountName, data);
}

std::expected<void, TavrikAuthorizationError> KeychainItem::updateData(const base::Data& data,
                                                                      const std::optional<std::string>& accessLevel) {
    (void)accessLevel;  // not applied: the item keeps the keychain's default access
    auto& keychain = security::Keychain::defaultKeychain();
    const auto query = security::KeychainQuery::genericPassword(serviceName_, accountName_);
    auto found = keychain.findAttributes(query);
    if (!found) return std::unexpected(TavrikAuthorizationError::makeWithKeychainError(kFind, statusOf(found.error())));
    security::KeychainChanges changes;
    changes.data = data;
    auto updated = keychain.update(query, changes);
    if (!updated) {
        return std::unexpected(TavrikAuthorizationError::makeWithKeychainError(kUpdate, statusOf(updated.error())));
    }
    itemData_ = data;
    return {};
}

std::expected<void, TavrikAuthorizationError> KeychainItem::deleteItem() {
    auto& keychain = security::Keychain::defaultKeychain();
    const auto query = security::KeychainQuery::genericPassword(serviceName_, accountName_);
    auto found = keychain.findAttributes(query);
    if (!found) {
        if (statusOf(found.error()) == security::kStatusItemNotFound) return {};
        return std::unexpected(TavrikAuthorizationError::makeWithKeychainError(kFind, statusOf(found.error())));
    }
    auto deleted = keychain.deleteItems(query);
    if (!deleted && statusOf(deleted.error()) != security::kStatusItemNotFound) {
        return std::unexpected(TavrikAuthorizationError::makeWithKeychainError(kDelete, statusOf(deleted.error())));
    }
    return {};
}

std::expected<void, TavrikAuthorizationError> KeychainItem::deleteKeychainItemWithServiceName(
    const std::string& serviceName, const std::string& accountName) {
    // A failed lookup is reported, not taken for a missing item: the item may still be there.
    auto found = findByServiceName(serviceName, accountName);
    if (!found) return std::unexpected(found.error());
    if (!*found) return {};
    return (*found)->deleteItem();
}
