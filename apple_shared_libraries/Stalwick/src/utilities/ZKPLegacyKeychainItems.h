#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"

// The legacy items kept through ZKPKeychainUtils under the service "KeyChain". The sign-in state's items
// are per service environment: their account is the configuration's server URL followed by the name.
inline constexpr std::string_view kLegacyKeychainService = "KeyChain";

inline constexpr std::string_view kLegacyKeychainToken = "token";
inline constexpr std::string_view kLegacyKeychainTokenSecret = "tokenSecret";
inline constexpr std::string_view kLegacyKeychainTokenAcquisitionTimestamp = "tokenAcquisitionTimestamp";
inline constexpr std::string_view kLegacyKeychainTokenExpiryTimestamp = "tokenExpiryTimestamp";
inline constexpr std::string_view kLegacyKeychainConsumerKey = "consumerKey";
inline constexpr std::string_view kLegacyKeychainConsumerSecret = "consumerSecret";
inline constexpr std::string_view kLegacyKeychainRealmId = "realmId";
// Accounts of their own (not per environment).
inline constexpr std::string_view kLegacyKeychainPinHash = "pinHash";
inline constexpr std::string_view kLegacyKeychainDeletedCaches = "DeletedCaches";

class ZKPLegacyKeychainItems {
public:
    // "%@%@" of the base URL and the name.
    static std::string accountForServer(std::string_view baseUrl, std::string_view name);
    // The account for the configuration's current server URL; none while no server URL is set.
    static std::optional<std::string> accountForCurrentServer(std::string_view name);

    // Seconds since 1970 as "%f"; the empty text for no date.
    static std::string timestampText(const std::optional<base::Date>& date);
    // The text's leading floating-point number as seconds since 1970; none for a missing or empty text or
    // one that does not start with a number.
    static std::optional<base::Date> dateFromTimestampText(const std::optional<std::string_view>& text);
};
