#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/SequenceChecker.h"
#include "base/Timer.h"
#include "sys/UserNotification.h"

namespace sys {

class DesktopNotifications;
class UserNotificationCenter;

// The centre's delegate; every operation is optional.
class UserNotificationCenterDelegate {
public:
    virtual ~UserNotificationCenterDelegate() = default;
    virtual void userNotificationCenterDidDeliverNotification(UserNotificationCenter&, const std::shared_ptr<UserNotification>&) {}
    // A click on a banner.
    virtual void userNotificationCenterDidActivateNotification(UserNotificationCenter&, const std::shared_ptr<UserNotification>&) {}
    // Asked while the application is in front: whether to show the banner anyway (default no).
    virtual bool userNotificationCenterShouldPresentNotification(UserNotificationCenter&, const std::shared_ptr<UserNotification>&) {
        return false;
    }
};

// The user notification centre, in memory: delivered notifications (oldest first) and scheduled ones,
// which are delivered when their date comes on the main run loop. When the session bus offers the
// desktop's notification service, presented notifications are shown there too, and a click on one
// reaches the delegate. Main thread only.
class UserNotificationCenter {
public:
    static UserNotificationCenter& defaultCenter();
    ~UserNotificationCenter();
    // Empties both lists, drops the delegate and lets go of the desktop's service (tests).
    void reset();

    void setDelegate(const std::shared_ptr<UserNotificationCenterDelegate>& delegate) { delegate_ = delegate; }  // weakly
    std::shared_ptr<UserNotificationCenterDelegate> delegate() const { return delegate_.lock(); }

    // Delivers at once: presented unless the application is active and the delegate declines.
    void deliverNotification(const std::shared_ptr<UserNotification>& notification);
    void scheduleNotification(const std::shared_ptr<UserNotification>& notification);
    const std::vector<std::shared_ptr<UserNotification>>& deliveredNotifications() const { return delivered_; }
    std::vector<std::shared_ptr<UserNotification>> scheduledNotifications() const;
    void removeDeliveredNotification(const std::shared_ptr<UserNotification>& notification);
    void removeAllDeliveredNotifications();
    void removeScheduledNotification(const std::shared_ptr<UserNotification>& notification);
    // A person clicks the delivered banner: the delegate's did-activate.
    bool activate(const std::shared_ptr<UserNotification>& notification);

private:
    UserNotificationCenter();
    DesktopNotifications* desktop();
    void closeOnDesktop(const UserNotification* notification);
    void activateFromDesktop(std::uint64_t token);

    base::SequenceChecker sequence_{base::SequenceChecker::Bind::OnFirstUse};  // main thread only
    std::weak_ptr<UserNotificationCenterDelegate> delegate_;
    std::vector<std::shared_ptr<UserNotification>> delivered_;
    struct Scheduled {
        std::shared_ptr<UserNotification> notification;
        std::shared_ptr<base::Timer> timer;
    };
    std::vector<Scheduled> scheduled_;
    std::unique_ptr<DesktopNotifications> desktop_;
    bool desktopLooked_ = false;
    std::uint64_t nextToken_ = 1;
    std::unordered_map<const UserNotification*, std::uint64_t> tokens_;  // delivered, shown on the desktop
};

}  // namespace sys
