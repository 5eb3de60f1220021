#pragma once

#include <cstdint>
#include <string_view>

// After a change of process type, kProcessTypeDidTransformNotification (ZKNCompanyController.h) is posted
// with a base::Value number as object: 1 after the change to a Dock application, 4 after the change to a
// menu-bar accessory.
inline constexpr std::int64_t kProcessTypeForeground = 1;
inline constexpr std::int64_t kProcessTypeUIElement = 4;
// The desktop's dock, which takes the activation first on the way to the Dock; this desktop runs none
// under that identifier, so the lookup finds nothing and the change goes straight on.
inline constexpr std::string_view kDockBundleIdentifier = "desktop.dock";
// The delay of the final activation after the change to a Dock application.
inline constexpr double kForegroundActivationDelay = 0.1;

// Changes the process between a Dock application (regular activation policy) and a menu-bar accessory.
// Class operations only; main thread.
class ZKNAppModeController {
public:
    ZKNAppModeController() = delete;

    // Makes the client a Dock application, or only activates it when it already is one. The flag is not
    // read.
    static void transformToForegroundApplication(bool activate);
    // Makes the client a menu-bar accessory; nothing when it already is one.
    static void transformToStatusItemApplication();

    // The steps of the change to a Dock application: the dock is activated first, then the process type
    // changes, then (0.1 s later on the main run loop) the client is activated.
    static void transformStep1();
    static void transformStep2();
    static void transformStep3();
};
