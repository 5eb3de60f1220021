#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "security/KeychainItem.h"

namespace security {

// Where a keychain keeps its items. The keychain's semantics live in Keychain; a store only loads and
// saves the whole list, under its own lock.
class KeychainStore {
public:
    using Body = std::function<bool(std::vector<KeychainItem>& items)>;

    virtual ~KeychainStore() = default;
    // Runs body on the stored items; when body answers true the changed list is saved. Answers the store's
    // own status: 0, or the keychain status that reading or saving failed with (body then did not run, or
    // its changes were not kept).
    [[nodiscard]] virtual std::int32_t transact(const Body& body) = 0;
};

}  // namespace security
