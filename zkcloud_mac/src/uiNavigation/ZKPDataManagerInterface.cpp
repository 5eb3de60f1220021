/*
 * Guards one shared instance with a lock, and hands each reader its own reference.
 */
#include "base/SequenceChecker.h"
#include "uiNavigation/ZKPDataManagerInterface.h"

#include <mutex>
#include <utility>

namespace {

base::Mutex gLock;
std::shared_ptr<ZKPDataManagerInterface> gShared;

}  // namespace

std::shared_ptr<ZKPDataManagerInterface> ZKPDataManagerInterface::shared() {
    std::lock_guard lock(gLock);
    return gShared;
}

void ZKPDataManagerInterface::setShared(std::shared_ptr<ZKPDataManagerInterface> manager) {
    // Declared before the lock, so the old manager's destructor runs after the unlock.
    std::shared_ptr<ZKPDataManagerInterface> dropped;
    std::lock_guard lock(gLock);
    dropped = std::exchange(gShared, std::move(manager));
}
