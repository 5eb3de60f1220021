#pragma once

#include <memory>

#include "uiNavigation/StatusItemControllerInterface.h"

namespace sidelook {

// The registered companion's feed controller; null without a companion.
inline std::shared_ptr<ZKNNotificationsController> feedController() {
    auto companion = StatusItemControllerInterface::sharedMenuBarController();
    return companion ? companion->notificationsController() : nullptr;
}

}  // namespace sidelook
