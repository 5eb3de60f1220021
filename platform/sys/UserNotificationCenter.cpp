/*
 * Keeps notifications in two lists, scheduled and delivered, and mirrors the presented ones to the
 * desktop's notification service. A timer moves a scheduled notification into delivery, where the
 * delegate may decide on its presentation and is told of the result. Numeric tokens link a
 * notification to its desktop banner, so a click there finds its way back to the delegate.
 */
#include "sys/UserNotificationCenter.h"

#include <algorithm>

#include "base/Clock.h"
#include "base/RunLoop.h"
#include "sys/DesktopNotifications.h"
#include "ui/Application.h"

namespace sys {

UserNotificationCenter& UserNotificationCenter::defaultCenter() {
    static UserNotificationCenter centre;
    return centre;
}

UserNotificationCenter::UserNotificationCenter() = default;
UserNotificationCenter::~UserNotificationCenter() = default;

void UserNotificationCenter::reset() {
    // Timers are stopped before their entries go, so none delivers after the reset. nextToken_ is
    // left alone, so later banners don't reuse earlier numbers.
    for (auto& s : scheduled_) s.timer->invalidate();
    scheduled_.clear();
    delivered_.clear();
    delegate_.reset();
    desktop_.reset();
    desktopLooked_ = false;
    tokens_.clear();
}

DesktopNotifications* UserNotificationCenter::desktop() {
    // The connection is tried once, on first need; a null result is remembered too, until reset()
    // clears the flag.
    if (!desktopLooked_) {
        desktopLooked_ = true;
        desktop_ = DesktopNotifications::connectToSessionBus([this](std::uint64_t token) { activateFromDesktop(token); });
    }
    return desktop_.get();
}

void UserNotificationCenter::closeOnDesktop(const UserNotification* notification) {
    auto it = tokens_.find(notification);
    if (it == tokens_.end()) return;
    // Uses desktop_ rather than desktop(), so closing a banner never opens a connection.
    if (desktop_) desktop_->close(it->second);
    tokens_.erase(it);
}

void UserNotificationCenter::activateFromDesktop(std::uint64_t token) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    for (const auto& n : delivered_) {
        auto it = tokens_.find(n.get());
        if (it != tokens_.end() && it->second == token) {
            (void)activate(n);  // delivered, so it answers true
            // Leaves the loop at once, since the delegate may have changed delivered_ during the
            // call.
            return;
        }
    }
}

void UserNotificationCenter::deliverNotification(const std::shared_ptr<UserNotification>& notification) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (!notification) return;
    // Delivering the same object again moves it to the end of the list instead of duplicating it.
    // Its token stays, so a repeated show reuses the number.
    std::erase(delivered_, notification);
    notification->deliveryDate = base::Clock::now();
    auto d = delegate();
    // An inactive application presents without asking the delegate. An active one presents only if
    // a delegate agrees, so without a delegate it stays off screen.
    notification->presented = !ui::Application::shared().isActive() ||
                              (d && d->userNotificationCenterShouldPresentNotification(*this, notification));
    delivered_.push_back(notification);
    if (!notification->presented) {
        // A redelivery that isn't presented takes down the banner left by an earlier one.
        closeOnDesktop(notification.get());
    } else if (DesktopNotifications* shown = desktop()) {
        // try_emplace keeps an existing token, and the counter moves on only when a new one was
        // used.
        auto [it, added] = tokens_.try_emplace(notification.get(), nextToken_);
        if (added) ++nextToken_;
        std::string body = notification->subtitle;
        if (!body.empty() && !notification->informativeText.empty()) body += "\n";
        body += notification->informativeText;
        shown->show(it->second, notification->title, body);
    }
    if (d) d->userNotificationCenterDidDeliverNotification(*this, notification);
}

void UserNotificationCenter::scheduleNotification(const std::shared_ptr<UserNotification>& notification) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (!notification) return;
    // Scheduling again replaces the pending entry, so one notification has at most one timer.
    removeScheduledNotification(notification);
    base::Date when = notification->deliveryDate.value_or(base::Clock::now());
    // A date in the past gives no delay: with now at 100 and the date at 90, max(0, -10) is 0. A
    // missing date counts as now.
    double delay = std::max(0.0, when.timeIntervalSince1970() - base::Clock::now().timeIntervalSince1970());
    std::weak_ptr<UserNotification> weak = notification;
    auto timer = base::Timer::make(delay, false, [this, weak](base::Timer&) {
        // The timer holds only a weak reference, while scheduled_ owns the notification. The local
        // n keeps it alive once its entry is erased, until delivery takes over.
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
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (std::erase(delivered_, notification)) closeOnDesktop(notification.get());
}

void UserNotificationCenter::removeAllDeliveredNotifications() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    // Banners are closed before the list is cleared, because tokens_ is keyed by the addresses of
    // the objects the list keeps alive.
    for (const auto& n : delivered_) closeOnDesktop(n.get());
    delivered_.clear();
}

void UserNotificationCenter::removeScheduledNotification(const std::shared_ptr<UserNotification>& notification) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    std::erase_if(scheduled_, [&](const auto& s) {
        if (s.notification != notification) return false;
        // Dropping the entry isn't enough: the run loop was handed the timer as well, and it could
        // still deliver a notification that is kept alive elsewhere.
        s.timer->invalidate();
        return true;
    });
}

bool UserNotificationCenter::activate(const std::shared_ptr<UserNotification>& notification) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    // Only a delivered notification can be activated; a scheduled or removed one answers false.
    // True means it was found, even with no delegate to tell.
    if (std::find(delivered_.begin(), delivered_.end(), notification) == delivered_.end()) return false;
    if (auto d = delegate()) d->userNotificationCenterDidActivateNotification(*this, notification);
    return true;
}

}  // namespace sys
