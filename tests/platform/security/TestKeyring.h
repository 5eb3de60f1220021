#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "security/Keychain.h"
#include "security/SecretServiceKeychainStore.h"

namespace zktest {

// Why the private Secret Service of tests/support/with-keyring is absent; empty when it is there.
inline std::string keyringAbsence() {
    const char* state = std::getenv("ZK_TEST_SECRET_SERVICE");
    if (!state) return "not run under tests/support/with-keyring (ctest does)";
    if (std::string(state) != "1") return state;
    return {};
}

// A Secret Service store whose collection holds no keychain item.
inline std::shared_ptr<security::SecretServiceKeychainStore> emptySecretServiceStore(
    std::shared_ptr<security::FileKeychainStore> moveFrom = nullptr) {
    using namespace security;
    Keychain cleaner(std::make_shared<SecretServiceKeychainStore>());
    for (ItemClass c : {ItemClass::GenericPassword, ItemClass::InternetPassword, ItemClass::SymmetricKey}) {
        KeychainQuery all;
        all.itemClass = c;
        all.matchLimit = MatchLimit::All;
        (void)cleaner.deleteItems(all);  // not found when already empty
    }
    return std::make_shared<SecretServiceKeychainStore>(std::move(moveFrom));
}

}  // namespace zktest
