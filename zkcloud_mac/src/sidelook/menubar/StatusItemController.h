#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Object.h"
#include "base/ObserverToken.h"
#include "base/UserDefaults.h"
#include "sidelook/menubar/StatusItemViewDelegate.h"
#include "ui/Rect.h"
#include "uiNavigation/StatusItemControllerInterface.h"

namespace base {
struct Notification;
class Timer;
}  // namespace base
namespace ui {
class StatusItem;
}
class CompanyController;
class StatusItemView;
class StatusItemWindowControllerInterface;

inline constexpr std::string_view kSidelookAppStateKey = "SidelookAppState";
inline constexpr std::string_view kSidelookOptInStateKey = "SidelookOptInState";
inline constexpr std::string_view kShowSidelookInMenuBar = "ShowSidelookInMenuBar";
// Object: a boolean number, YES when the drop-down window shows.
inline constexpr std::string_view SidelookWindowStateChangedNotification = "SIDELOOK_WINDOW_STATE_CHANGED_NOTIFICATION";
// Object: the new companion state as an integer number.
inline constexpr std::string_view SidelookAppStateChangedNotification = "SIDELOOK_APP_STATE_CHANGED_NOTIFICATION";

// The menu-bar companion's one controller: its status item with the unviewed-count badge, the feed
// controller and the drop-down window, the companion's life-cycle state, and the signed-in company
// through which the rest of the companion reaches the client. The application delegate makes it and
// drops it after cleanup. Main thread; the shared reference may be read from any thread.
class StatusItemController : public base::Object,
                             public StatusItemControllerInterface,
                             public StatusItemViewDelegate,
                             public std::enable_shared_from_this<StatusItemController> {
public:
    // Companion states.
    static constexpr std::int64_t kStateNotIntroduced = 0;
    static constexpr std::int64_t kStateIntroduced = 1;
    static constexpr std::int64_t kStateUsed = 2;
    static constexpr double kStatusItemWidth = 26;
    static constexpr double kIntroDelay = 3.0;
    static constexpr unsigned long kMaximumBadgeCount = 999;
    static constexpr std::string_view kWindowNibName = "StatusItemWindow";
    static constexpr std::string_view kMenuIconKeyPathFormat = "values.%@";

    // Creates the companion and stores it as the shared controller.
    static std::shared_ptr<StatusItemController> make();
    StatusItemController();
    ~StatusItemController() override;
    std::string className() const override { return "StatusItemController"; }

    // The shared controller when it is a StatusItemController.
    static std::shared_ptr<StatusItemController> sharedMenuBarController();
    static void setSharedMenuBarController(const std::shared_ptr<StatusItemController>& controller);

    void cleanup() override;
    bool isShowingStatusItem() const override { return statusItem_ != nullptr; }
    bool isLoggedIn() const;
    void didLogOut() override;
    void activateApplication();
    void setNumberOfUnviewedNotifications(std::uint64_t count);
    void closeAndRelease();

    std::shared_ptr<ZKPUserCompanyContext> userCompanyContext() const override { return userCompanyContext_.lock(); }
    void setUserCompanyContext(const std::shared_ptr<ZKPUserCompanyContext>& context) { userCompanyContext_ = context; }
    std::shared_ptr<ZKNNotificationsController> notificationsController() const override { return notificationsController_; }
    void setNotificationsController(std::shared_ptr<ZKNNotificationsController> controller) {
        notificationsController_ = std::move(controller);
    }
    const std::shared_ptr<StatusItemWindowControllerInterface>& statusItemWindowController() const {
        return statusItemWindowController_;
    }
    void setStatusItemWindowController(std::shared_ptr<StatusItemWindowControllerInterface> controller) {
        statusItemWindowController_ = std::move(controller);
    }
    const std::shared_ptr<StatusItemView>& statusItemView() const { return statusItemView_; }
    void setStatusItemView(std::shared_ptr<StatusItemView> view) { statusItemView_ = std::move(view); }
    const std::shared_ptr<ui::StatusItem>& statusItem() const { return statusItem_; }
    void setStatusItem(std::shared_ptr<ui::StatusItem> item) { statusItem_ = std::move(item); }
    const std::shared_ptr<base::Timer>& startupTimer() const { return startupTimer_; }
    void setStartupTimer(std::shared_ptr<base::Timer> timer) { startupTimer_ = std::move(timer); }

    void ensureStatusItemIsShowing();
    void toggleMenuIcon();
    void configureForSidelookAppState(std::int64_t state);
    ui::Point calculateMainWindowOrigin() const;
    void createStatusItem();
    void createStatusItemView();
    void createStatusItemWindowController();
    void createNotificationsController();
    void removeAndReleaseStatusItem();
    void registerForNotifications();
    void setupKVO();
    void cleanupKVO();
    // Test aid: a new item without a view replaces the stored one, so the next press rebuilds the item.
    void _debugLoseStatusItem();

    void statusItemPressed(const std::shared_ptr<void>& sender) override;
    void statusItemCancelledPress(const std::shared_ptr<void>& sender) override;

    // Notification handlers.
    void statusItemWindowStateChanged(const base::Notification& notification);
    void windowDidMove(const base::Notification& notification);
    void companyOpened(const base::Notification& notification);
    void hydrationSuccessful(const base::Notification& notification);
    void logoutSuccessful(const base::Notification& notification);
    void companyWillSwitch(const base::Notification& notification);
    void handleZKWStatusUpdate(const base::Notification& notification);
    void sidelookAppStateChanged(const base::Notification& notification);
    void processTypeDidTransform(const base::Notification& notification);
    void applicationWentOnline(const base::Notification& notification);
    void applicationWentOffline(const base::Notification& notification);
    void setupAfterLogin(const std::shared_ptr<CompanyController>& controller);
    void setupTimerFired();
    // The key-path observation's handler: the menu-icon key path runs toggleMenuIcon.
    void observeValueForKeyPath(const std::string& keyPath);

    static std::string menuIconKeyPath();

private:
    static std::int64_t storedAppState();
    // The stored ShowSidelookInMenuBar object (the registered default included) equals YES.
    static bool storedShowMenuIconIsYes();
    static void clearDockBadge();
    void postAppState(std::int64_t state);

    std::shared_ptr<ZKNNotificationsController> notificationsController_;
    std::weak_ptr<ZKPUserCompanyContext> userCompanyContext_;
    std::shared_ptr<StatusItemWindowControllerInterface> statusItemWindowController_;
    std::shared_ptr<StatusItemView> statusItemView_;
    std::shared_ptr<ui::StatusItem> statusItem_;
    std::shared_ptr<base::Timer> startupTimer_;

    std::vector<base::ObserverToken> observations_;
    std::unique_ptr<base::UserDefaults::Observation> menuIconObservation_;
};
