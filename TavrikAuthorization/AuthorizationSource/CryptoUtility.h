#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string_view>

#include "base/Data.h"
#include "TavrikAuthorizationError.h"

// The library's cryptography over the platform's: HMAC-SHA256, PBKDF2 key derivation, AES-CBC and random
// bytes. Stateless; any thread.
class CryptoUtility {
public:
    static constexpr std::size_t kHmacLength = 32;
    static constexpr std::size_t kKeyLength = 32;
    static constexpr std::size_t kSaltLength = 8;
    static constexpr std::size_t kIvLength = 16;
    static constexpr double kCalibrationMilliseconds = 300;

    static base::Data calculateHmacWithKey(const base::Data& key, const base::Data& data);
    // A 32-byte key by PBKDF2 with HMAC-SHA256 over the password's UTF-8 bytes. roundCount 0 calibrates
    // the rounds to about 300 ms on this machine; the rounds used are written to actualRoundCount.
    // A derivation failure throws TAException ("Unable to create AES key for password. Error: %d").
    static base::Data generateAesKeyForPassword(std::string_view password, const base::Data& salt,
                                                std::uint32_t roundCount, std::uint32_t& actualRoundCount);
    // AES-CBC with PKCS#7 padding under a fresh random IV, handed back in `iv`; the key's length (16, 24,
    // 32) chooses AES-128/192/256. Failures: domain "CCCrypt.kCCEncrypt", code the cryptor status.
    [[nodiscard]] static std::expected<base::Data, TavrikAuthorizationError> encryptData(const base::Data& plain,
                                                                                       const base::Data& key,
                                                                                       base::Data& iv);
    // Failures (a wrong key, usually, by its padding; an empty key): domain "CCCrypt.kCCDecrypt".
    [[nodiscard]] static std::expected<base::Data, TavrikAuthorizationError> decryptData(const base::Data& cipher,
                                                                                       const base::Data& key,
                                                                                       const base::Data& iv);
    // From the cryptographic generator; a generator failure throws ("SecRandomCopyBytes failed with
    // error: %d").
    static base::Data randomDataOfLength(std::size_t count);
    static base::Data randomSalt();
    static base::Data randomInitializationVector();
};
