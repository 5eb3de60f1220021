#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string_view>

#include "base/Data.h"
#include "base/Error.h"

// PBKDF2 (PKCS #5 v2.0) with HMAC-SHA1 as the pseudo-random function: `keyLength` bytes from the password
// and salt after `rounds` iterations. Zero rounds or a zero length fail with the cryptor parameter error.
[[nodiscard]] std::expected<base::Data, base::Error> pkcs5_pbkdf2(std::string_view password,
                                                                  const base::Data& salt,
                                                                  std::uint32_t rounds,
                                                                  std::size_t keyLength);
