#pragma once

#include <memory>

#include "uiNavigation/StatusItemControllerInterface.h"

namespace sidelook {

// The registered companion's feed controller; null without a companion.
inline std::shared_ptr<ZKNNotificationsController> feedController() {
    auto companion = StatusItemControllerInterface::sharedMenuBarController();
    return companion ? companion->notificationsController() : nullptr;
}

// The context of the company the registered companion works for; null without one.
inline std::shared_ptr<ZKPUserCompanyContext> companionUserCompanyContext() {
    auto companion = StatusItemControllerInterface::sharedMenuBarController();
    return companion ? companion->userCompanyContext() : nullptr;
}

}  // namespace sidelook
