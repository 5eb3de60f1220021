#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Object.h"
#include "base/ObserverToken.h"
#include "base/RecursiveLock.h"
#include "base/Value.h"
#include "sidelook/activity/FeedItem.h"
#include "sidelook/activity/RefreshService.h"
#include "sys/UserNotification.h"
#include "zkw/activityFeed/ZKNNotificationsControllerInterface.h"
#include "zkw/services/VexoServiceDelegate.h"

namespace base {
class Timer;
}
class DTXFeedService;
class VexoService;
class ZKPUserCompanyContext;

inline constexpr std::string_view ZKN_NOTIFICATIONS_DID_SYNC = "ZKN_NOTIFICATIONS_DID_SYNC";
inline constexpr std::string_view ZKN_NOTIFICATIONS_SYNC_FAILED = "ZKN_NOTIFICATIONS_SYNC_FAILED";
// Object: the new unviewed count (a base::Value number).
inline constexpr std::string_view ZKN_UNVIEWED_NOTIFICATION_COUNT_CHANGED = "ZKN_NEW_NOTIFICATION_COUNT_CHANGED";

// The companion's activity feed: asks every enabled feed service for its records, waits for all answers,
// merges the new items by key, sorts the feed newest first, keeps it in the encrypted archive
// "Notifications.archive" of the user and company, and announces the unviewed count. Its refresh timer
// runs while the companion is signed in; a cycle runs only while the front session is authorized.
// Main thread; the collection of answers holds the controller's own lock.
class ZKNNotificationsController : public base::Object,
                                   public VexoServiceDelegate,
                                   public ZKNNotificationsControllerInterface,
                                   public std::enable_shared_from_this<ZKNNotificationsController> {
public:
    // A feed service class: its name and how to make one (none for the bank-feed count service).
    struct ServiceClass {
        std::string name;
        std::function<std::shared_ptr<VexoService>()> make;
    };

    static constexpr std::string_view kArchiveFileName = "Notifications.archive";
    static constexpr std::string_view kArchiveKey = "notificationsArray";
    static constexpr std::string_view kDTXServiceClassName = "DTXFeedService";
    // How long after the services' own request time-out a cycle still waiting for answers ends as failed.
    static constexpr double kCycleTimeoutMargin = 30.0;

    // Observes its notifications, makes the refresh timer (not started) and the enabled services.
    static std::shared_ptr<ZKNNotificationsController> make();
    ZKNNotificationsController();
    ~ZKNNotificationsController() override;
    std::string className() const override { return "ZKNNotificationsController"; }

    void setupServices();
    void refreshNotificationsNow();
    void processNotifications(const base::Array& records, std::int64_t feedSource) override;
    void serviceRetrievedResponse(const std::shared_ptr<VexoService>& service,
                                  const std::shared_ptr<VexoServiceResponse>& response) override;
    void serviceFailedWithError(const std::shared_ptr<VexoService>& service, const base::Error& error) override;

    void updateNotificationsArray();
    void updateUnviewedNotificationsCount();
    void initializeNotificationsArrays();
    // Writes the archive now (atomically).
    void saveDataToDisk();
    // Writes the archive once when the current run-loop turn ends, however often it is asked.
    void setNeedsSaveDataToDisk();
    void closeFeed();
    void resetFeed();
    void clearAndRefreshFeed();
    void deletePersistentData();
    void deleteUserCompanyData();
    // "<user and company folder>/Notifications.archive"; none before a company is chosen.
    std::optional<std::string> pathForDataFile() const;

    std::shared_ptr<FeedItem> findFeedItemFromUserNotification(const std::shared_ptr<sys::UserNotification>& notification) const;
    static std::int64_t getFeedSourceType(const std::shared_ptr<VexoService>& service);
    void initializeFeedRefreshedArray();

    // The singleton rules of the merge (names spelled so).
    std::optional<std::size_t> getSingletonFeedItemIndexFromNotifcationsArray() const;
    bool isFeedItemValueEqualsCurrentSingletonItem(const FeedItem& item) const;
    void removeSingletonFeedItemFromNotifcationsArray();

    const FeedItem::Items& notificationsArray() const { return notificationsArray_; }
    void setNotificationsArray(FeedItem::Items items) { notificationsArray_ = std::move(items); }
    std::int64_t unviewedNotificationsCount() const { return unviewedNotificationsCount_; }
    void setUnviewedNotificationsCount(std::int64_t count) { unviewedNotificationsCount_ = count; }
    const std::optional<base::Date>& lastInitiatedRefresh() const { return lastInitiatedRefresh_; }
    void setLastInitiatedRefresh(std::optional<base::Date> date) { lastInitiatedRefresh_ = date; }
    const std::shared_ptr<RefreshService>& refreshService() const { return refreshService_; }
    void setRefreshService(std::shared_ptr<RefreshService> service) { refreshService_ = std::move(service); }
    bool isRefreshRequired() const override { return isRefreshRequired_.load(); }
    void setIsRefreshRequired(bool required) { isRefreshRequired_ = required; }
    bool useMockData() const { return useMockData_.load(); }
    void setUseMockData(bool mock) { useMockData_ = mock; }
    std::size_t feedRefreshedCount() const { return feedRefreshed_; }
    const base::Array& unprocessedNotifications() const { return unprocessedNotifications_; }
    const std::vector<ServiceClass>& enabledServiceClasses() const { return enabledServiceClasses_; }
    void setEnabledServiceClasses(std::vector<ServiceClass> classes) { enabledServiceClasses_ = std::move(classes); }
    const std::shared_ptr<DTXFeedService>& dtxFeedService() const { return dtxFeedService_; }
    void setDTXFeedService(std::shared_ptr<DTXFeedService> service) { dtxFeedService_ = std::move(service); }
    const std::shared_ptr<VexoService>& vexoService() const { return vexoService_; }
    void setVexoService(std::shared_ptr<VexoService> service) { vexoService_ = std::move(service); }
    bool isRefreshing() const { return isRefreshing_.load(); }
    void setIsRefreshing(bool refreshing) { isRefreshing_ = refreshing; }

private:
    void observeNotifications();
    // Collects one answer; a failed answer may complete the cycle but never as a successful refresh.
    void collect(const base::Array& records, std::int64_t feedSource, bool failed);
    // Ends a cycle that has not had all its answers within the request time-out and the margin.
    void cycleTimedOut(std::uint64_t cycle);
    void endCycleAsFailed();
    void emptyFeedAndRecount();
    static bool isFrontSessionAuthorized();

    FeedItem::Items notificationsArray_;
    std::int64_t unviewedNotificationsCount_ = 0;
    std::optional<base::Date> lastInitiatedRefresh_;
    std::shared_ptr<RefreshService> refreshService_;
    std::atomic<bool> isRefreshRequired_{false};
    std::atomic<bool> useMockData_{false};
    std::size_t feedRefreshed_ = 0;  // answers of the running cycle
    base::Array unprocessedNotifications_;
    std::vector<ServiceClass> enabledServiceClasses_;
    std::shared_ptr<DTXFeedService> dtxFeedService_;
    std::shared_ptr<VexoService> vexoService_;
    std::atomic<bool> isRefreshing_{false};

    base::RecursiveLock lock_{"ZKNNotificationsController"};
    std::uint64_t cycle_ = 0;
    std::shared_ptr<base::Timer> cycleTimer_;
    bool saveScheduled_ = false;
    std::vector<base::ObserverToken> observations_;
};
