#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/SharedSlot.h"

class ZKNLoginWindowControllerInterface;

// What the sign-on manager reaches in neighbouring parts of the client: the maker of the sign-in window,
// the web response cache's state and the application delegate's actions. The application installs them at
// start; a hook left empty does nothing (a missing window maker makes no window).
struct ZKNSingleSignOnManagerServices : base::SharedValue<ZKNSingleSignOnManagerServices> {
    // initWithUsername:password: of the sign-in window controller.
    std::function<std::shared_ptr<ZKNLoginWindowControllerInterface>(const std::optional<std::string>& username,
                                                                     const std::optional<std::string>& password)>
        makeLoginWindowController;

    // The web response cache: resets its company flags after a sign-in, forgets its folders, and is told
    // of a company switch.
    std::function<void()> webCacheLoginSuccessful;
    std::function<void()> webCacheResetCachePath;
    std::function<void(bool)> webCacheSetAppIsSwitchingCompany;

    // The application delegate: the Quit action (quit or hide to the menu-bar companion), unhiding the Help
    // menu item, and the update controller's check.
    std::function<void()> tarskQuitAction;
    std::function<void()> unhideHelpMenuItem;
    std::function<void()> checkForAppUpdate;
};
