#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Notification.h"

namespace base {

class NotificationCenter;

// Posts notifications through a notification centre now, as soon as possible (at the next turn of the
// owning thread's run loop) or when idle (when that run loop is about to wait), with coalescing: a waiting
// notification that matches on name and/or sender absorbs the new one. One default queue per thread; use a
// queue on its own thread only.
class NotificationQueue {
public:
    enum class PostingStyle { WhenIdle = 1, ASAP = 2, Now = 3 };
    enum Coalescing : unsigned { kCoalesceNone = 0, kCoalesceOnName = 1, kCoalesceOnSender = 2 };

    // The calling thread's queue, posting to the default centre.
    static NotificationQueue& defaultQueue();
    explicit NotificationQueue(NotificationCenter& center);
    ~NotificationQueue();
    NotificationQueue(const NotificationQueue&) = delete;
    NotificationQueue& operator=(const NotificationQueue&) = delete;

    // Coalescing: on name and sender by default. `modes` empty: the default mode. With `Now`, the waiting
    // notifications that match are dropped and the notification is posted at once.
    void enqueue(Notification notification, PostingStyle style,
                 unsigned coalesce = kCoalesceOnName | kCoalesceOnSender,
                 std::vector<std::string> modes = {});
    // Drops the waiting notifications that match `notification` on `coalesce`.
    void dequeueNotificationsMatching(const Notification& notification, unsigned coalesce);
    std::size_t waitingCount() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace base
