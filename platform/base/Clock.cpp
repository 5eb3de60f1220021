#include "base/Clock.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>

#include "base/SequenceChecker.h"
#include "base/detail/TimeDriver.h"

namespace base {
namespace {

std::atomic<bool> gVirtual{false};
std::atomic<double> gVirtualStart{0};
std::atomic<double> gVirtualNow{0};

struct RandomState {
    base::Mutex mutex;
    std::mt19937_64 engine{std::random_device{}()};
    std::function<std::uint64_t()> source;
};

RandomState& randomState() {
    static auto* state = new RandomState;  // lives for the process
    return *state;
}

}  // namespace

Date Clock::now() {
    if (gVirtual.load(std::memory_order_acquire)) return Date(gVirtualNow.load(std::memory_order_acquire));
    using namespace std::chrono;
    return Date(duration<double>(system_clock::now().time_since_epoch()).count());
}

std::int64_t Clock::monotonicNanos() {
    if (gVirtual.load(std::memory_order_acquire)) {
        // Arbitrary origin one day before the virtual start, so values stay positive.
        double elapsed =
            gVirtualNow.load(std::memory_order_acquire) - gVirtualStart.load(std::memory_order_acquire);
        return static_cast<std::int64_t>((elapsed + 86400.0) * 1e9);
    }
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

void Clock::installVirtual(Date start) {
    gVirtualStart.store(start.timeIntervalSince1970(), std::memory_order_release);
    gVirtualNow.store(start.timeIntervalSince1970(), std::memory_order_release);
    gVirtual.store(true, std::memory_order_release);
    detail::wakeAllClockWaiters();
}

void Clock::uninstallVirtual() {
    gVirtual.store(false, std::memory_order_release);
    // Dispatch deadlines set on the virtual clock are past on the real one: they fire (their work is queued)
    // here, not when the timer thread next wakes, by which time another virtual clock may be installed and
    // would reach them as its own.
    (void)detail::fireDueDispatchTimers(now());
    detail::wakeAllClockWaiters();
}

bool Clock::isVirtual() { return gVirtual.load(std::memory_order_acquire); }

void Clock::advance(double seconds) {
    if (!isVirtual() || !(seconds > 0)) return;
    detail::advanceVirtualTime(now().addingTimeInterval(seconds));
}

std::uint64_t Clock::randomBits() {
    auto& state = randomState();
    std::lock_guard lock(state.mutex);
    return state.source ? state.source() : state.engine();
}

double Clock::randomUnit() { return static_cast<double>(randomBits() >> 11) * 0x1.0p-53; }

double Clock::randomBetween(double low, double high) { return low + (high - low) * randomUnit(); }

void Clock::seedRandom(std::uint64_t seed) {
    auto& state = randomState();
    std::lock_guard lock(state.mutex);
    state.engine.seed(seed);
}

void Clock::setRandomSource(std::function<std::uint64_t()> source) {
    auto& state = randomState();
    std::lock_guard lock(state.mutex);
    state.source = std::move(source);
}

namespace detail {

void setVirtualNow(Date now) {
    if (!gVirtual.load(std::memory_order_acquire)) return;
    gVirtualNow.store(now.timeIntervalSince1970(), std::memory_order_release);
}

}  // namespace detail
}  // namespace base
