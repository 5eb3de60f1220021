#include "uiNavigation/StatusItemControllerInterface.h"

#include "base/SharedSlot.h"
#include "uiNavigation/OpenZKWWindowNavigationCommand.h"

namespace {
base::SharedSlot<StatusItemControllerInterface> gShared;
}  // namespace

std::shared_ptr<StatusItemControllerInterface> StatusItemControllerInterface::sharedMenuBarController() {
    return gShared.get();
}

void StatusItemControllerInterface::setSharedMenuBarController(std::shared_ptr<StatusItemControllerInterface> controller) {
    gShared.set(std::move(controller));
}

std::shared_ptr<OpenZKWWindowNavigationCommand> StatusItemControllerInterface::createOpenZKWNavigationCommand() {
    auto command = std::make_shared<OpenZKWWindowNavigationCommand>();
    command->setOkToOpenExisting(true);
    return command;
}
