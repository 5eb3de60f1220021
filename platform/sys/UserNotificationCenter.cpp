#include "sys/UserNotificationCenter.h"

#include <algorithm>

#include "base/Clock.h"
#include "base/RunLoop.h"
#include "ui/Application.h"

namespace sys {

UserNotificationCenter& UserNotificationCenter::defaultCenter() {
    static UserNotificationCenter centre;
    return centre;
}

void UserNotificationCenter::reset() {
    for (auto& s : scheduled_) s.timer->invalidate();
    scheduled_.clear();
    delivered_.clear();
    delegate_.reset();
}

void UserNotificationCenter::deliverNotification(const std::shared_ptr<UserNotification>& notification) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (!notification) return;
    std::erase(delivered_, notification);
    notification->deliveryDate = base::Clock::now();
    auto d = delegate();
    notification->presented = !ui::Application::shared().isActive() ||
                              (d && d->userNotificationCenterShouldPresentNotification(*this, notification));
    delivered_.push_back(notification);
    if (d) d->userNotificationCenterDidDeliverNotification(*this, notification);
}

void UserNotificationCenter::scheduleNotification(const std::shared_ptr<UserNotification>& notification) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (!notification) return;
    removeScheduledNotification(notification);
    base::Date when = notification->deliveryDate.value_or(base::Clock::now());
    double delay = std::max(0.0, when.timeIntervalSince1970() - base::Clock::now().timeIntervalSince1970());
    std::weak_ptr<UserNotification> weak = notification;
    auto timer = base::Timer::make(delay, false, [this, weak](base::Timer&) {
        auto n = weak.lock();
        if (!n) return;
        std::erase_if(scheduled_, [&](const auto& s) { return s.notification == n; });
        deliverNotification(n);
    });
    scheduled_.push_back({notification, timer});
    base::RunLoop::main().addTimer(timer, base::kCommonRunLoopModes);
}

std::vector<std::shared_ptr<UserNotification>> UserNotificationCenter::scheduledNotifications() const {
    std::vector<std::shared_ptr<UserNotification>> out;
    for (const auto& s : scheduled_) out.push_back(s.notification);
    return out;
}

void UserNotificationCenter::removeDeliveredNotification(const std::shared_ptr<UserNotification>& notification) {
    std::erase(delivered_, notification);
}

void UserNotificationCenter::removeAllDeliveredNotifications() { delivered_.clear(); }

void UserNotificationCenter::removeScheduledNotification(const std::shared_ptr<UserNotification>& notification) {
    std::erase_if(scheduled_, [&](const auto& s) {
        if (s.notification != notification) return false;
        s.timer->invalidate();
        return true;
    });
}

bool UserNotificationCenter::activate(const std::shared_ptr<UserNotification>& notification) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (std::find(delivered_.begin(), delivered_.end(), notification) == delivered_.end()) return false;
    if (auto d = delegate()) d->userNotificationCenterDidActivateNotification(*this, notification);
    return true;
}

}  // namespace sys
