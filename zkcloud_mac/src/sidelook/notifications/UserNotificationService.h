#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateFormatter.h"
#include "base/Object.h"
#include "base/ObserverToken.h"
#include "base/SequenceChecker.h"
#include "base/Value.h"
#include "sys/UserNotificationCenter.h"

namespace base {
struct Notification;
}
class FeedItem;
class ZKNNotificationsController;

// Announces the companion's feed through the user notification centre: one banner per new, unviewed
// item and a summary of the new alerts after a completed feed refresh, each behind its preference. Keeps
// the centre's banners in step with the feed, remembers what it announced, opens the drop-down window
// when a banner is clicked, and builds the new-counts tool tip. A process-wide singleton beside the
// status item controller; the two notification handlers run on the posting thread, everything that
// touches the centre on the main thread.
class UserNotificationService : public base::Object,
                                public sys::UserNotificationCenterDelegate,
                                public std::enable_shared_from_this<UserNotificationService> {
public:
    using Keys = std::set<std::string>;
    using Notifications = std::vector<std::shared_ptr<sys::UserNotification>>;

    // Kinds of user notifications.
    static constexpr std::int64_t kTypeFeedItem = 1;
    static constexpr std::int64_t kTypeAlertSummary = 8;
    static constexpr std::int64_t kTypeOther = 14;

    // User-info key of the summary banner: the number of new alerts it announced.
    static constexpr std::string_view kAlertCountKey = "AlertCount";

    std::string className() const override { return "UserNotificationService"; }

    // Made on first use, under a lock on the class.
    static std::shared_ptr<UserNotificationService> sharedNotificationService();
    // Drops the singleton (tests).
    static void cleanup();

    // The launch options' user notification: handled as a click by the service when it exists, else kept
    // until the service sets itself up. Nothing for no options.
    static void checkForUserNotification(const std::optional<base::Dictionary>& launchOptions);
    static std::shared_ptr<sys::UserNotification> startupUserNotification();
    static void setStartupUserNotification(std::shared_ptr<sys::UserNotification> notification);

    // kTypeFeedItem, kTypeAlertSummary or kTypeOther.
    static std::int64_t getUserNotificationType(const std::shared_ptr<sys::UserNotification>& notification);

    UserNotificationService();
    ~UserNotificationService() override;

    void updateNewAlerts();
    void rebuildFeedItems() { updateNewAlerts(); }
    // Counts and synchronizes; the flag (none counts as NO) allows the summary banner.
    void updateNumberOfUserNotifications(std::optional<bool> showSummary);
    void synchronizeWithUserNotifications(bool showSummary);
    void clearNotifications();
    // The summary banner brought up to date.
    std::shared_ptr<sys::UserNotification> alertNotification();
    bool hasItemBeenPresented(const FeedItem& item) const;
    void recordItemHasBeenPresented(const FeedItem& item);
    // Both toggle the drop-down window; the item is not selected and the count is not used.
    void showAlert(const std::shared_ptr<FeedItem>& item);
    void showAlerts(std::uint64_t count);
    // None while not signed in.
    std::optional<std::string> tooltip();

    // sys::UserNotificationCenterDelegate
    void userNotificationCenterDidActivateNotification(sys::UserNotificationCenter& center,
                                                       const std::shared_ptr<sys::UserNotification>& notification) override;
    bool userNotificationCenterShouldPresentNotification(sys::UserNotificationCenter&,
                                                         const std::shared_ptr<sys::UserNotification>&) override {
        return true;
    }

    // Notification handlers.
    void numberOfNewAlertsDidChange(const base::Notification& notification);
    void notificationsDidSync(const base::Notification& notification);

    // Set-up steps.
    void createDateFormatter();
    void registerForNotifications();
    void setupUserNotification();
    void unregisterForNotifications();
    void unregisterForNotificationCenter();

    base::DateFormatter& dateFormatter() { return *dateFormatter_; }
    Keys transactionIDsNew() const;
    void setTransactionIDsNew(Keys keys);
    Keys alertIDsNew() const;
    void setAlertIDsNew(Keys keys);
    Keys presentedAlerts() const;
    std::uint64_t numberOfUserNotifications() const { return numberOfUserNotifications_.load(); }

private:
    // Sorts one list of the centre into stale notifications and presented items; true when it holds a
    // summary of the current count.
    bool processNotificationsInArray(const Notifications& notifications, Notifications& stale,
                                     std::vector<std::shared_ptr<FeedItem>>& presented, std::uint64_t newAlerts,
                                     const ZKNNotificationsController& feed) const;
    std::pair<std::uint64_t, std::uint64_t> badgeCounts() const;
    void reportException(const std::string& what, const std::string& selector) const;

    mutable base::Mutex lock_;
    Keys presentedAlerts_;
    Keys transactionIDsNew_;
    Keys alertIDsNew_;
    std::shared_ptr<sys::UserNotification> alertNotification_;
    std::unique_ptr<base::DateFormatter> dateFormatter_;
    std::atomic<std::uint64_t> numberOfUserNotifications_{0};
    std::vector<base::ObserverToken> observations_;
};
