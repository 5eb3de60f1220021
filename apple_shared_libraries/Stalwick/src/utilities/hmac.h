#pragma once

#include <cstddef>
#include <cstdint>

#include "utilities/sha1.h"

// HMAC-SHA1 (RFC 2104) of `text` under `key`, written to `digest`. A key longer than the 64-byte block is
// replaced by its SHA-1 digest first. The key bytes are only read.
void hmac_sha1(const std::uint8_t* text, std::size_t textLength, const std::uint8_t* key,
               std::size_t keyLength, std::uint8_t digest[SHA1_DIGEST_LENGTH]);
