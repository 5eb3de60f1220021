#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Data.h"

namespace base {

// Bytes from the system's cryptographic random source (getrandom(2)).
void randomBytes(void* out, std::size_t length);
Data randomData(std::size_t length);
std::uint32_t randomUInt32();

// A random (version 4) UUID as upper-case text, 8-4-4-4-12: "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
std::string uuidString();

}  // namespace base
