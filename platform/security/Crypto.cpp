/*
 * Wraps OpenSSL's digest, HMAC, PBKDF2, AES, random and signature calls behind static functions
 * that take and return base::Data. The public functions are mostly thin: digests go through
 * digest(), MACs through hmac(), key derivation through pbkdf2() and both CBC directions through
 * cbc(), while the two GCM functions drive their own contexts. Bulk cipher input passes through
 * cipherUpdate. Failures take two routes: digests, MACs and random bytes throw std::runtime_error,
 * while key derivation, AES and signature checks return a base::Error. Calls on one thread share
 * OpenSSL's error queue, from which randomBytes takes its status.
 */
#include "security/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace security {
namespace {

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// OpenSSL counts bytes in int: longer inputs go through in pieces of this size.
constexpr std::size_t kPieceLength = std::size_t{1} << 30;

// Feeds length bytes through ctx (out: none for additional data); answers the bytes written, or none.
std::optional<std::size_t> cipherUpdate(EVP_CIPHER_CTX* ctx, std::uint8_t* out, const std::uint8_t* in,
                                        std::size_t length) {
    // With no input the loop is skipped and 0 returned, so a null in pointer of empty data never
    // reaches OpenSSL. An input of 2.5 GiB takes three calls: 1, 1 and 0.5 GiB.
    std::size_t total = 0;
    while (length > 0) {
        const std::size_t piece = std::min(length, kPieceLength);
        int written = 0;
        // Output advances by what was written, input by what was read: in CBC the two differ,
        // because OpenSSL holds back bytes until a block is complete. For additional data out
        // stays null, and the callers ignore the total.
        if (EVP_CipherUpdate(ctx, out ? out + total : nullptr, &written, in, static_cast<int>(piece)) != 1)
            return std::nullopt;
        total += static_cast<std::size_t>(written);
        in += piece;
        length -= piece;
    }
    return total;
}

// The buffer starts at the largest size of any digest and is cut to the length OpenSSL reports,
// for example 20 bytes for SHA-1. EVP_Digest counts in size_t, so no splitting is needed.
base::Data digest(const EVP_MD* md, const void* bytes, std::size_t length) {
    std::vector<std::uint8_t> out(EVP_MAX_MD_SIZE);
    unsigned int outLength = 0;
    if (EVP_Digest(bytes, length, out.data(), &outLength, md, nullptr) != 1)
        throw std::runtime_error("digest failed");
    out.resize(outLength);
    return base::Data(std::move(out));
}

base::Data hmac(const EVP_MD* md, const base::Data& key, const base::Data& data) {
    std::vector<std::uint8_t> out(EVP_MAX_MD_SIZE);
    unsigned int outLength = 0;
    // Stands in for the key or the message when either is empty, so that HMAC gets a valid pointer
    // with length 0 whatever bytes() answers for empty data.
    static const std::uint8_t empty = 0;
    // A key longer than the block is used as its digest (RFC 2104); done here when int cannot count it.
    const base::Data longKey =
        key.length() > kPieceLength ? digest(md, key.bytes(), key.length()) : base::Data();
    // A digest is never empty, so an empty longKey means the key was short enough to use as it is.
    // From here on the length fits the int cast below.
    const base::Data& usedKey = longKey.empty() ? key : longKey;
    const std::uint8_t* keyBytes = usedKey.empty() ? &empty : usedKey.bytes();
    const std::uint8_t* dataBytes = data.empty() ? &empty : data.bytes();
    if (!HMAC(md, keyBytes, static_cast<int>(usedKey.length()), dataBytes, data.length(), out.data(), &outLength))
        throw std::runtime_error("HMAC failed");
    out.resize(outLength);
    return base::Data(std::move(out));
}

base::Error cryptorError(bool encrypt, std::int32_t status) {
    return base::Error(std::string(encrypt ? kCryptoEncryptErrorDomain : kCryptoDecryptErrorDomain), status);
}

// A null answer is how an unsupported key length is reported; cbc() turns it into
// kCryptorParamError.
const EVP_CIPHER* cbcCipher(std::size_t keyLength) {
    switch (keyLength) {
        case 16: return EVP_aes_128_cbc();
        case 24: return EVP_aes_192_cbc();
        case 32: return EVP_aes_256_cbc();
        default: return nullptr;
    }
}

const EVP_CIPHER* gcmCipher(std::size_t keyLength) {
    switch (keyLength) {
        case 16: return EVP_aes_128_gcm();
        case 24: return EVP_aes_192_gcm();
        case 32: return EVP_aes_256_gcm();
        default: return nullptr;
    }
}

// Runs one whole CBC operation in either direction: check sizes, set up the context, feed the
// input, then let Final add or strip the padding. The direction also picks the error domain.
[[nodiscard]] std::expected<base::Data, base::Error> cbc(bool encrypt, const base::Data& input, const base::Data& key,
                                           const base::Data& iv) {
    const EVP_CIPHER* cipher = cbcCipher(key.length());
    // OpenSSL takes the key and IV as bare pointers and reads as many bytes as the cipher calls
    // for, so both lengths must be checked before the init call or it would read past a short
    // buffer.
    if (!cipher || iv.length() != Crypto::kAESBlockSize) return std::unexpected(cryptorError(encrypt, kCryptorParamError));
    // Encryption takes any length, since padding fills the last block. Empty cipher text passes
    // this test (0 % 16 is 0) but fails in Final with kCryptorDecodeError, because padded output
    // always has at least one block.
    if (!encrypt && input.length() % Crypto::kAESBlockSize != 0)
        return std::unexpected(cryptorError(encrypt, kCryptorAlignmentError));
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.bytes(), iv.bytes(), encrypt ? 1 : 0) != 1)
        return std::unexpected(cryptorError(encrypt, kCryptorInternalError));
    // Padding adds 1 to 16 bytes, so one spare block is enough: 20 bytes of input become 32 in a
    // buffer of 36, and 16 bytes become 32 in a buffer of 32.
    std::vector<std::uint8_t> out(input.length() + Crypto::kAESBlockSize);
    int written = 0;
    auto updated = cipherUpdate(ctx.get(), out.data(), input.bytes(), input.length());
    if (!updated) return std::unexpected(cryptorError(encrypt, kCryptorInternalError));
    std::size_t total = *updated;
    // On decryption this is where the padding is checked, the one test CBC has: success means
    // well-formed padding, not that the data is authentic.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + total, &written) != 1) {
        // Empties the thread's error queue, so that a later ERR_get_error, such as the one in
        // randomBytes, does not pick up this failure.
        ERR_clear_error();
        return std::unexpected(cryptorError(encrypt, encrypt ? kCryptorInternalError : kCryptorDecodeError));
    }
    total += static_cast<std::size_t>(written);
    out.resize(total);
    return base::Data(std::move(out));
}

}  // namespace

// The text overloads hash the characters as they stand, without a terminating zero, so a string
// and a base::Data with the same bytes give the same digest.
base::Data Crypto::sha1(const base::Data& data) { return digest(EVP_sha1(), data.bytes(), data.length()); }
base::Data Crypto::sha1(std::string_view text) { return digest(EVP_sha1(), text.data(), text.size()); }
base::Data Crypto::sha256(const base::Data& data) { return digest(EVP_sha256(), data.bytes(), data.length()); }
base::Data Crypto::sha256(std::string_view text) { return digest(EVP_sha256(), text.data(), text.size()); }
base::Data Crypto::md5(const base::Data& data) { return digest(EVP_md5(), data.bytes(), data.length()); }
base::Data Crypto::md5(std::string_view text) { return digest(EVP_md5(), text.data(), text.size()); }

base::Data Crypto::hmacSHA1(const base::Data& key, const base::Data& data) { return hmac(EVP_sha1(), key, data); }
base::Data Crypto::hmacSHA256(const base::Data& key, const base::Data& data) {
    return hmac(EVP_sha256(), key, data);
}

namespace {

// Shared body of the two PBKDF2 functions, which differ in the digest alone. Errors carry the
// encrypt domain although no cipher is involved.
std::expected<base::Data, base::Error> pbkdf2(const EVP_MD* digest, std::string_view password,
                                              const base::Data& salt, std::uint32_t rounds, std::size_t keyLength) {
    constexpr std::size_t kIntMax = static_cast<std::size_t>(std::numeric_limits<int>::max());
    // OpenSSL takes all four numbers as int. Checking them before the casts keeps a large value
    // from turning negative; zero rounds or a zero key length are refused here too.
    if (rounds == 0 || keyLength == 0 || rounds > kIntMax || keyLength > kIntMax || password.size() > kIntMax ||
        salt.length() > kIntMax)
        return std::unexpected(base::Error(std::string(kCryptoEncryptErrorDomain), kCryptorParamError));
    std::vector<std::uint8_t> out(keyLength);
    static const std::uint8_t empty = 0;
    if (PKCS5_PBKDF2_HMAC(password.empty() ? reinterpret_cast<const char*>(&empty) : password.data(),
                          static_cast<int>(password.size()), salt.empty() ? &empty : salt.bytes(),
                          static_cast<int>(salt.length()), static_cast<int>(rounds), digest,
                          static_cast<int>(keyLength), out.data()) != 1) {
        ERR_clear_error();
        return std::unexpected(base::Error(std::string(kCryptoEncryptErrorDomain), kCryptorInternalError));
    }
    return base::Data(std::move(out));
}

}  // namespace

std::expected<base::Data, base::Error> Crypto::pbkdf2SHA256(std::string_view password, const base::Data& salt,
                                                             std::uint32_t rounds, std::size_t keyLength) {
    return pbkdf2(EVP_sha256(), password, salt, rounds, keyLength);
}

std::expected<base::Data, base::Error> Crypto::pbkdf2SHA1(std::string_view password, const base::Data& salt,
                                                           std::uint32_t rounds, std::size_t keyLength) {
    return pbkdf2(EVP_sha1(), password, salt, rounds, keyLength);
}

// Times real derivations with inputs of the given sizes, doubling the rounds until one run is long
// enough to measure, then scales the count linearly to the target.
std::uint32_t Crypto::calibratePBKDF2SHA256(std::size_t passwordLength, std::size_t saltLength,
                                            std::size_t keyLength, double targetMilliseconds) {
    // Calibration measures the machine's speed, so it reads the real monotonic clock, never a virtual one.
    using Clock = std::chrono::steady_clock;
    if (!(targetMilliseconds > 0)) return 1;  // also a NaN target, which no cast may turn into a count
    const std::string password(passwordLength, 'p');
    const base::Data salt(std::vector<std::uint8_t>(saltLength, 0x5a));
    // pbkdf2 refuses a key length of 0 at once, which would leave nothing to time.
    const std::size_t length = std::max<std::size_t>(keyLength, 1);
    std::uint32_t rounds = 1000;
    double elapsedMs = 0;
    for (;;) {
        auto start = Clock::now();
        (void)pbkdf2SHA256(password, salt, rounds, length);
        elapsedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // Measure long enough for the timer's resolution not to matter.
        if (elapsedMs >= 20.0 || rounds >= (1u << 28)) break;
        // Starting from 1000, the count passes the cap of 2^28 at 524,288,000 at the latest, so
        // the doubling cannot overflow 32 bits.
        rounds *= 2;
    }
    // Guards the division below.
    if (elapsedMs <= 0) return rounds;
    // If 4000 rounds took 25 ms and the target is 100 ms, this gives 4000 * 100 / 25 = 16000.
    double estimate = static_cast<double>(rounds) * targetMilliseconds / elapsedMs;
    // The bounds match what pbkdf2 accepts, at least 1 and at most INT_MAX, and keep the cast to
    // an integer defined.
    estimate = std::clamp(estimate, 1.0, static_cast<double>(std::numeric_limits<int>::max()));
    return static_cast<std::uint32_t>(estimate);
}

// The result is cipher text alone: the IV is not put in front of it, so the caller has to keep the
// IV for decryption.
std::expected<base::Data, base::Error> Crypto::aesCBCEncrypt(const base::Data& plain, const base::Data& key,
                                                              const base::Data& iv) {
    return cbc(true, plain, key, iv);
}

std::expected<base::Data, base::Error> Crypto::aesCBCDecrypt(const base::Data& cipher, const base::Data& key,
                                                              const base::Data& iv) {
    return cbc(false, cipher, key, iv);
}

// GCM fixes the order of the steps: key and nonce, additional data, plain text, Final, and then
// the tag. The caller must never use a nonce twice with the same key; nothing here detects a
// repeat.
std::expected<Crypto::Sealed, base::Error> Crypto::aesGCMEncrypt(const base::Data& plain, const base::Data& key,
                                                                  const base::Data& nonce, const base::Data& aad) {
    const EVP_CIPHER* cipher = gcmCipher(key.length());
    // 12 bytes is the nonce length GCM ciphers expect by default, so no call to set another length
    // is needed before the init.
    if (!cipher || nonce.length() != kGCMNonceLength) return std::unexpected(cryptorError(true, kCryptorParamError));
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), cipher, nullptr, key.bytes(), nonce.bytes()) != 1)
        return std::unexpected(cryptorError(true, kCryptorInternalError));
    int written = 0;
    if (!cipherUpdate(ctx.get(), nullptr, aad.bytes(), aad.length()))
        return std::unexpected(cryptorError(true, kCryptorInternalError));
    // GCM does not pad, so the result is as long as the plain text. The spare block gives Final a
    // real address even when the plain text is empty.
    std::vector<std::uint8_t> out(plain.length() + kAESBlockSize);
    auto updated = cipherUpdate(ctx.get(), out.data(), plain.bytes(), plain.length());
    if (!updated) return std::unexpected(cryptorError(true, kCryptorInternalError));
    std::size_t total = *updated;
    if (EVP_EncryptFinal_ex(ctx.get(), out.data() + total, &written) != 1)
        return std::unexpected(cryptorError(true, kCryptorInternalError));
    total += static_cast<std::size_t>(written);
    out.resize(total);
    std::vector<std::uint8_t> tag(kGCMTagLength);
    // The tag exists only once Final has run.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kGCMTagLength), tag.data()) != 1)
        return std::unexpected(cryptorError(true, kCryptorInternalError));
    return Sealed{base::Data(std::move(out)), base::Data(std::move(tag))};
}

// Mirrors aesGCMEncrypt, with the expected tag handed over before Final, which compares it. Until
// then the output is unverified and must not leave this function.
std::expected<base::Data, base::Error> Crypto::aesGCMDecrypt(const base::Data& cipherText, const base::Data& key,
                                                              const base::Data& nonce, const base::Data& tag,
                                                              const base::Data& aad) {
    const EVP_CIPHER* cipher = gcmCipher(key.length());
    if (!cipher || nonce.length() != kGCMNonceLength || tag.length() != kGCMTagLength)
        return std::unexpected(cryptorError(false, kCryptorParamError));
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), cipher, nullptr, key.bytes(), nonce.bytes()) != 1)
        return std::unexpected(cryptorError(false, kCryptorInternalError));
    int written = 0;
    if (!cipherUpdate(ctx.get(), nullptr, aad.bytes(), aad.length()))
        return std::unexpected(cryptorError(false, kCryptorInternalError));
    std::vector<std::uint8_t> out(cipherText.length() + kAESBlockSize);
    auto updated = cipherUpdate(ctx.get(), out.data(), cipherText.bytes(), cipherText.length());
    if (!updated) return std::unexpected(cryptorError(false, kCryptorInternalError));
    std::size_t total = *updated;
    // The control call takes a non-const pointer, hence a copy of the caller's tag.
    std::vector<std::uint8_t> expected(tag.vector());
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kGCMTagLength), expected.data()) != 1)
        return std::unexpected(cryptorError(false, kCryptorInternalError));
    if (EVP_DecryptFinal_ex(ctx.get(), out.data() + total, &written) != 1) {
        ERR_clear_error();
        // The buffer already holds decrypted but unauthenticated bytes. OPENSSL_cleanse wipes them
        // in a way the compiler may not drop as a dead store.
        OPENSSL_cleanse(out.data(), out.size());
        return std::unexpected(cryptorError(false, kCryptorDecodeError));
    }
    total += static_cast<std::size_t>(written);
    out.resize(total);
    return base::Data(std::move(out));
}

// Fills the buffer in pieces that fit OpenSSL's int length. A failure at any piece throws, so the
// bytes gathered so far are discarded; a count of 0 gives empty data.
base::Data Crypto::randomBytes(std::size_t count) {
    std::vector<std::uint8_t> out(count);
    for (std::size_t done = 0; done < count;) {
        const std::size_t piece = std::min(count - done, kPieceLength);
        if (RAND_bytes(out.data() + done, static_cast<int>(piece)) == 1) {
            done += piece;
            continue;
        }
        const unsigned long code = ERR_get_error();
        ERR_clear_error();
        // The reason code is negated to form the status, so reason 5 is reported as -5; an empty
        // error queue gives -1.
        const int status = code ? -static_cast<int>(ERR_GET_REASON(code)) : -1;
        std::string text(kRandomFailureFormat);
        text.replace(text.find("%d"), 2, std::to_string(status));
        throw std::runtime_error(text);
    }
    return base::Data(std::move(out));
}

bool Crypto::constantTimeEquals(const base::Data& a, const base::Data& b) {
    // CRYPTO_memcmp compares one common length, so lengths must match first. Two empty inputs are
    // equal and are settled without passing on their pointers.
    if (a.length() != b.length()) return false;
    if (a.empty()) return true;
    return CRYPTO_memcmp(a.bytes(), b.bytes(), a.length()) == 0;
}

std::string Crypto::hex(const base::Data& data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(data.length() * 2);
    for (std::uint8_t b : data.vector()) {
        // High half first: 0x3f gives '3' from 0x3f >> 4 and 'f' from 0x3f & 0xf.
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0xf]);
    }
    return out;
}

std::expected<bool, base::Error> Crypto::verifySignature(std::string_view publicKeyPEM, const base::Data& message,
                                                         const base::Data& signature) {
    // The BIO reads the caller's text in place rather than copying it. The unique_ptrs here free
    // each OpenSSL object on every return path.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(publicKeyPEM.data(), static_cast<int>(publicKeyPEM.size())),
                                                  &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    // Parsing may leave entries in the error queue; clearing before the test covers both outcomes.
    ERR_clear_error();
    if (!key) return std::unexpected(base::Error(std::string(kCryptoVerifyErrorDomain), 1));
    const int type = EVP_PKEY_get_base_id(key.get());
    // Ed25519 and Ed448 hash internally, and OpenSSL requires a null digest for them.
    const EVP_MD* md = (type == EVP_PKEY_ED25519 || type == EVP_PKEY_ED448) ? nullptr : EVP_sha256();
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, md, nullptr, key.get()) != 1) {
        ERR_clear_error();
        // Code 2 means the key was read but cannot be used to verify, code 1 that it could not be
        // read.
        return std::unexpected(base::Error(std::string(kCryptoVerifyErrorDomain), 2));
    }
    // The one-shot call is the form Ed25519 and Ed448 support. It answers 1 for a match and 0 or a
    // negative number otherwise, so a malformed signature also comes out as false.
    const int verified = EVP_DigestVerify(ctx.get(), signature.bytes(), signature.length(), message.bytes(), message.length());
    ERR_clear_error();
    return verified == 1;
}

}  // namespace security
