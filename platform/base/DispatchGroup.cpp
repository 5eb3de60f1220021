/*
 * Counts outstanding work under one mutex and releases waiters and stored notifications when the
 * count falls to zero. `async` wraps its task in an `enter`/`leave` pair, `notify` stores or
 * queues its task depending on the count, and `wait` sleeps on the condition variable.
 */
#include "base/DispatchGroup.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "base/DispatchQueue.h"
#include "base/Error.h"

namespace base {

std::shared_ptr<DispatchGroup> DispatchGroup::make() {
    return std::shared_ptr<DispatchGroup>(new DispatchGroup);
}

void DispatchGroup::enter() {
    std::lock_guard lock(mutex_);
    ++count_;
}

void DispatchGroup::leave() {
    std::vector<std::pair<std::shared_ptr<DispatchQueue>, std::function<void()>>> ready;
    {
        std::lock_guard lock(mutex_);
        if (count_ == 0) throw InternalInconsistency("Unbalanced call to DispatchGroup::leave");
        if (--count_ == 0) {
            // Taken out under the lock and queued after it is released, so a notification is
            // queued once. With two enters, the first leave brings the count to 1 and the second
            // empties the list.
            ready.swap(notifications_);
            cv_.notify_all();
        }
    }
    for (auto& [queue, task] : ready) queue->async(std::move(task));
}

void DispatchGroup::async(const std::shared_ptr<DispatchQueue>& queue, std::function<void()> task) {
    // Entered before queuing, so a `wait` or `notify` right after this call already counts the
    // task.
    enter();
    auto self = shared_from_this();
    queue->async([self, task = std::move(task)] {
        task();
        self->leave();
    });
}

void DispatchGroup::notify(const std::shared_ptr<DispatchQueue>& queue, std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (count_ > 0) {
            notifications_.emplace_back(queue, std::move(task));
            return;
        }
    }
    queue->async(std::move(task));
}

bool DispatchGroup::wait(double timeoutSeconds) {
    std::unique_lock lock(mutex_);
    if (timeoutSeconds < 0) {
        cv_.wait(lock, [&] { return count_ == 0; });
        return true;
    }
    // Capped (also when no number) so that the clock's nanoseconds do not overflow.
    return cv_.wait_for(lock, std::chrono::duration<double>(std::fmin(timeoutSeconds, 1e7)),
                        [&] { return count_ == 0; });
}

}  // namespace base
