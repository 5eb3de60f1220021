/*
 * Keeps the system's user notifications and the unviewed counts in step with the feed. Feed events
 * rebuild the set of unviewed alert keys, then queue work on the main queue that recounts and
 * synchronizes: outdated notifications are removed and, where the preferences allow, new alerts or
 * a summary are delivered. Activations travel the other way, from the system centre to the
 * companion's window. The key sets are guarded by the instance lock, while the single service and
 * a notification parked at launch live in static state under locks of their own.
 */
#include "sidelook/notifications/UserNotificationService.h"

#include <algorithm>
#include <exception>

#include "app/ZKPUserCompanyContext.h"
#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "config/ZKPAppConfig.h"
#include "preferences/ConfigurationPreferencesController.h"
#include "sidelook/SidelookCompanion.h"
#include "sidelook/SidelookText.h"
#include "sidelook/activity/FeedItem.h"
#include "sidelook/activity/ZKNNotificationsController.h"
#include "sidelook/menubar/StatusItemController.h"
#include "sidelook/menubar/StatusItemWindowControllerInterface.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "utilities/ZKPLogger.h"
#include "zkw/activityFeed/v1/ZKWMacActivityFeedService.h"

namespace {

// Never destroyed, so that no process-exit order can reach a centre or observers already gone.
struct Shared {
    // Recursive, so code reached while the service is being created can ask for the service again
    // on the same thread.
    std::recursive_mutex classLock;
    std::shared_ptr<UserNotificationService> service;
    // Taken inside classLock while the service is set up, so never take classLock while holding
    // this one.
    base::Mutex startupLock;
    std::shared_ptr<sys::UserNotification> startup;
};

Shared& shared() {
    static auto* state = new Shared;
    return *state;
}

// Looks without creating: null before the first sharedNotificationService call and again after
// cleanup.
std::shared_ptr<UserNotificationService> existingService() {
    std::lock_guard lock(shared().classLock);
    return shared().service;
}

using sidelook::feedController;
using sidelook::localized;

// A text looked up with itself as key: a missing entry gives the text.
std::string localizedText(const std::string& text) { return localized(text, ""); }

// A missing count reads as 0, which alertNotification relies on for its freshly made, empty
// summary.
std::uint64_t alertCountOf(const sys::UserNotification& notification) {
    const base::Value& count = notification.userInfo.get(UserNotificationService::kAlertCountKey);
    return count.isNull() ? 0 : static_cast<std::uint64_t>(count.integerValue());
}

}  // namespace

// Singleton ------------------------------------------------------------------------------------------------

std::shared_ptr<UserNotificationService> UserNotificationService::sharedNotificationService() {
    std::lock_guard lock(shared().classLock);
    if (shared().service) return shared().service;
    auto service = std::make_shared<UserNotificationService>();
    // Published before the setup steps, so a nested call during them gets this instance instead of
    // building a second one. The steps themselves need the shared owner, as they take weak and
    // shared references to the service.
    shared().service = service;
    service->registerForNotifications();
    service->setupUserNotification();
    // Nothing is announced until the user switches a user-notification preference on again.
    ConfigurationPreferencesController::setShowTransactionsInUserNotifications(false);
    ConfigurationPreferencesController::setShowAlertsInUserNotifications(false);
    ConfigurationPreferencesController::setShowAlertSummaryInUserNotifications(false);
    return service;
}

// The service is moved out under the lock but released only when the function returns. If this was
// the last reference, its destructor then unregisters without classLock held. The next
// sharedNotificationService call builds a new service.
void UserNotificationService::cleanup() {
    std::shared_ptr<UserNotificationService> gone;
    {
        std::lock_guard lock(shared().classLock);
        gone = std::move(shared().service);
    }
    setStartupUserNotification(nullptr);
}

// With a running service, the notification that launched the app is handled like a click.
// Otherwise it is parked until setupUserNotification picks it up. Launch options without a
// notification park null, which clears an earlier one.
void UserNotificationService::checkForUserNotification(const std::optional<base::Dictionary>& launchOptions) {
    if (!launchOptions) return;
    auto notification = launchOptions->get(sys::kLaunchUserNotificationKey).asObjectOf<sys::UserNotification>();
    auto service = existingService();
    if (notification && service) {
        service->userNotificationCenterDidActivateNotification(sys::UserNotificationCenter::defaultCenter(), notification);
    } else {
        setStartupUserNotification(std::move(notification));
    }
}

std::shared_ptr<sys::UserNotification> UserNotificationService::startupUserNotification() {
    std::lock_guard lock(shared().startupLock);
    return shared().startup;
}

void UserNotificationService::setStartupUserNotification(std::shared_ptr<sys::UserNotification> notification) {
    std::lock_guard lock(shared().startupLock);
    shared().startup = std::move(notification);
}

// The feed key is tested first, so a notification carrying both a feed key and an alert count is a
// feed item.
std::int64_t UserNotificationService::getUserNotificationType(const std::shared_ptr<sys::UserNotification>& notification) {
    if (!notification) return kTypeOther;
    if (!notification->userInfo.get(FEED_NOTIFICATION_KEY).isNull()) return kTypeFeedItem;
    if (!notification->userInfo.get(kAlertCountKey).isNull()) return kTypeAlertSummary;
    return kTypeOther;
}

// Life cycle -----------------------------------------------------------------------------------------------

UserNotificationService::UserNotificationService() { createDateFormatter(); }

UserNotificationService::~UserNotificationService() {
    unregisterForNotifications();
    unregisterForNotificationCenter();
}

void UserNotificationService::createDateFormatter() { dateFormatter_ = std::make_unique<base::DateFormatter>(); }

// Must run after construction: inside the constructor weak_from_this is empty and the callbacks
// would never find the service. Strong captures would make the service keep itself alive through
// its own observations.
void UserNotificationService::registerForNotifications() {
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<UserNotificationService> weak = weak_from_this();
    observations_.push_back(center.addObserver(ZKN_UNVIEWED_NOTIFICATION_COUNT_CHANGED, nullptr, [weak](const base::Notification& n) {
        if (auto self = weak.lock()) self->numberOfNewAlertsDidChange(n);
    }));
    observations_.push_back(center.addObserver(ZKN_NOTIFICATIONS_DID_SYNC, nullptr, [weak](const base::Notification& n) {
        if (auto self = weak.lock()) self->notificationsDidSync(n);
    }));
}

// The delegate is set first, then a parked launch notification is replayed and cleared so that it
// opens the window once. If the feed or the item can't be found, the window is still asked for,
// without an item. The closing synchronization doesn't ask for a summary.
void UserNotificationService::setupUserNotification() {
    sys::UserNotificationCenter::defaultCenter().setDelegate(shared_from_this());
    if (auto startup = startupUserNotification()) {
        auto feed = feedController();
        showAlert(feed ? feed->findFeedItemFromUserNotification(startup) : nullptr);
        setStartupUserNotification(nullptr);
    }
    synchronizeWithUserNotifications(false);
}

void UserNotificationService::unregisterForNotifications() { observations_.clear(); }

void UserNotificationService::unregisterForNotificationCenter() {
    auto& center = sys::UserNotificationCenter::defaultCenter();
    // While this service is being destroyed its weak reference no longer locks.
    auto delegate = center.delegate();
    // An expired delegate may be this very service, so it is cleared too; another live object that
    // has taken over as delegate stays.
    if (!delegate || delegate.get() == static_cast<sys::UserNotificationCenterDelegate*>(this)) center.setDelegate(nullptr);
}

// Keys and counts ------------------------------------------------------------------------------------------

void UserNotificationService::updateNewAlerts() {
    auto feed = feedController();
    std::lock_guard lock(lock_);
    // Emptied before the feed check, so without a feed there are no new alerts rather than
    // outdated ones.
    alertIDsNew_.clear();
    if (!feed) return;
    for (const auto& item : feed->notificationsArray())
        if (!item->isViewed()) alertIDsNew_.insert(item->key());
}

// A preference that is off hides its keys from the count but doesn't drop them. With 2
// transactions and 3 alerts, switching transactions off gives {0, 3}, and switching them on again
// gives {2, 3}.
std::pair<std::uint64_t, std::uint64_t> UserNotificationService::badgeCounts() const {
    const bool transactions = ConfigurationPreferencesController::showTransactionsOnBadge();
    const bool alerts = ConfigurationPreferencesController::showAlertsOnBadge();
    std::lock_guard lock(lock_);
    return {transactions ? transactionIDsNew_.size() : 0, alerts ? alertIDsNew_.size() : 0};
}

// The stored total follows the badge preferences, whereas the synchronization after it works from
// the full set of new alerts. An absent argument means no summary.
void UserNotificationService::updateNumberOfUserNotifications(std::optional<bool> showSummary) {
    const auto [transactions, alerts] = badgeCounts();
    numberOfUserNotifications_ = transactions + alerts;
    synchronizeWithUserNotifications(showSummary.value_or(false));
}

// The keys of presented alerts are kept, so clearing doesn't make alerts already shown appear a
// second time.
void UserNotificationService::clearNotifications() {
    {
        std::lock_guard lock(lock_);
        transactionIDsNew_.clear();
        alertIDsNew_.clear();
    }
    // Called after the lock is released, because updateNumberOfUserNotifications leads to
    // badgeCounts and alertIDsNew, which take it themselves.
    rebuildFeedItems();
    updateNumberOfUserNotifications(false);
}

bool UserNotificationService::hasItemBeenPresented(const FeedItem& item) const {
    std::lock_guard lock(lock_);
    return presentedAlerts_.contains(item.key());
}

// Adds one key at a time; delivering a summary instead replaces the whole set with the current new
// alerts.
void UserNotificationService::recordItemHasBeenPresented(const FeedItem& item) {
    std::lock_guard lock(lock_);
    presentedAlerts_.insert(item.key());
}

// Returned by value, as are the other key sets, so the caller can read its copy without the lock.
UserNotificationService::Keys UserNotificationService::transactionIDsNew() const {
    std::lock_guard lock(lock_);
    return transactionIDsNew_;
}

void UserNotificationService::setTransactionIDsNew(Keys keys) {
    std::lock_guard lock(lock_);
    transactionIDsNew_ = std::move(keys);
}

UserNotificationService::Keys UserNotificationService::alertIDsNew() const {
    std::lock_guard lock(lock_);
    return alertIDsNew_;
}

void UserNotificationService::setAlertIDsNew(Keys keys) {
    std::lock_guard lock(lock_);
    alertIDsNew_ = std::move(keys);
}

UserNotificationService::Keys UserNotificationService::presentedAlerts() const {
    std::lock_guard lock(lock_);
    return presentedAlerts_;
}

// Synchronization ------------------------------------------------------------------------------------------

bool UserNotificationService::processNotificationsInArray(const Notifications& notifications, Notifications& stale,
                                                          std::vector<std::shared_ptr<FeedItem>>& presented,
                                                          std::uint64_t newAlerts,
                                                          const ZKNNotificationsController& feed) const {
    // Sorts the notifications without removing any: feed items still in the feed go to presented,
    // outdated or unknown ones to stale, and the result tells whether a summary that still holds
    // was found. The caller does the removing, since only it knows whether the list was delivered
    // or scheduled.
    bool currentSummary = false;
    for (const auto& notification : notifications) {
        switch (getUserNotificationType(notification)) {
            case kTypeFeedItem:
                if (auto item = feed.findFeedItemFromUserNotification(notification)) presented.push_back(std::move(item));
                else stale.push_back(notification);  // its item left the feed
                break;
            case kTypeAlertSummary:
                // A summary holds only for the exact count it announced. With 3 new alerts, one
                // made for 3 stays and one made for 2 is stale; with none new, or with the
                // preference off, it is stale whatever its count.
                if (alertCountOf(*notification) == newAlerts && newAlerts != 0 &&
                    ConfigurationPreferencesController::showAlertSummaryInUserNotifications())
                    currentSummary = true;
                else
                    stale.push_back(notification);
                break;
            default: stale.push_back(notification);
        }
    }
    return currentSummary;
}

void UserNotificationService::synchronizeWithUserNotifications(bool showSummary) {
    auto feed = feedController();
    // Without a feed no item could be matched, so the existing notifications are left as they are.
    if (!feed) return;
    auto& center = sys::UserNotificationCenter::defaultCenter();
    Notifications stale;
    std::vector<std::shared_ptr<FeedItem>> presented;
    // Read once, so that both passes judge summaries against the same number.
    const std::uint64_t newAlerts = alertIDsNew().size();

    const Notifications delivered = center.deliveredNotifications();
    const bool deliveredSummary = processNotificationsInArray(delivered, stale, presented, newAlerts, *feed);
    for (const auto& notification : stale) center.removeDeliveredNotification(notification);
    // Emptied between the passes, so the delivered ones just removed aren't handed to the
    // scheduled removal as well. The presented list, in contrast, gathers items from both passes.
    stale.clear();
    const bool scheduledSummary = processNotificationsInArray(center.scheduledNotifications(), stale, presented, newAlerts, *feed);
    for (const auto& notification : stale) center.removeScheduledNotification(notification);

    // Remembered beyond this call: once the user dismisses such a notification, the system no
    // longer lists it, and this record is what stops the item from being delivered again.
    for (const auto& item : presented) recordItemHasBeenPresented(*item);

    if (ConfigurationPreferencesController::showAlertsInUserNotifications()) {
        const FeedItem::Items items = feed->notificationsArray();
        for (const auto& item : items) {
            if (std::find(presented.begin(), presented.end(), item) != presented.end()) continue;
            if (item->isViewed() || hasItemBeenPresented(*item)) continue;
            // Recorded by the next synchronization, which finds it among the delivered ones.
            center.deliverNotification(item->userNotification());
        }
    }

    // A summary is delivered only on request, and only if neither pass found one that still holds.
    if (showSummary && !deliveredSummary && !scheduledSummary && newAlerts != 0 &&
        ConfigurationPreferencesController::showAlertSummaryInUserNotifications()) {
        auto summary = alertNotification();
        bool deliver = false;
        // alertNotification reads the count afresh, and it may have dropped to 0 since the check
        // above. The title is then empty and nothing is delivered.
        if (!summary->title.empty()) {
            std::lock_guard lock(lock_);
            // The keys are compared, not their number: after a summary for alerts A and B, the
            // same pair stays quiet, while A and C are announced. Comparing and recording under
            // one lock keeps two callers from both announcing the same set; the delivery waits
            // until the lock is released.
            if (alertIDsNew_ != presentedAlerts_) {
                presentedAlerts_ = alertIDsNew_;
                deliver = true;
            }
        }
        if (deliver) center.deliverNotification(summary);
    }
}

// One summary object is reused. Its texts are rebuilt only when the count changes, but the
// delivery date is renewed on each call. Going from 1 to 3 alerts switches to the plural texts
// with 3 in the title; dropping to 0 leaves title and body empty.
std::shared_ptr<sys::UserNotification> UserNotificationService::alertNotification() {
    if (!alertNotification_) alertNotification_ = std::make_shared<sys::UserNotification>();
    auto& summary = *alertNotification_;
    const std::uint64_t alerts = alertIDsNew().size();
    if (alerts != alertCountOf(summary)) {
        std::string title;
        std::string body;
        if (alerts == 1) {
            title = localized("SIDELOOK.1_ALERT.TITLE", "1 New Alert");
            body = localized("SIDELOOK.1_ALERT.BODY", "A new or updated alert is now in %@.");
        } else if (alerts >= 2) {
            title = base::format(localized("SIDELOOK.NEW_ALERT.TITLE", "%lu New Alerts"), static_cast<unsigned long>(alerts));
            body = localized("SIDELOOK.NEW_ALERT.BODY", "New or updated alerts are now in %@.");
        }
        // The body still holds a placeholder for the application name, filled in here; at 0 alerts
        // there is no body to format.
        if (alerts >= 1) body = base::format(body, localized("APPLICATION.NAME", "Zelkara"));
        summary.title = std::move(title);
        summary.informativeText = std::move(body);
        summary.userInfo = base::Dictionary();
        // Stored for two readers: the comparison above on the next call, and
        // processNotificationsInArray when it meets this summary in the centre.
        summary.userInfo.set(std::string(kAlertCountKey), base::Value(static_cast<std::int64_t>(alerts)));
    }
    summary.deliveryDate = base::Clock::now();
    return alertNotification_;
}

// Notification handlers ------------------------------------------------------------------------------------

void UserNotificationService::reportException(const std::string& what, const std::string& selector) const {
    // Without a tracker the exception is dropped, so the handlers can call this unconditionally.
    if (auto tracker = ZKNAnalyticsWebTrackerInterface::shared()) tracker->trackException(what, className(), selector);
}

void UserNotificationService::numberOfNewAlertsDidChange(const base::Notification&) {
    try {
        // The keys are refreshed at once, while counting and synchronizing wait for the main
        // queue. No summary is requested here; that is left to notificationsDidSync.
        updateNewAlerts();
        std::weak_ptr<UserNotificationService> weak = weak_from_this();
        base::DispatchQueue::main()->async([weak] {
            if (auto self = weak.lock()) self->updateNumberOfUserNotifications(false);
        });
    } catch (const std::exception& e) {
        reportException(e.what(), "numberOfNewAlertsDidChange:");
    }
}

void UserNotificationService::notificationsDidSync(const base::Notification&) {
    try {
        auto feed = feedController();
        // During a refresh the feed may still change, so its contents aren't announced yet. A
        // missing feed doesn't stop the handler: the alert keys are then emptied and the count
        // follows.
        if (feed && feed->isRefreshing()) return;
        updateNewAlerts();
        rebuildFeedItems();
        std::weak_ptr<UserNotificationService> weak = weak_from_this();
        base::DispatchQueue::main()->async([weak] {
            // A finished sync is the one event here that asks for a summary.
            if (auto self = weak.lock()) self->updateNumberOfUserNotifications(true);
        });
    } catch (const std::exception& e) {
        ZKP_LOG_WARNING(base::format("Exception caught in notificationsDidSync: %@", std::string(e.what())));
        reportException(e.what(), "notificationsDidSync:");
    }
}

// Clicks ---------------------------------------------------------------------------------------------------

void UserNotificationService::showAlert(const std::shared_ptr<FeedItem>& item) {
    // Does nothing until both the companion and its window controller exist. A null item asks for
    // the window without a particular alert.
    auto companion = StatusItemController::sharedMenuBarController();
    if (companion && companion->statusItemWindowController()) companion->statusItemWindowController()->showAlert(item);
}

void UserNotificationService::showAlerts(std::uint64_t count) {
    (void)count;  // the window shows the whole feed
    showAlert(nullptr);
}

// Also called by checkForUserNotification for a launch notification when the service already runs.
// Standard exceptions are reported here and don't reach the caller.
void UserNotificationService::userNotificationCenterDidActivateNotification(
    sys::UserNotificationCenter& center, const std::shared_ptr<sys::UserNotification>& notification) {
    if (!notification) return;
    try {
        switch (getUserNotificationType(notification)) {
            case kTypeFeedItem: {
                auto feed = feedController();
                // An item that has left the feed gives null, and the window is asked for all the
                // same.
                showAlert(feed ? feed->findFeedItemFromUserNotification(notification) : nullptr);
                break;
            }
            case kTypeAlertSummary:
                showAlerts(alertCountOf(*notification));
                center.removeScheduledNotification(notification);
                break;
            default: center.removeScheduledNotification(notification);
        }
    } catch (const std::exception& e) {
        reportException(e.what(), "userNotificationCenter:didActivateNotification:");
    }
}

// Tool tip -------------------------------------------------------------------------------------------------

std::optional<std::string> UserNotificationService::tooltip() {
    auto companion = StatusItemController::sharedMenuBarController();
    std::optional<base::Date> lastUpdated;
    if (auto context = companion ? companion->userCompanyContext() : nullptr)
        lastUpdated = context->readUserCompanyData(FEED_LAST_UPDATED_DATE).asDate();
    // These are the badge's counts, so a kind switched off for the badge is missing from the tool
    // tip too.
    const auto [transactions, alerts] = badgeCounts();
    // No tool tip at all without a companion or a logged-in user, as opposed to one with only the
    // update line.
    if (!companion || !companion->isLoggedIn()) return std::nullopt;

    // Builds up to three lines, adding a line break only after existing text. With 2 transactions
    // and 1 alert these are "New Transactions: 2", "Unread Alerts: 1" and the update line; with
    // both counts 0 the update line stands alone.
    std::string text;
    if (transactions != 0)
        text += base::format(localizedText("New Transactions: %lu"), static_cast<unsigned long>(transactions));
    if (alerts != 0) {
        if (!text.empty()) text += "\n";
        text += base::format(localizedText("Unread Alerts: %lu"), static_cast<unsigned long>(alerts));
    }
    if (!text.empty()) text += "\n";

    auto feed = companion->notificationsController();
    // A running refresh takes precedence over a stored date, and "Never" appears only when no date
    // is stored and no refresh is running.
    if (feed && feed->isRefreshing()) text += localizedText("Last Updated: Currently Refreshing\u2026");
    else if (!lastUpdated) text += localizedText("Last Updated: Never");
    else text += sidelook::lastUpdatedText(dateFormatter(), *lastUpdated, "'Last Updated:' MM/dd/yyyy 'at' h:mm a ", "Last Updated: %@");
    return text;
}
