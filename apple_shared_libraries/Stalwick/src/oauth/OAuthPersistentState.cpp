#include "oauth/OAuthPersistentState.h"

#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "utilities/ZKPKeychainUtils.h"
#include "utilities/ZKPLegacyKeychainItems.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

constexpr std::string_view kUsernameKey = "currentUserName";

// The keychain class's service name is shared with other users: set before every access.
void useLegacyService() { ZKPKeychainUtils::setServiceName(std::string(kLegacyKeychainService)); }

OAuthPersistentState::Text readItem(std::string_view name) {
    auto value = ZKPKeychainUtils::getPasswordForKey(OAuthPersistentState::hostSpecificKey(name));
    return value ? *value : std::nullopt;
}

void storeItem(std::string_view name, std::string_view value) {
    if (auto stored = ZKPKeychainUtils::storeKey(OAuthPersistentState::hostSpecificKey(name), value, true); !stored)
        ZKP_LOG_ERROR(base::format("The sign-in value %@ could not be stored: %@", std::string(name),
                                   stored.error().description()));
}

void deleteItem(std::string_view name) {
    // A missing item is the wanted end state.
    (void)ZKPKeychainUtils::deleteItemForKey(OAuthPersistentState::hostSpecificKey(name));
}

}  // namespace

OAuthPersistentState::OAuthPersistentState() { (void)read(); }

std::string OAuthPersistentState::hostSpecificKey(std::string_view name) {
    const auto& server = ZKPAppConfig::sharedInstance()->getServerUrl();
    return ZKPLegacyKeychainItems::accountForServer(server ? *server : std::string(), name);
}

std::optional<base::Date> OAuthPersistentState::timestampForKey(std::string_view name) {
    useLegacyService();
    const Text text = readItem(name);
    return ZKPLegacyKeychainItems::dateFromTimestampText(text ? std::optional<std::string_view>(*text) : std::nullopt);
}

std::string OAuthPersistentState::stringFromTimestamp(const std::optional<base::Date>& time) {
    return ZKPLegacyKeychainItems::timestampText(time);
}

bool OAuthPersistentState::read() {
    useLegacyService();
    Text token = readItem(kLegacyKeychainToken);
    Text tokenSecret = readItem(kLegacyKeychainTokenSecret);
    auto acquired = timestampForKey(kLegacyKeychainTokenAcquisitionTimestamp);
    auto expiry = timestampForKey(kLegacyKeychainTokenExpiryTimestamp);
    useLegacyService();
    Text consumerKey = readItem(kLegacyKeychainConsumerKey);
    Text consumerSecret = readItem(kLegacyKeychainConsumerSecret);
    Text realmId = readItem(kLegacyKeychainRealmId);
    Text username = ZKPUtilities::getPersistentStringWithKey(hostSpecificKey(kUsernameKey));
    std::lock_guard lock(mutex_);
    token_ = std::move(token);
    tokenSecret_ = std::move(tokenSecret);
    tokenAcquisitionTimestamp_ = acquired;
    tokenExpiryTimestamp_ = expiry;
    consumerKey_ = std::move(consumerKey);
    consumerSecret_ = std::move(consumerSecret);
    realmId_ = std::move(realmId);
    username_ = std::move(username);
    return true;
}

bool OAuthPersistentState::save() {
    useLegacyService();
    const Text currentToken = token();
    const Text currentSecret = tokenSecret();
    if (currentToken && currentSecret) {
        storeItem(kLegacyKeychainToken, *currentToken);
        storeItem(kLegacyKeychainTokenSecret, *currentSecret);
        storeItem(kLegacyKeychainTokenAcquisitionTimestamp, stringFromTimestamp(tokenAcquisitionTimestamp()));
        storeItem(kLegacyKeychainTokenExpiryTimestamp, stringFromTimestamp(tokenExpiryTimestamp()));
    } else {
        clearAccessToken();
    }
    const Text key = consumerKey();
    const Text secret = consumerSecret();
    if (key && secret) {
        useLegacyService();
        storeItem(kLegacyKeychainConsumerKey, *key);
        storeItem(kLegacyKeychainConsumerSecret, *secret);
    } else {
        clearConsumerKey();
    }
    const Text name = username();
    ZKPUtilities::addPersistentDataWithKey(hostSpecificKey(kUsernameKey), name ? base::Value(*name) : base::Value());
    // A missing realm id leaves the stored one as it is.
    if (const Text realm = realmId()) {
        useLegacyService();
        storeItem(kLegacyKeychainRealmId, *realm);
    }
    return true;
}

void OAuthPersistentState::clearAccessToken() {
    {
        std::lock_guard lock(mutex_);
        token_.reset();
        tokenSecret_.reset();
        tokenAcquisitionTimestamp_.reset();
        tokenExpiryTimestamp_.reset();
    }
    useLegacyService();
    deleteItem(kLegacyKeychainToken);
    deleteItem(kLegacyKeychainTokenSecret);
    deleteItem(kLegacyKeychainTokenAcquisitionTimestamp);
    deleteItem(kLegacyKeychainTokenExpiryTimestamp);
}

void OAuthPersistentState::clearConsumerKey() {
    {
        std::lock_guard lock(mutex_);
        consumerKey_.reset();
        consumerSecret_.reset();
    }
    useLegacyService();
    deleteItem(kLegacyKeychainConsumerKey);
    deleteItem(kLegacyKeychainConsumerSecret);
}
