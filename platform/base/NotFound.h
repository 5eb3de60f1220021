#pragma once

#include <cstdint>
#include <limits>

namespace base {

// What operations that answer an index answer when nothing matches: the largest signed 64-bit value.
inline constexpr std::uint64_t kNotFound = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

}  // namespace base
