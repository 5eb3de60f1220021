#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Notification.h"
#include "base/Object.h"
#include "base/ObserverToken.h"
#include "base/SequenceChecker.h"
#include "base/Value.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/WindowController.h"
#include "ui/WindowDelegate.h"

namespace base {
class DispatchQueue;
class DispatchTimerSource;
}  // namespace base
namespace ui {
class ArrayController;
class Button;
class LevelIndicator;
class SearchField;
class TextView;
class Window;
}  // namespace ui

// User-default keys of the dashboard.
inline constexpr std::string_view DebugDashboardExcludeNS = "DebugDashboardExcludeNS";
inline constexpr std::string_view DebugDashboardExcludedNotifications = "DebugDashboardExcludedNotifications";
inline constexpr std::string_view DebugDashboardGroupIdenticalNotifications = "DebugDashboardGroupIdenticalNotifications";
inline constexpr std::string_view DebugDashboardShowOnLaunch = "DebugDashboardShowOnLaunch";

// Keys of a notification row, as the table's columns name them.
inline constexpr std::string_view kNotificationNameKey = "NotificationName";
inline constexpr std::string_view kNotificationCountKey = "NotificationCount";
inline constexpr std::string_view kNotificationLastPostedDateKey = "NotificationLastPostedDate";
inline constexpr std::string_view kNotificationObjectAddressKey = "NotificationObjectAddress";
inline constexpr std::string_view kNotificationObjectDescriptionKey = "NotificationObjectDescription";
inline constexpr std::string_view kNotificationPendingCountKey = "NotificationPendingCount";
inline constexpr std::string_view kNotificationPendingLastPostedDateKey = "NotificationPendingLastPostedDate";

// One row of the notification log: a kind of notification (name and object description) with its count.
// The name, address and description never change; the count and the times are changed by the counting
// queue (the pending duplicates) and by the merge on the main thread, under the row's lock.
class DebugNotificationRow : public base::Object {
public:
    DebugNotificationRow(std::string name, std::string address, std::string description, std::string postedDate);
    std::string className() const override { return "DebugNotificationRow"; }

    const std::string& name() const { return name_; }
    const std::string& address() const { return address_; }
    const std::string& objectDescription() const { return description_; }
    // The row's keys and values (the pending keys only between a duplicate and the next merge).
    base::Dictionary values() const;
    std::uint64_t count() const;
    std::string lastPostedDate() const;

    // A duplicate came (counting queue).
    void addPending(const std::string& postedDate);
    // The duplicates join the count (main thread, during a merge).
    void mergePending();

private:
    const std::string name_;
    const std::string address_;
    const std::string description_;
    mutable base::Mutex mutex_;
    std::uint64_t count_ = 1;
    std::string lastPostedDate_;
    std::optional<std::uint64_t> pendingCount_;
    std::optional<std::string> pendingLastPostedDate_;
};

// The developer window that watches the application from inside: every notification of the default
// center counted on a serial queue and merged into a table twice a second (grouped, searchable, with an
// exclusion list kept in user defaults), the sign-in stage on a level indicator with five timings, and
// the web cache's request counters. Main thread, except where said.
class DebugDashboardWindowController : public ui::WindowController,
                                       public ui::WindowDelegate,
                                       public ui::TextFieldDelegate,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
public:
    static constexpr std::string_view kWindowNibName = "DebugDashboardWindow";
    static constexpr std::string_view kTimeFormat = "HH:mm:ss:SSS";
    static constexpr std::string_view kSettingsSeparators = ", \n\r";
    static constexpr std::string_view kNoActivityText = "No activity yet.";
    static constexpr double kUIUpdateInterval = 0.5;
    // Dropped before anything is counted, the total included.
    static constexpr std::string_view kDroppedNames[] = {"_NSWindowTransformAnimationDidStart",
                                                         "_NSWindowTransformAnimationDidStop",
                                                         "NSWindowDidChangeOcclusionStateNotification"};

    // init: the window loaded, the state set up and the observers installed (counting starts now).
    static std::shared_ptr<DebugDashboardWindowController> make();
    // initBeforeCompanyController: the online and total timings start, and the stage is not read from
    // the front company.
    static std::shared_ptr<DebugDashboardWindowController> makeBeforeCompanyController();
    static bool wasCreatedBeforeCompanyController();
    // For tests: the process-wide flag back off.
    static void resetCreatedBeforeCompanyControllerForTesting();

    DebugDashboardWindowController();
    ~DebugDashboardWindowController() override;
    std::string className() const { return "DebugDashboardWindowController"; }

    static std::vector<std::string> defaultExcludedNotificationNames();

    void showWindow() override;

    // ---- Counting
    void addNotificationObservers();
    void removeNotificationObservers();
    bool hasNotificationObservers() const { return !observers_.empty(); }
    // Posting thread: drops three names, hands the rest to the main thread.
    void anyNotification(const base::Notification& notification);
    // Main thread: stamps the time and submits the counting step.
    void countThisNotification(const base::Notification& notification);
    // The same for notifications handed over together, in their order.
    void countTheseNotifications(std::vector<base::Notification> notifications);
    // The merge of the counted rows into the table (main thread; the timer calls it through a synchronous
    // main-thread call).
    void uiUpdate();
    void updateNotificationFilter();
    void refreshExcludedNotifications();

    // ---- Actions
    void clearNotificationTable();
    void excludeNS();
    void groupIdenticalChanged();
    void showSettings();
    void saveSettings();
    void cancelSettings();
    void useDefaultNotificationNames();
    void clearCacheRequestCounts();
    void updateCacheRequestCounts();

    // ---- Notification handlers
    void applicationWentOnline(const base::Notification& notification);
    void applicationWentOffline(const base::Notification& notification);
    void oAuthLoginWillStartNotification(const base::Notification& notification);
    void loginSuccessful(const base::Notification& notification);
    void loginFailed(const base::Notification& notification);
    void logoutSuccessful(const base::Notification& notification);
    void hydrationWillStart(const base::Notification& notification);
    void hydrationSuccessful(const base::Notification& notification);
    void hydrationFailed(const base::Notification& notification);
    void zkwStatusUpdate(const base::Notification& notification);
    void appWillTerminate(const base::Notification& notification);
    // Any thread.
    void cacheRequestNotification(const base::Notification& notification);

    // ---- Timings
    void startOnlineTiming();
    void endOnlineTiming();
    void startOAuthTiming();
    void endOAuthTiming();
    void startHydrationTiming();
    void endHydrationTiming();
    void startPageReadyTiming();
    void endPageReadyTiming();
    void startTotalTiming();
    void endTotalTiming();
    void resetDurations();

    // ---- State
    const std::vector<std::shared_ptr<DebugNotificationRow>>& allNotificationItems() const { return allNotificationItems_; }
    // Announced changes of allNotificationItems so far.
    std::uint64_t allNotificationItemsChangeCount() const { return changeCount_; }
    std::uint64_t totalNotificationCount() const;
    bool groupIdenticalNotifications() const { return groupIdentical_->load(); }
    bool doNotUpdate() const { return doNotUpdate_->load(); }
    std::vector<std::string> excludedNotificationNames() const;
    const std::shared_ptr<base::DispatchQueue>& countingQueue() const { return countingQueue_; }
    std::int64_t cacheRequestCount(std::string_view notificationName) const;
    std::uint64_t timingStarted(std::string_view timing) const;
    std::uint64_t timingDuration(std::string_view timing) const;

    // ---- Outlets
    const std::shared_ptr<ui::LevelIndicator>& authenticationLevelIndicator() const { return levelIndicator_; }
    const std::shared_ptr<ui::TextField>& authenticationNotificationName() const { return stageLabel_; }
    const std::shared_ptr<ui::ArrayController>& allNotificationItemsArrayController() const { return arrayController_; }
    const std::shared_ptr<ui::TableView>& allNotificationsTable() const { return table_; }
    const std::shared_ptr<ui::SearchField>& notificationSearchField() const { return searchField_; }
    const std::shared_ptr<ui::TextField>& totalNotificationsCountField() const { return totalField_; }
    const std::shared_ptr<ui::Window>& settingsWindow() const { return settingsWindow_; }
    const std::shared_ptr<ui::TextView>& excludedNotificationsView() const { return excludedView_; }
    const std::shared_ptr<ui::Button>& groupIdenticalCheckbox() const { return groupCheckbox_; }
    const std::shared_ptr<ui::Button>& excludeNSButton() const { return excludeNSButton_; }
    std::shared_ptr<ui::TextField> cacheRequestCountField(std::string_view notificationName) const;
    std::shared_ptr<ui::TextField> durationField(std::string_view timing) const;

    // ---- Window, text field and table
    bool windowShouldClose(ui::Window& window) override;
    void controlTextDidChange(ui::TextField& field) override;
    std::int64_t numberOfRowsInTableView(ui::TableView&) override;
    std::shared_ptr<ui::View> viewForTableColumn(ui::TableView&, const ui::TableColumn* column, std::int64_t row) override;

    // The names of the five timings.
    static constexpr std::string_view kOnlineTiming = "online";
    static constexpr std::string_view kOAuthTiming = "oAuthLogin";
    static constexpr std::string_view kHydrationTiming = "hydration";
    static constexpr std::string_view kPageReadyTiming = "pageReady";
    static constexpr std::string_view kTotalTiming = "total";

protected:
    void loadWindow() override;
    void windowDidLoad() override;

private:
    struct Counting;
    struct HandOff;
    struct Timing {
        std::uint64_t started = 0;
        std::uint64_t duration = 0;
        std::shared_ptr<ui::TextField> field;
    };

    std::shared_ptr<DebugDashboardWindowController> self();
    void initWithWindow();
    void setUpDispatchQueues();
    void initializeLevelIndicator();
    void setStage(const std::string& label, double value, double warning, double critical);
    bool isOwnWindowObject(const void* object) const;
    void startTiming(Timing& timing);
    void endTiming(Timing& timing);
    Timing& timing(std::string_view name);
    const Timing& timing(std::string_view name) const;
    void updateCacheRequestUI();
    void observe(std::string_view name, void (DebugDashboardWindowController::*handler)(const base::Notification&));

    // The counting state, shared with the counting queue's tasks.
    std::shared_ptr<Counting> counting_;
    std::shared_ptr<HandOff> handOff_;
    std::shared_ptr<std::atomic<bool>> groupIdentical_ = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<std::atomic<bool>> doNotUpdate_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> hasFilter_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<base::DispatchQueue> countingQueue_;
    std::shared_ptr<base::DispatchTimerSource> uiUpdateTimer_;
    std::vector<base::ObserverToken> observers_;
    std::vector<std::shared_ptr<DebugNotificationRow>> allNotificationItems_;
    std::uint64_t changeCount_ = 0;

    Timing online_, oAuth_, hydration_, pageReady_, total_;

    std::shared_ptr<ui::LevelIndicator> levelIndicator_;
    std::shared_ptr<ui::TextField> stageLabel_;
    std::shared_ptr<ui::ArrayController> arrayController_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::SearchField> searchField_;
    std::shared_ptr<ui::TextField> totalField_, uniqueField_, displayedField_;
    std::shared_ptr<ui::Button> showSettingsButton_, excludeNSButton_, defaultNamesButton_, groupCheckbox_;
    std::shared_ptr<ui::Window> settingsWindow_;
    std::shared_ptr<ui::TextView> excludedView_;
    std::shared_ptr<ui::Button> cacheManualUpdateButton_;
    std::vector<std::pair<std::string_view, std::shared_ptr<ui::TextField>>> cacheFields_;
};
