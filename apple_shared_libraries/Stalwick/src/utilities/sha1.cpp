#include "utilities/sha1.h"

#include <cstring>

namespace {

constexpr std::uint32_t rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void transform(std::uint32_t state[5], const std::uint8_t block[SHA1_BLOCK_LENGTH]) {
    std::uint32_t w[80];
    for (int t = 0; t < 16; ++t) {
        w[t] = std::uint32_t(block[4 * t]) << 24 | std::uint32_t(block[4 * t + 1]) << 16 |
               std::uint32_t(block[4 * t + 2]) << 8 | std::uint32_t(block[4 * t + 3]);
    }
    for (int t = 16; t < 80; ++t) w[t] = rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int t = 0; t < 80; ++t) {
        std::uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        const std::uint32_t temp = rotl(a, 5) + f + e + k + w[t];
        e = d;
        d = c;
        c = rotl(b, 30);
        b = a;
        a = temp;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    // The schedule held message words.
    volatile std::uint32_t* wipe = w;
    for (int t = 0; t < 80; ++t) wipe[t] = 0;
}

}  // namespace

void SHA1Init(SHA1_CTX* context) {
    context->state[0] = 0x67452301u;
    context->state[1] = 0xEFCDAB89u;
    context->state[2] = 0x98BADCFEu;
    context->state[3] = 0x10325476u;
    context->state[4] = 0xC3D2E1F0u;
    context->count[0] = context->count[1] = 0;
}

void SHA1Update(SHA1_CTX* context, const std::uint8_t* data, std::uint32_t length) {
    if (length == 0) return;
    std::size_t used = (context->count[0] >> 3) & 63;
    const std::uint32_t bitsLow = length << 3;
    context->count[0] += bitsLow;
    if (context->count[0] < bitsLow) ++context->count[1];
    context->count[1] += length >> 29;

    std::size_t i = 0;
    if (used + length >= SHA1_BLOCK_LENGTH) {
        i = SHA1_BLOCK_LENGTH - used;
        std::memcpy(context->buffer + used, data, i);
        transform(context->state, context->buffer);
        for (; i + SHA1_BLOCK_LENGTH <= length; i += SHA1_BLOCK_LENGTH) transform(context->state, data + i);
        used = 0;
    }
    std::memcpy(context->buffer + used, data + i, length - i);
}

void SHA1Final(std::uint8_t digest[SHA1_DIGEST_LENGTH], SHA1_CTX* context) {
    std::uint8_t length[8];
    for (int i = 0; i < 8; ++i) {
        length[i] = static_cast<std::uint8_t>(context->count[i < 4 ? 1 : 0] >> ((3 - (i & 3)) * 8));
    }
    static const std::uint8_t kPad = 0x80;
    static const std::uint8_t kZero = 0;
    SHA1Update(context, &kPad, 1);
    while ((context->count[0] & 511) != 448) SHA1Update(context, &kZero, 1);
    SHA1Update(context, length, 8);
    for (std::size_t i = 0; i < SHA1_DIGEST_LENGTH; ++i) {
        digest[i] = static_cast<std::uint8_t>(context->state[i >> 2] >> ((3 - (i & 3)) * 8));
    }
    volatile std::uint8_t* wipe = reinterpret_cast<volatile std::uint8_t*>(context);
    for (std::size_t i = 0; i < sizeof(SHA1_CTX); ++i) wipe[i] = 0;
}
