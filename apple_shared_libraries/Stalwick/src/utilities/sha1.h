#pragma once

#include <cstddef>
#include <cstdint>

// SHA-1 (FIPS 180-1) with the classic init / update / final interface. A context belongs to one caller.

inline constexpr std::size_t SHA1_DIGEST_LENGTH = 20;
inline constexpr std::size_t SHA1_BLOCK_LENGTH = 64;

struct SHA1_CTX {
    std::uint32_t state[5];
    std::uint32_t count[2];  // bit count: [0] low word, [1] high word
    std::uint8_t buffer[SHA1_BLOCK_LENGTH];
};

// The initial state and a zero count.
void SHA1Init(SHA1_CTX* context);
// Adds `length` bytes; every full 64-byte block is compressed as it fills.
void SHA1Update(SHA1_CTX* context, const std::uint8_t* data, std::uint32_t length);
// Pads, writes the 20-byte digest big-endian and wipes the context.
void SHA1Final(std::uint8_t digest[SHA1_DIGEST_LENGTH], SHA1_CTX* context);
