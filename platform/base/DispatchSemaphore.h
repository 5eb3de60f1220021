#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "base/SequenceChecker.h"

namespace base {

// A counting semaphore.
class DispatchSemaphore {
public:
    explicit DispatchSemaphore(std::int64_t value = 0) : value_(value) {}
    static std::shared_ptr<DispatchSemaphore> make(std::int64_t value = 0) {
        return std::make_shared<DispatchSemaphore>(value);
    }

    // Answers whether a waiter was woken.
    bool signal();
    // Blocks until the count is positive (then takes one) or `timeoutSeconds` of real time passed (negative:
    // no limit); answers whether it took one.
    bool wait(double timeoutSeconds = -1);

private:
    base::Mutex mutex_;
    std::condition_variable_any cv_;
    std::int64_t value_;
    std::int64_t waiters_ = 0;
};

}  // namespace base
