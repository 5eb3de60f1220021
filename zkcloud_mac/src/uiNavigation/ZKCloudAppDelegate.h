#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Value.h"
#include "ui/ApplicationDelegate.h"
#include "uiNavigation/ZKCloudAppDelegateInterface.h"

namespace ui {
class UserInterfaceItem;
}
class StatusItemControllerInterface;
class ZKNAppUpdate;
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
class ZKCloudAppDelegate : public ui::ApplicationDelegate, public ZKCloudAppDelegateInterface {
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

    std::shared_ptr<StatusItemControllerInterface> statusItemController_;
    std::shared_ptr<ZKNPreferencesWindowControllerInterface> preferencesWindowController_;
    std::shared_ptr<ZKNAppUpdate> zknappupdate_;
    std::optional<base::Dictionary> appTurnedAwayProperties_;
    base::Dictionary windowNumbers_;
    std::shared_ptr<void> appShell_;
};
