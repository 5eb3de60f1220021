#include "base/DispatchSemaphore.h"

#include <algorithm>
#include <cmath>
#include <chrono>

namespace base {

bool DispatchSemaphore::signal() {
    std::lock_guard lock(mutex_);
    ++value_;
    bool woke = waiters_ > 0;
    cv_.notify_one();
    return woke;
}

bool DispatchSemaphore::wait(double timeoutSeconds) {
    std::unique_lock lock(mutex_);
    ++waiters_;
    bool taken;
    if (timeoutSeconds < 0) {
        cv_.wait(lock, [&] { return value_ > 0; });
        taken = true;
    } else {
        // Capped (also when no number) so that the clock's nanoseconds do not overflow.
        taken = cv_.wait_for(lock, std::chrono::duration<double>(std::fmin(timeoutSeconds, 1e7)),
                             [&] { return value_ > 0; });
    }
    --waiters_;
    if (taken) --value_;
    return taken;
}

}  // namespace base
