#pragma once

#include <cstdint>
#include <functional>

#include "base/Date.h"

namespace base {

// Every clock read goes through here so that tests can install a virtual clock.
//
// Under the virtual clock time stands still until a test moves it with `advance`. Run loop timers and
// dispatch timers then fire in fire-date order, each with `now()` equal to its own fire date, and no run
// loop ever sleeps for a timer. Blocking waits with a time-out (semaphores, groups, `waitUntil…`,
// `RunLoop::runUntil(predicate, timeout)`) count real seconds, so a test never hangs on the virtual clock.
class Clock {
public:
    // Wall-clock now (virtual when installed).
    static Date now();
    // Monotonic nanoseconds (arbitrary origin; virtual when installed).
    static std::int64_t monotonicNanos();

    // The virtual clock. `installVirtual` starts it at `start`; `uninstallVirtual` returns to real time.
    static constexpr double kDefaultVirtualStart = 1700000000.0;  // 2023-11-14 22:13:20 UTC
    static void installVirtual(Date start = Date(kDefaultVirtualStart));
    static void uninstallVirtual();
    static bool isVirtual();
    // Moves the virtual clock forward by `seconds` (no-op on the real clock, negative values ignored).
    // Steps through every due timer of the calling thread's run loop and every dispatch timer in
    // fire-date order, setting the clock to each fire date and running that loop's due work at each step
    // (in the loop's current mode while it runs, else the default mode). Other threads' run loops are woken
    // and fire their due timers at their next turn.
    static void advance(double seconds);

    // Installs the virtual clock for the lifetime of the scope.
    class VirtualScope {
    public:
        explicit VirtualScope(Date start = Date(kDefaultVirtualStart)) { installVirtual(start); }
        ~VirtualScope() { uninstallVirtual(); }
        VirtualScope(const VirtualScope&) = delete;
        VirtualScope& operator=(const VirtualScope&) = delete;
    };

    // The random source for jitter: seeded from the system at start; tests seed it or install their own.
    static std::uint64_t randomBits();
    // Uniform in [0, 1).
    static double randomUnit();
    // Uniform in [low, high).
    static double randomBetween(double low, double high);
    static void seedRandom(std::uint64_t seed);
    // Replaces the generator; an empty function restores the default one.
    static void setRandomSource(std::function<std::uint64_t()> source);
};

}  // namespace base
