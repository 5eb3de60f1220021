/*
 * Describes, compares and starts a command that opens a route. Starting it brings the application
 * forward and then hands over to the base class. Both link helpers work on the effective link, so
 * a deep link hides the smart link from them.
 */
#include "uiNavigation/OpenZKWNavigationCommand.h"

#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/Thread.h"
#include "ui/Application.h"
#include "uiNavigation/ZKCloudAppDelegateInterface.h"
#include "zkw/ZKWCommon.h"

std::string OpenZKWNavigationCommand::description() const {
    const auto flag = [](bool value) { return std::string(value ? "YES" : "NO"); };
    return base::format(
        "%@ (zkwSmartLink = '%@', zkwDeepLink = '%@', makeWindowKey = %@, okToOpenExisting = %@, openInNewWindow = %@)",
        ZKPNavigationCommand::description(), zkwSmartLink_.value_or(""), zkwDeepLink_.value_or(""),
        flag(makeWindowKey_), flag(okToOpenExisting_), flag(openInNewWindow_));
}

bool OpenZKWNavigationCommand::isEqual(const base::Object& other) const {
    if (this == &other) return true;
    const auto* open = dynamic_cast<const OpenZKWNavigationCommand*>(&other);
    // Only the links count: two commands for "homepage" are equal even if one asks for a new
    // window and the other does not.
    return open && open->zkwSmartLink_ == zkwSmartLink_ && open->zkwDeepLink_ == zkwDeepLink_;
}

void OpenZKWNavigationCommand::beginNavigation() {
    const auto bringForward = [] {
        auto& app = ui::Application::shared();
        // An application that is not a regular one is turned into a foreground application instead
        // of just being activated.
        if (app.activationPolicy() != ui::ActivationPolicy::Regular) {
            ZKCloudAppDelegateInterface::shared()->transformToForegroundApplication();
        } else {
            app.activateIgnoringOtherApps(false);
        }
    };
    // The application is the main thread's; queued from elsewhere, it still runs before the checks.
    if (base::Thread::isMainThread()) {
        bringForward();
    } else {
        base::DispatchQueue::main()->async(bringForward);
    }
    ZKPNavigationCommand::beginNavigation();
}

std::optional<net::URL> OpenZKWNavigationCommand::linkEquivalentURL() const {
    return ZKWCommon::linkEquivalentURL(effectiveLink());
}

std::vector<std::string> OpenZKWNavigationCommand::typeAndId() const {
    const auto link = effectiveLink();
    // The view points into the local link, which therefore has to live until the call returns.
    return ZKWCommon::getTypeAndId(link ? std::string_view(*link) : std::string_view());
}
