#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ObserverToken.h"
#include "base/SequenceChecker.h"
#include "base/Value.h"
#include "uiNavigation/ZKNFormUploader.h"
#include "ui/ApplicationDelegate.h"
#include "uiNavigation/ZKCloudAppDelegateInterface.h"

namespace base {
struct Notification;
}
namespace ui {
class Menu;
class MenuItem;
class UserInterfaceItem;
}
class ZKNFormUploader;
class StatusItemControllerInterface;
class ZKNAppUpdate;
class ZKPNavigationCommand;
class ZKNPreferencesWindowControllerInterface;

// The process environment entry of an app sandbox.
inline constexpr std::string_view kAppSandboxContainerIdEnvironmentKey = "APP_SANDBOX_CONTAINER_ID";
// The launcher's marker in the application-group container shared with it.
inline constexpr std::string_view kLauncherMarkerFileName = "launcher.txt";
// The identifier of the software-update component's window, which a Dock click brings forward.
inline constexpr std::string_view kSoftwareUpdateWindowIdentifier = "ZKNSoftwareUpdateWindow";
// The persistent string of the last version that started.
inline constexpr std::string_view kAppVersionKey = "AppVersion";

// The application's delegate, for the life of the process: registers the user defaults, refuses an app
// sandbox, picks the Dock or menu-bar mode, wires the sign-in manager, erases the authorization data and
// starts the successor install at launch, creates the companies manager on first activation and checks
// for unsaved edits at quit. It is the top of the controller chain. The reset and the version wipe are
// its class operations. Main thread.
class ZKCloudAppDelegate : public ui::ApplicationDelegate,
                           public ZKCloudAppDelegateInterface,
                           public ZKNFormUploaderDelegate {
public:
    // Made, installed as the top of the controller chain and as the web helpers' application shell, and
    // set as the application's delegate.
    static std::shared_ptr<ZKCloudAppDelegate> make();
    ZKCloudAppDelegate();
    ~ZKCloudAppDelegate() override;

    // ---- Launch and quit
    // The 34 registered user defaults.
    static base::Dictionary registeredDefaults();
    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    void applicationDidBecomeActive(ui::Application& application) override;
    // A click on the Dock icon; always NO.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    // Closing the last window never quits.
    bool applicationShouldTerminateAfterLastWindowClosed() const { return false; }
    ui::TerminateReply applicationShouldTerminate(ui::Application& application) override;
    void applicationWillTerminate(ui::Application& application) override;

    // Whether the login-item launcher started this process: read from its marker once per process (the
    // marker is deleted then).
    static bool launchedByLauncher();
    // Forgets the kept answer (tests).
    static void resetLaunchedByLauncher();
    // "<shared group container>/launcher.txt"; none when the container has no path.
    static std::optional<std::string> launcherMarkerPath();

    bool isAppTurnedAway() const;
    const std::optional<base::Dictionary>& appTurnedAwayProperties() const { return appTurnedAwayProperties_; }
    void setAppTurnedAwayProperties(std::optional<base::Dictionary> properties) {
        appTurnedAwayProperties_ = std::move(properties);
    }
    // Some window has unsaved edits: a window-can-close message down the chain is not answered YES.
    bool hasDirtyData();

    // ---- Dock and menu-bar modes
    // Whether quitting should only hide the client in the menu bar.
    bool shouldTransformToSidelook();
    // The Quit menu action ("tarskQuitAction:").
    void tarskQuitAction(ui::UserInterfaceItem* sender);
    void transformAppToSidelook() override;
    void transformToForegroundApplication() override;
    void createStatusItemController();
    void removeStatusItemController();
    void openPreferencesWindow() override;
    void resetWindowNumbers() override { windowNumbers_ = {}; }

    const std::shared_ptr<StatusItemControllerInterface>& statusItemController() const { return statusItemController_; }
    const std::shared_ptr<ZKNPreferencesWindowControllerInterface>& preferencesWindowController() const {
        return preferencesWindowController_;
    }
    void setPreferencesWindowController(std::shared_ptr<ZKNPreferencesWindowControllerInterface> controller) {
        preferencesWindowController_ = std::move(controller);
    }
    const std::shared_ptr<ZKNAppUpdate>& zknappupdate() const { return zknappupdate_; }
    void setZknappupdate(std::shared_ptr<ZKNAppUpdate> update) { zknappupdate_ = std::move(update); }
    // Window-type name to last window number.
    const base::Dictionary& windowNumbers() const { return windowNumbers_; }
    void setWindowNumbers(base::Dictionary numbers) { windowNumbers_ = std::move(numbers); }

    // The delegate's remote configuration section.
    static constexpr std::string_view kConfigurationSection = "ZKCloudAppDelegate";

    // ---- Menus, validation and the window list (ZKCloudAppDelegate+Menus.cpp)
    std::optional<bool> validateMenuItem(ui::MenuItem& item) override;
    std::optional<bool> validateUserInterfaceItem(const ui::UserInterfaceItem& item) override;
    // Every debug menu item is enabled.
    static bool validateDebugMenuItem(const ui::UserInterfaceItem& item);
    // Hides each item of the top-level item's submenu whose tag is the text's integer value.
    static void hideMenuItemWithTag(const std::string& tag, const std::shared_ptr<ui::MenuItem>& menu);
    void checkRolesAndSku();
    bool isSpecialSkuOrRole() const { return hasSpecialSkuOrRole_; }
    void hideOrUnhideMenuItems();
    std::string newWindowNumberForType(const std::string& type);
    void resetWindowNumberCounterForType(const std::string& type);
    void syncNow(ui::UserInterfaceItem* sender, const std::string& trackingCategory, bool refreshAll);
    void newWindow();
    void newAppWindow(ui::UserInterfaceItem* sender);
    void selectFavoriteMenuAction(ui::UserInterfaceItem* sender);
    void openAboutBox();
    void openFavoritesPreferences();
    void startNavigationCommand(ui::UserInterfaceItem* sender);
    void crashTheApp();
    // The command types the debug menu can start, by class name.
    static std::shared_ptr<ZKPNavigationCommand> makeNavigationCommandNamed(const std::string& className);

    using TagSet = std::set<std::string>;
    const TagSet& zkwBrevonOnlyMenuItems() const { return zkwBrevonOnlyMenuItems_; }
    const TagSet& zkwBVAndMarlectOnlyMenuItems() const { return zkwBVAndMarlectOnlyMenuItems_; }
    const TagSet& zkwPayrollOnlyMenuItems() const { return zkwPayrollOnlyMenuItems_; }
    const TagSet& zkwNotPayrollOnlyMenuItems() const { return zkwNotPayrollOnlyMenuItems_; }
    const TagSet& zkwAccountantMenuItems() const { return zkwAccountantMenuItems_; }
    bool isAccountant() const { return isAccountant_; }
    void setIsAccountant(bool accountant) { isAccountant_ = accountant; }
    bool hasSpecialSkuOrRole() const { return hasSpecialSkuOrRole_; }
    void setHasSpecialSkuOrRole(bool special) { hasSpecialSkuOrRole_ = special; }
    // The top-level menus hidden for special editions or roles (weak outlets of the main menu).
    struct MenuOutlets {
        std::weak_ptr<ui::MenuItem> createMenuItem, companyMenuItem, navigateMenuItem, reportsMenuItem;
        // The Favorites menu (the store rebuilds its submenu) and the Window menu's full-screen item.
        std::weak_ptr<ui::MenuItem> favoritesMenuItem, fullScreenMenuItem;
    };
    void setMenuOutlets(MenuOutlets outlets) { menuOutlets_ = std::move(outlets); }
    // The main menu of the application (ZKCloudAppDelegate+MainMenu.cpp), with its outlets.
    static std::shared_ptr<ui::Menu> makeMainMenu(MenuOutlets& outlets);
    // Makes the main menu, keeps its outlets and installs it in the application.
    void installMainMenu();
    const MenuOutlets& menuOutlets() const { return menuOutlets_; }
    std::shared_ptr<ui::MenuItem> favoritesMenuItem() const { return menuOutlets_.favoritesMenuItem.lock(); }
    std::shared_ptr<ui::MenuItem> fullScreenMenuItem() const { return menuOutlets_.fullScreenMenuItem.lock(); }

    // ---- Observers, turn-away and analytics (ZKCloudAppDelegate+Observers.cpp)
    void registerForNotifications();
    void configurationChanged();
    void setupTurnAwayProperties(bool silent);
    void turnAwayPropertiesDidChange(bool silent);
    bool shouldDisplayAlertDialogForLocales(const base::Dictionary& configurations);
    void showCustomizeLocaleSettingsAlert();
    void zkwVersionChanged();
    void handleZKWStatusUpdate(const base::Notification& notification);
    std::optional<base::Dictionary> getPageLoadObj(const base::Array& entries);
    static void logPageLoadDetails(const base::Dictionary& entry);
    static void logResourceDetails(const base::Dictionary& entry);
    static std::string getFormattedTimeFromTimestamp(double milliseconds);
    void accountantStatusChanged(const base::Notification& notification);
    void menuItemClicked(const base::Notification& notification);
    void workspaceWillSleep() {}
    void workspaceDidWakeUp() {}
    void setupAnalytics();
    void trackAppLaunchAndCheckForCrash();
    static void setupSignupInfo();
    void setupABTest() {}
    // Without segments: the event with {"feature": getFeature()}.
    void trackEvent(const std::string& category, const std::string& action,
                    const std::optional<base::Dictionary>& segments) override;
    void trackEvent(const std::string& category, const std::string& action) { trackEvent(category, action, std::nullopt); }
    // The front company window's tracking feature, or "".
    std::string getFeature() const;
    const std::optional<base::Dictionary>& systemLocaleConfig() const { return systemLocaleConfig_; }

    // ---- Crash-log upload (ZKCloudAppDelegate+CrashLog.cpp)
    static constexpr std::size_t kCrashLogTailBytes = 50000;
    void uploadZKLog();
    std::optional<std::string> targetUrlForFeedbackReport() const;
    static std::string feedbackDisplayName();
    // The form fields of the upload, the log excepted.
    static std::vector<std::pair<std::string, std::string>> crashReportFields();
    void uploaderFinished(const std::shared_ptr<ZKNFormUploader>& uploader) override;
    void uploaderFailed(const std::shared_ptr<ZKNFormUploader>& uploader, const base::Error& error) override;
    std::shared_ptr<ZKNFormUploader> uploader() const;

    // ---- Reset and version wipe (class operations)
    struct KeychainRow {
        std::string name;  // the items' service and label
        int tries = 0;
        bool matchAll = false;
        std::string failureMessage;  // "%li": the status
    };
    // The client's keychain items, in the order they are removed.
    static std::vector<KeychainRow> keychainRows();
    static bool isRunningInSandbox();
    // YES when a deletion failed for a reason other than item-not-found.
    static bool cleanUpKeychain();
    // YES for Reset.
    static bool confirmResetRequest();
    // Removes the keychain items, the client's folders and the user defaults ("Channel" stays unless
    // includeChannel), then asks the application to terminate. Without autoQuit the user confirms first
    // and is told afterwards.
    static void cleanUpTarskSandbox(bool includeChannel, bool autoQuit);
    static void notifyResetCompleted();
    // The caches, web data and rebuildable files of an older version, and the keychain items.
    static void cleanUpZKWMacOnVersionUpdate();
    static void wipeOutAllZelkaraCacheFolders();
    static std::set<std::string> enumerateAllCacheFolders();
    static void wipeOutSandboxContent();
    static void wipeOutAllNonRequiredCacheFiles();
    static std::set<std::string> enumerateAllAppSupportCacheFiles();

private:
    std::shared_ptr<ZKCloudAppDelegate> self();
    void installCompanyControllerServices();
    void registerMenuActions();
    bool validate(const ui::UserInterfaceItem& item, ui::MenuItem* menuItem);
    void sendCrashLog(const std::string& target, std::vector<std::pair<std::string, std::string>> fields,
                      std::string log);

    std::shared_ptr<StatusItemControllerInterface> statusItemController_;
    std::shared_ptr<ZKNPreferencesWindowControllerInterface> preferencesWindowController_;
    std::shared_ptr<ZKNAppUpdate> zknappupdate_;
    std::optional<base::Dictionary> appTurnedAwayProperties_;
    base::Dictionary windowNumbers_;
    std::shared_ptr<void> appShell_;

    TagSet zkwBrevonOnlyMenuItems_;
    TagSet zkwBVAndMarlectOnlyMenuItems_;
    TagSet zkwPayrollOnlyMenuItems_;
    TagSet zkwNotPayrollOnlyMenuItems_;
    TagSet zkwAccountantMenuItems_;
    bool isAccountant_ = false;
    bool hasSpecialSkuOrRole_ = false;
    MenuOutlets menuOutlets_;
    std::optional<base::Dictionary> systemLocaleConfig_;
    std::vector<base::ObserverToken> observations_;
    mutable base::Mutex uploaderLock_;  // the uploader's callbacks may come on any thread
    std::shared_ptr<ZKNFormUploader> uploader_;
};
