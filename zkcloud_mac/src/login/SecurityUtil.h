#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/Data.h"
#include "base/Error.h"

inline constexpr std::string_view kSecurityUtilErrorDomain = "SecurityUtilErrorDomain";
// No key could be found or made.
inline constexpr std::int64_t kSecurityUtilNoKeyError = 1;
// Cipher text of another format version, made with another key, or damaged.
inline constexpr std::int64_t kSecurityUtilUnreadableError = 2;
// Missing bytes or path.
inline constexpr std::int64_t kSecurityUtilParameterError = 3;
// Decrypted bytes that are not UTF-8 text.
inline constexpr std::int64_t kSecurityUtilNotTextError = 4;

// The client's one encryption service: one AES-256 key kept in the user's keychain (application tag and
// label "Zelkara"), encryption of bytes, files and texts, and a SHA-256 text digest. Class operations
// only; any thread.
//
// Cipher bytes: a format version byte (1), a random 12-byte nonce, the AES-256-GCM cipher text (as long
// as the plain text) and the 16-byte tag: 29 bytes more than the plain text. Text form: standard Base64
// in lines of 64 characters separated by CR LF.
class SecurityUtil {
public:
    static constexpr std::uint8_t kFormatVersion = 1;
    static constexpr std::size_t kOverhead = 1 + 12 + 16;

    // The key, found in the keychain or, when the keychain has none, made and stored there. Any other
    // keychain error fails the call and leaves the stored key alone; nothing is cached then, so the next
    // call asks again. The first look-up runs once even when several threads call together.
    [[nodiscard]] static std::expected<base::Data, base::Error> getCryptoKey();

    [[nodiscard]] static std::expected<base::Data, base::Error> encrypt(const base::Data& plain);
    [[nodiscard]] static std::expected<base::Data, base::Error> decrypt(const base::Data& cipher);

    // Encrypts and writes the file through a temporary file renamed into place. An empty path fails
    // without writing.
    [[nodiscard]] static std::expected<void, base::Error> encryptToFile(const base::Data& plain, const std::string& path);
    [[nodiscard]] static std::expected<base::Data, base::Error> decryptFromFile(const std::string& path);

    // Base64 text of the encrypted UTF-8 bytes, in the line form above.
    [[nodiscard]] static std::expected<std::string, base::Error> encryptString(std::string_view text);
    // Characters outside the Base64 alphabet are skipped; the decrypted bytes must be UTF-8.
    [[nodiscard]] static std::expected<std::string, base::Error> decryptString(std::string_view base64);

    // 64 lower-case hexadecimal characters.
    static std::string getSHA256Hash(std::string_view text);

    // Forgets the cached key; the next use looks it up again.
    static void CleanUp();
};
