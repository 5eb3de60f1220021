/*
 * Thin static wrappers over the default notification centre and queue, plus a class check that a
 * handler can run on a received notification's sender before it casts it; a mismatch is logged,
 * not thrown.
 */
#include "utilities/ZKPNotificationHelper.h"

#include "base/Format.h"
#include "base/Notification.h"
#include "base/NotificationCenter.h"
#include "base/NotificationQueue.h"
#include "utilities/ZKPLogger.h"

void ZKPNotificationHelper::post(std::string_view name, const std::shared_ptr<base::Object>& object) {
    base::NotificationCenter::defaultCenter().post(name, object);
}

void ZKPNotificationHelper::enqueue(std::string_view name, const std::shared_ptr<base::Object>& object) {
    // The name is copied into a std::string because posting happens later, when the caller's view
    // may no longer be valid.
    base::NotificationQueue::defaultQueue().enqueue(base::Notification(std::string(name), object),
                                                    base::NotificationQueue::PostingStyle::ASAP);
}

bool ZKPNotificationHelper::notification(const base::Notification& notification, std::string_view selector,
                                         std::string_view expectedClass) {
    // Only a sender posted as a base::Object can be asked for its class.
    const std::shared_ptr<base::Object> object = notification.senderObject();
    // A null sender fails too, so true also promises a non-null object.
    if (object && object->isKindOfClass(expectedClass)) return true;
    // With no sender at all the log reads, for example, "expected ZKPObjectPair, got (null)".
    const std::string actual = object ? object->className() : notification.object ? "(unknown)" : "(null)";
    ZKP_LOG_ERROR(base::format("Notification type check failure:  %@ expected %@, got %@", selector, expectedClass,
                               actual));
    return false;
}
