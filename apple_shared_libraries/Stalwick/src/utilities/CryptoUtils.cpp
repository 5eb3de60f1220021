#include "utilities/CryptoUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/Base64.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/Hex.h"
#include "utilities/hmac.h"
#include "utilities/sha1.h"

std::string CryptoUtils::getSHA1Hash(std::optional<std::string_view> text) {
    std::string_view bytes = text.value_or(std::string_view());
    bytes = bytes.substr(0, bytes.find('\0'));

    SHA1_CTX context;
    SHA1Init(&context);
    // SHA1Update takes 32-bit lengths.
    while (!bytes.empty()) {
        const std::size_t n = std::min<std::size_t>(bytes.size(), UINT32_MAX & ~std::size_t(63));
        SHA1Update(&context, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                   static_cast<std::uint32_t>(n));
        bytes.remove_prefix(n);
    }
    std::uint8_t digest[SHA1_DIGEST_LENGTH];
    SHA1Final(digest, &context);
    return base::hexEncode(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

std::string CryptoUtils::sign_HMAC_SHA1(std::string_view text, std::string_view secret) {
    std::uint8_t digest[SHA1_DIGEST_LENGTH];
    hmac_sha1(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
              reinterpret_cast<const std::uint8_t*>(secret.data()), secret.size(), digest);
    return base::base64Encode(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

std::string CryptoUtils::getTimestamp() {
    const auto seconds = static_cast<long>(std::trunc(base::Clock::now().timeIntervalSince1970()));
    return base::format("%ld", seconds);
}
