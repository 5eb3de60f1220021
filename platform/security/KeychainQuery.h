#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "security/KeychainItem.h"

namespace security {

enum class MatchLimit { One, All };

// Which items an operation applies to: the class and every attribute given (compared exactly).
// Finds and deletes take the first match (insertion order) unless the limit is All; updates change every
// match.
struct KeychainQuery {
    ItemClass itemClass = ItemClass::GenericPassword;
    std::optional<std::string> service;
    std::optional<std::string> account;
    std::optional<std::string> label;
    std::optional<std::string> accessGroup;
    std::optional<std::string> server;
    std::optional<std::string> protocol;
    std::optional<std::string> applicationTag;
    std::optional<std::uint32_t> keySizeInBits;
    MatchLimit matchLimit = MatchLimit::One;

    static KeychainQuery genericPassword(std::string service, std::string account) {
        KeychainQuery q;
        q.service = std::move(service);
        q.account = std::move(account);
        return q;
    }
    static KeychainQuery internetPassword(std::string server, std::string account) {
        KeychainQuery q;
        q.itemClass = ItemClass::InternetPassword;
        q.server = std::move(server);
        q.account = std::move(account);
        return q;
    }
};

}  // namespace security
