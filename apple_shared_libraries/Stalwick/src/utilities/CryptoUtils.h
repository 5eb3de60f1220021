#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"

// SHA-1 digests of texts, HMAC-SHA1 signatures and the Unix time stamp, over the framework's own SHA-1.
// Pure functions; any thread.
class CryptoUtils : public base::Object {
public:
    std::string className() const override { return "CryptoUtils"; }

    // SHA-1 of the text's UTF-8 bytes up to its first zero byte (none hashes the empty text), as 40
    // lower-case hexadecimal digits.
    static std::string getSHA1Hash(std::optional<std::string_view> text);
    // HMAC-SHA1 of the text keyed with the secret, as standard Base64 (28 characters).
    static std::string sign_HMAC_SHA1(std::string_view text, std::string_view secret);
    // The current Unix time in whole seconds, "%ld".
    static std::string getTimestamp();
};
