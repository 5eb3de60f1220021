#pragma once

#include <cstdint>

#include "base/Date.h"

namespace base {

// Every clock read goes through here so that tests can install a virtual clock.
class Clock {
public:
    // Wall-clock now.
    static Date now();
    // Monotonic nanoseconds (arbitrary origin).
    static std::int64_t monotonicNanos();
};

}  // namespace base
