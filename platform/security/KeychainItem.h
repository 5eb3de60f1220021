#pragma once

#include <cstdint>
#include <string>

#include "base/Data.h"
#include "base/Date.h"

namespace security {

enum class ItemClass { GenericPassword, InternetPassword, SymmetricKey };

// One keychain item: its class, its attributes and its secret data. An empty text is an unset attribute.
//   generic password: service, account, label, access group, accessibility
//   internet password: server, protocol, account, label, access group, accessibility
//   symmetric key:     application tag, label, key size, access group, accessibility
struct KeychainItem {
    ItemClass itemClass = ItemClass::GenericPassword;
    std::string service;
    std::string account;
    std::string label;
    std::string accessGroup;
    std::string accessible;  // accepted and kept; the store applies no access rule of its own
    std::string server;
    std::string protocol;
    std::string applicationTag;
    std::uint32_t keySizeInBits = 0;
    base::Data data;
    base::Date creationDate;      // set by the keychain
    base::Date modificationDate;  // set by the keychain

    bool operator==(const KeychainItem&) const = default;
};

// Whether two items would be duplicates: same class and same service/account (generic), server/protocol/
// account (internet) or tag/size (key), in the same access group.
bool samePrimaryKey(const KeychainItem& a, const KeychainItem& b);

}  // namespace security
