/*
 * Keeps a process-wide record of posted notices and passes each one to an optional listener. One
 * mutex guards both the record and the listener; the record grows until it is cleared.
 */
#include "sys/DistributedNotificationCenter.h"

namespace sys {

DistributedNotificationCenter& DistributedNotificationCenter::defaultCenter() {
    static DistributedNotificationCenter center;
    return center;
}

void DistributedNotificationCenter::postNotificationName(std::string name, std::string object) {
    std::function<void(const Notice&)> listener;
    Notice notice{std::move(name), std::move(object)};
    {
        std::lock_guard lock(mutex_);
        notices_.push_back(notice);
        listener = listener_;
    }
    // Called on a copy after the lock is released, so a listener may post, read the record or
    // replace itself without deadlock.
    if (listener) listener(notice);
}

std::vector<DistributedNotificationCenter::Notice> DistributedNotificationCenter::recordedNotices() const {
    std::lock_guard lock(mutex_);
    return notices_;
}

void DistributedNotificationCenter::clearRecordedNotices() {
    std::lock_guard lock(mutex_);
    notices_.clear();
}

void DistributedNotificationCenter::setListener(std::function<void(const Notice&)> listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

}  // namespace sys
