/*
 * Keeps the registered menu-bar controller behind a lock and makes the default command for opening
 * a page from it.
 */
#include "uiNavigation/StatusItemControllerInterface.h"

#include <mutex>
#include <utility>

#include "base/SequenceChecker.h"
#include "uiNavigation/OpenZKWWindowNavigationCommand.h"

namespace {

base::Mutex gLock;
std::shared_ptr<StatusItemControllerInterface> gShared;

}  // namespace

std::shared_ptr<StatusItemControllerInterface> StatusItemControllerInterface::sharedMenuBarController() {
    std::lock_guard lock(gLock);
    return gShared;
}

void StatusItemControllerInterface::setSharedMenuBarController(std::shared_ptr<StatusItemControllerInterface> controller) {
    // Outlives the guard, so the replaced controller is destroyed after the lock is released.
    std::shared_ptr<StatusItemControllerInterface> dropped;
    std::lock_guard lock(gLock);
    dropped = std::exchange(gShared, std::move(controller));
}

std::shared_ptr<OpenZKWWindowNavigationCommand> StatusItemControllerInterface::createOpenZKWNavigationCommand() {
    auto command = std::make_shared<OpenZKWWindowNavigationCommand>();
    // Has to follow construction, as the command's constructor sets this to NO.
    command->setOkToOpenExisting(true);
    return command;
}
