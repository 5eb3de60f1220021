#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "base/Data.h"
#include "base/Error.h"

namespace security {

// Error domains of the AES operations; the code is the cryptor status below.
inline constexpr std::string_view kCryptoEncryptErrorDomain = "CCCrypt.kCCEncrypt";
inline constexpr std::string_view kCryptoDecryptErrorDomain = "CCCrypt.kCCDecrypt";
inline constexpr std::string_view kCryptoVerifyErrorDomain = "CryptoVerify";

// Cryptor statuses.
inline constexpr std::int32_t kCryptorSuccess = 0;
inline constexpr std::int32_t kCryptorParamError = -4300;      // bad key, IV or tag size
inline constexpr std::int32_t kCryptorAlignmentError = -4303;  // cipher text not a whole number of blocks
inline constexpr std::int32_t kCryptorDecodeError = -4304;     // bad padding, or authentication failed
inline constexpr std::int32_t kCryptorInternalError = -4305;

// Text of the exception thrown when the random generator fails ("%d": the status).
inline constexpr std::string_view kRandomFailureFormat = "SecRandomCopyBytes failed with error: %d";

// Digests, MACs, key derivation, AES and random bytes over OpenSSL. Stateless; any thread.
class Crypto {
public:
    static constexpr std::size_t kSHA1Length = 20;
    static constexpr std::size_t kSHA256Length = 32;
    static constexpr std::size_t kMD5Length = 16;
    static constexpr std::size_t kAESBlockSize = 16;
    static constexpr std::size_t kGCMNonceLength = 12;
    static constexpr std::size_t kGCMTagLength = 16;

    static base::Data sha1(const base::Data& data);
    static base::Data sha1(std::string_view text);
    static base::Data sha256(const base::Data& data);
    static base::Data sha256(std::string_view text);
    // MD5: for cache keys only, never for protection.
    static base::Data md5(const base::Data& data);
    static base::Data md5(std::string_view text);

    static base::Data hmacSHA1(const base::Data& key, const base::Data& data);
    static base::Data hmacSHA256(const base::Data& key, const base::Data& data);

    // PBKDF2 with HMAC-SHA256 as the pseudo-random function. rounds must be at least 1.
    [[nodiscard]] static std::expected<base::Data, base::Error> pbkdf2SHA256(std::string_view password, const base::Data& salt,
                                                                std::uint32_t rounds, std::size_t keyLength);
    // PBKDF2 with HMAC-SHA1 (the PKCS #5 default), for formats that name it. rounds must be at least 1.
    static std::expected<base::Data, base::Error> pbkdf2SHA1(std::string_view password, const base::Data& salt,
                                                              std::uint32_t rounds, std::size_t keyLength);
    // Round count that makes pbkdf2SHA256 with these sizes take about targetMilliseconds on this machine
    // (at least 1).
    static std::uint32_t calibratePBKDF2SHA256(std::size_t passwordLength, std::size_t saltLength,
                                               std::size_t keyLength, double targetMilliseconds);

    // AES in CBC mode with PKCS#7 padding; the key's length (16, 24, 32) chooses AES-128/192/256, the IV is
    // one block. Failures carry kCryptoEncryptErrorDomain / kCryptoDecryptErrorDomain and a cryptor status.
    [[nodiscard]] static std::expected<base::Data, base::Error> aesCBCEncrypt(const base::Data& plain, const base::Data& key,
                                                                 const base::Data& iv);
    [[nodiscard]] static std::expected<base::Data, base::Error> aesCBCDecrypt(const base::Data& cipher, const base::Data& key,
                                                                 const base::Data& iv);

    struct Sealed {
        base::Data cipher;
        base::Data tag;  // kGCMTagLength bytes
    };
    // AES-GCM with a 12-byte nonce and a 16-byte tag over the cipher text and the additional data.
    [[nodiscard]] static std::expected<Sealed, base::Error> aesGCMEncrypt(const base::Data& plain, const base::Data& key,
                                                             const base::Data& nonce, const base::Data& aad = {});
    // A wrong key, nonce, tag, additional data or altered cipher text fails with kCryptorDecodeError.
    [[nodiscard]] static std::expected<base::Data, base::Error> aesGCMDecrypt(const base::Data& cipher, const base::Data& key,
                                                                 const base::Data& nonce, const base::Data& tag,
                                                                 const base::Data& aad = {});

    // Bytes from the cryptographic random generator; a generator failure throws std::runtime_error with
    // kRandomFailureFormat filled in. Never answers weak or partial randomness.
    static base::Data randomBytes(std::size_t count);

    // Equality in time independent of where the inputs differ (lengths are not secret).
    static bool constantTimeEquals(const base::Data& a, const base::Data& b);

    // Checks a signature over message with a public key in PEM form: Ed25519 (and Ed448) sign the message
    // itself, RSA and EC keys its SHA-256 digest. false for a signature that does not match; an error
    // (kCryptoVerifyErrorDomain) for a key that cannot be read.
    [[nodiscard]] static std::expected<bool, base::Error> verifySignature(std::string_view publicKeyPEM, const base::Data& message,
                                                                          const base::Data& signature);

    // Lower-case hexadecimal, two digits per byte.
    static std::string hex(const base::Data& data);
};

}  // namespace security
