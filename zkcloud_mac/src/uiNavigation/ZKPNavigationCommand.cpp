#include "uiNavigation/ZKPNavigationCommand.h"

#include <mutex>

namespace {

std::mutex gLock;
ZKPNavigationCommand::Starter gStarter;

}  // namespace

void ZKPNavigationCommand::beginNavigation() {
    Starter starter;
    {
        std::lock_guard lock(gLock);
        starter = gStarter;
    }
    if (starter) starter(shared_from_this());
}

void ZKPNavigationCommand::setStarter(Starter starter) {
    std::lock_guard lock(gLock);
    gStarter = std::move(starter);
}
