#include "utilities/hmac.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// SHA1Update takes 32-bit lengths; longer inputs go in pieces.
void update(SHA1_CTX* context, const std::uint8_t* data, std::size_t length) {
    constexpr std::size_t kPiece = std::numeric_limits<std::uint32_t>::max() & ~std::size_t(63);
    while (length > 0) {
        const std::size_t n = std::min(length, kPiece);
        SHA1Update(context, data, static_cast<std::uint32_t>(n));
        data += n;
        length -= n;
    }
}

}  // namespace

void hmac_sha1(const std::uint8_t* text, std::size_t textLength, const std::uint8_t* key,
               std::size_t keyLength, std::uint8_t digest[SHA1_DIGEST_LENGTH]) {
    std::uint8_t block[SHA1_BLOCK_LENGTH] = {};
    SHA1_CTX context;
    if (keyLength > SHA1_BLOCK_LENGTH) {
        SHA1Init(&context);
        update(&context, key, keyLength);
        SHA1Final(block, &context);
    } else if (keyLength > 0) {
        std::memcpy(block, key, keyLength);
    }

    std::uint8_t pad[SHA1_BLOCK_LENGTH];
    for (std::size_t i = 0; i < SHA1_BLOCK_LENGTH; ++i) pad[i] = block[i] ^ 0x36;
    std::uint8_t inner[SHA1_DIGEST_LENGTH];
    SHA1Init(&context);
    SHA1Update(&context, pad, SHA1_BLOCK_LENGTH);
    if (textLength > 0) update(&context, text, textLength);
    SHA1Final(inner, &context);

    for (std::size_t i = 0; i < SHA1_BLOCK_LENGTH; ++i) pad[i] = block[i] ^ 0x5c;
    SHA1Init(&context);
    SHA1Update(&context, pad, SHA1_BLOCK_LENGTH);
    SHA1Update(&context, inner, SHA1_DIGEST_LENGTH);
    SHA1Final(digest, &context);

    // Key material must not linger on the stack.
    volatile std::uint8_t* wipe = block;
    for (std::size_t i = 0; i < SHA1_BLOCK_LENGTH; ++i) wipe[i] = 0;
    wipe = pad;
    for (std::size_t i = 0; i < SHA1_BLOCK_LENGTH; ++i) wipe[i] = 0;
}
