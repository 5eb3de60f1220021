#pragma once

#include <functional>
#include <memory>

#include "base/SharedSlot.h"

class StatusItemControllerInterface;
class ZKNAppUpdate;
class ZKNPreferencesWindowControllerInterface;

// What the application delegate makes and asks of the parts of the client built around it: the menu-bar
// companion's owner, the preferences window, the companion opt-in alert at quit and the update
// component. The application installs them at start; a maker left empty makes nothing.
struct ZKCloudAppDelegateServices : base::SharedValue<ZKCloudAppDelegateServices> {
    // Makes the status-item controller (its creation sets up the companion).
    std::function<std::shared_ptr<StatusItemControllerInterface>()> makeStatusItemController;
    std::function<std::shared_ptr<ZKNPreferencesWindowControllerInterface>()> makePreferencesWindowController;
    // The opt-in alert's handleOptInFlow: YES after it showed the keep-the-companion-running alert.
    // Empty: NO.
    std::function<bool()> handleOptInFlow;
    // Starts the successor install of the update controller; empty: its updateToZKWClient.
    std::function<void(ZKNAppUpdate&)> startSuccessorInstall;
    // An install on quit is scheduled by the update checks. Empty: NO.
    std::function<bool(const ZKNAppUpdate&)> installOnQuitScheduled;

    // The update controller's clearAppUpdateState (debug menu). Empty: nothing.
    std::function<void(ZKNAppUpdate&)> clearAppUpdateState;
    // The web cache manager's wipes: every company's web cache, the current one's, its services cache.
    // Empty: nothing.
    std::function<void()> wipeOutAllZKWCacheFolders;
    std::function<void()> wipeOutZKWCurrentCacheFolder;
    std::function<void()> wipeOutZKWCurrentCacheDataFolder;
};
