#pragma once

#include <memory>
#include <string_view>

#include "base/Object.h"

namespace base {
struct Notification;
}

// Posts and enqueues named notifications on the default centre, and checks a received notification's
// object type.
class ZKPNotificationHelper : public base::Object {
public:
    std::string className() const override { return "ZKPNotificationHelper"; }

    // Posts synchronously on the calling thread.
    static void post(std::string_view name, const std::shared_ptr<base::Object>& object);
    // Queues on the calling thread's default notification queue, as soon as possible, coalescing on name
    // and sender; posted when that thread's run loop next turns.
    static void enqueue(std::string_view name, const std::shared_ptr<base::Object>& object);

    // True when the notification's object is of the named class or a subclass; otherwise logs
    // "Notification type check failure:  <selector> expected <class>, got <class>" at the error level and
    // answers false. A sender that was not posted as a base::Object reads as class "(unknown)".
    static bool notification(const base::Notification& notification, std::string_view selector,
                             std::string_view expectedClass);
};
