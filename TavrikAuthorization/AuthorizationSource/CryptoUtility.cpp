#include "CryptoUtility.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "security/Crypto.h"
#include "TAException.h"
#include "TavrikAuthorizationLogger.h"

base::Data CryptoUtility::calculateHmacWithKey(const base::Data& key, const base::Data& data) {
    return security::Crypto::hmacSHA256(key, data);
}

base::Data CryptoUtility::generateAesKeyForPassword(std::string_view password, const base::Data& salt,
                                                    std::uint32_t roundCount, std::uint32_t& actualRoundCount) {
    const std::int64_t start = base::Clock::monotonicNanos();
    std::uint32_t rounds = roundCount;
    if (rounds == 0) {
        rounds = security::Crypto::calibratePBKDF2SHA256(password.size(), salt.length(), kKeyLength,
                                                         kCalibrationMilliseconds);
    }
    actualRoundCount = rounds;
    auto key = security::Crypto::pbkdf2SHA256(password, salt, rounds, kKeyLength);
    if (!key) {
        throw TAException(kGenericException, base::format("Unable to create AES key for password. Error: %d",
                                                          key.error().code()));
    }
    const double seconds = static_cast<double>(base::Clock::monotonicNanos() - start) / 1e9;
    TavrikAuthorizationLogger::sharedLogger()->log(base::format("Key generation duration: %f seconds", seconds),
                                                   TavrikAuthorizationLogger::kLevelInfo);
    return std::move(*key);
}

std::expected<base::Data, TavrikAuthorizationError> CryptoUtility::encryptData(const base::Data& plain,
                                                                               const base::Data& key,
                                                                               base::Data& iv) {
    iv = randomDataOfLength(kIvLength);
    auto cipher = security::Crypto::aesCBCEncrypt(plain, key, iv);
    if (!cipher) return std::unexpected(TavrikAuthorizationError(cipher.error().domain(), cipher.error().code()));
    return std::move(*cipher);
}

std::expected<base::Data, TavrikAuthorizationError> CryptoUtility::decryptData(const base::Data& cipher,
                                                                               const base::Data& key,
                                                                               const base::Data& iv) {
    auto plain = security::Crypto::aesCBCDecrypt(cipher, key, iv);
    if (!plain) return std::unexpected(TavrikAuthorizationError(plain.error().domain(), plain.error().code()));
    return std::move(*plain);
}

base::Data CryptoUtility::randomDataOfLength(std::size_t count) { return security::Crypto::randomBytes(count); }

base::Data CryptoUtility::randomSalt() { return randomDataOfLength(kSaltLength); }

base::Data CryptoUtility::randomInitializationVector() { return randomDataOfLength(kIvLength); }
