#include "login/SecurityUtil.h"

#include <exception>
#include <mutex>

#include "base/Base64.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/SequenceChecker.h"
#include "base/Strings.h"
#include "security/Crypto.h"
#include "security/Keychain.h"
#include "utilities/ZKPLogger.h"

namespace {

constexpr std::string_view kKeyTag = "Zelkara";
constexpr std::string_view kKeyLabel = "Zelkara";
constexpr std::size_t kLineLength = 64;

struct KeyCache {
    base::Mutex mutex;
    std::optional<base::Data> key;
};

KeyCache& keyCache() {
    static KeyCache cache;
    return cache;
}

base::Error utilError(std::int64_t code, std::string_view description) {
    return base::Error(std::string(kSecurityUtilErrorDomain), code,
                       base::Dictionary{{std::string(base::kLocalizedDescriptionKey), base::Value(description)}});
}

std::string breakLines(const std::string& base64) {
    std::string out;
    out.reserve(base64.size() + base64.size() / kLineLength * 2);
    for (std::size_t i = 0; i < base64.size(); i += kLineLength) {
        if (i) out += "\r\n";
        out.append(base64, i, kLineLength);
    }
    return out;
}

}  // namespace

std::expected<base::Data, base::Error> SecurityUtil::getCryptoKey() {
    KeyCache& cache = keyCache();
    // Held across the keychain call, so that concurrent first callers make one look-up.
    std::lock_guard lock(cache.mutex);
    if (cache.key) return *cache.key;
    // The keychain finds the key or, only when it has none, stores a new one in the same transaction.
    auto key = security::Keychain::defaultKeychain().symmetricKey(kKeyTag, kKeyLabel);
    if (!key) {
        const auto status = static_cast<std::int32_t>(key.error().code());
        ZKP_LOG_ERROR(base::format("Keychain error: %@", security::Keychain::messageForStatus(status)));
        base::Error error = utilError(kSecurityUtilNoKeyError, "No encryption key");
        error.setUnderlyingError(key.error());
        return std::unexpected(std::move(error));
    }
    if (key->length() != 32) return std::unexpected(utilError(kSecurityUtilNoKeyError, "The stored key is not 256 bits"));
    cache.key = *key;
    return *key;
}

std::expected<base::Data, base::Error> SecurityUtil::encrypt(const base::Data& plain) {
    auto key = getCryptoKey();
    if (!key) return std::unexpected(key.error());
    const base::Data nonce = security::Crypto::randomBytes(security::Crypto::kGCMNonceLength);
    const base::Data header(&kFormatVersion, 1);
    // The version byte is authenticated with the cipher text.
    auto sealed = security::Crypto::aesGCMEncrypt(plain, *key, nonce, header);
    if (!sealed) return std::unexpected(sealed.error());
    base::Data out;
    out.vector().reserve(kOverhead + plain.length());
    out.append(header);
    out.append(nonce);
    out.append(sealed->cipher);
    out.append(sealed->tag);
    return out;
}

std::expected<base::Data, base::Error> SecurityUtil::decrypt(const base::Data& cipher) {
    if (cipher.length() < kOverhead || cipher.bytes()[0] != kFormatVersion)
        return std::unexpected(utilError(kSecurityUtilUnreadableError, "Not an encrypted record of this format"));
    auto key = getCryptoKey();
    if (!key) return std::unexpected(key.error());
    constexpr std::size_t nonceLength = security::Crypto::kGCMNonceLength;
    constexpr std::size_t tagLength = security::Crypto::kGCMTagLength;
    const std::uint8_t* p = cipher.bytes();
    const base::Data header(p, 1);
    const base::Data nonce(p + 1, nonceLength);
    const base::Data body(p + 1 + nonceLength, cipher.length() - kOverhead);
    const base::Data tag(p + cipher.length() - tagLength, tagLength);
    auto plain = security::Crypto::aesGCMDecrypt(body, *key, nonce, tag, header);
    if (!plain) {
        base::Error error = utilError(kSecurityUtilUnreadableError, "The record does not decrypt");
        error.setUnderlyingError(plain.error());
        return std::unexpected(std::move(error));
    }
    return std::move(*plain);
}

std::expected<void, base::Error> SecurityUtil::encryptToFile(const base::Data& plain, const std::string& path) {
    if (path.empty()) return std::unexpected(utilError(kSecurityUtilParameterError, "No file path"));
    try {
        auto cipher = encrypt(plain);
        if (!cipher) return std::unexpected(cipher.error());
        return base::Files::writeAtomically(path, *cipher);
    } catch (const std::exception& e) {
        // The random generator throws when it fails.
        ZKP_LOG_ERROR(base::format("Error while Caching the response: %@", std::string_view(e.what())));
        return std::unexpected(utilError(kSecurityUtilParameterError, e.what()));
    }
}

std::expected<base::Data, base::Error> SecurityUtil::decryptFromFile(const std::string& path) {
    if (path.empty()) return std::unexpected(utilError(kSecurityUtilParameterError, "No file path"));
    auto contents = base::Files::readFile(path);
    if (!contents) return std::unexpected(contents.error());
    return decrypt(*contents);
}

std::expected<std::string, base::Error> SecurityUtil::encryptString(std::string_view text) {
    try {
        auto cipher = encrypt(base::Data::fromString(text));
        if (!cipher) return std::unexpected(cipher.error());
        return breakLines(base::base64Encode(*cipher));
    } catch (const std::exception& e) {
        return std::unexpected(utilError(kSecurityUtilParameterError, e.what()));
    }
}

std::expected<std::string, base::Error> SecurityUtil::decryptString(std::string_view base64) {
    auto bytes = base::base64Decode(base64);
    if (!bytes) return std::unexpected(utilError(kSecurityUtilUnreadableError, "Not Base64 text"));
    auto plain = decrypt(*bytes);
    if (!plain) return std::unexpected(plain.error());
    if (!base::isValidUtf8(plain->view())) return std::unexpected(utilError(kSecurityUtilNotTextError, "Not UTF-8 text"));
    return plain->toString();
}

std::string SecurityUtil::getSHA256Hash(std::string_view text) {
    return security::Crypto::hex(security::Crypto::sha256(text));
}

void SecurityUtil::CleanUp() {
    KeyCache& cache = keyCache();
    std::lock_guard lock(cache.mutex);
    cache.key.reset();
}
