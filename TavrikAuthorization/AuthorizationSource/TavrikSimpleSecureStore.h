#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/Data.h"
#include "base/Value.h"
#include "TavrikAuthorizationExport.h"

// One archivable value in one generic-password keychain item, optionally behind a passcode. With a
// passcode the value is encrypted under a key derived from it, and only a salted HMAC of the passcode is
// kept. The key lives in memory while the store is unlocked. No locking: a host sharing one store
// between threads serialises its calls.
class TAVRIK_EXPORT TavrikSimpleSecureStore {
public:
    static constexpr std::int64_t kVersion = 1;
    static constexpr std::int64_t kPasscodeInputTypeFourDigits = 1;
    static constexpr std::int64_t kPasscodeInputTypeDigits = 2;
    static constexpr std::int64_t kPasscodeInputTypeAny = 3;

    // Touches nothing in the keychain.
    TavrikSimpleSecureStore(std::string serviceName, std::string serviceAccount);

    bool storeExists();
    bool deleteStore();
    bool isPasscodeProtected();
    std::int64_t passcodeInputType();
    bool checkPasscode(const std::string& passcode);
    bool unlock(const std::string& passcode);
    bool isUnlocked();
    bool lock();
    // No passcode removes the protection. NO while locked.
    bool changePasscode(const std::optional<std::string>& passcode);
    // NO while locked or when encryption fails.
    bool saveObject(const base::Value& object);
    // Nothing while locked, without a saved value or when it cannot be read.
    std::optional<base::Value> loadObject();

    static std::optional<base::Data> archiveSingleObject(const base::Value& object);
    static std::optional<base::Value> unarchiveSingleObject(const base::Data& data);

    const std::string& keychainItemServiceName() const { return keychainItemServiceName_; }
    const std::string& keychainItemServiceAccount() const { return keychainItemServiceAccount_; }
    const std::optional<base::Data>& aesEncryptionKey() const { return aesEncryptionKey_; }

    bool validatePasscode(const std::string& passcode, std::optional<base::Data>* key);
    static std::int64_t determinePasscodeInputType(const std::string& passcode);
    void saveDataDictionary(const base::Dictionary& dictionary);
    std::optional<base::Dictionary> retrieveDataDictionary();
    std::optional<base::Data> retrieveDataForExistingKeychainItem();
    void deleteExistingKeychainItem();

private:
    std::string keychainItemServiceName_;
    std::string keychainItemServiceAccount_;
    std::optional<base::Data> aesEncryptionKey_;
};
