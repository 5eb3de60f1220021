/*
 * Keeps one shared instance behind a lock; readers copy the pointer under it, and a replaced
 * instance is released only after the lock is let go.
 */
#include "base/SequenceChecker.h"
#include "uiNavigation/ZKPDBManagerInterface.h"

#include <mutex>
#include <utility>

namespace {

base::Mutex gLock;
std::shared_ptr<ZKPDBManagerInterface> gShared;

}  // namespace

std::shared_ptr<ZKPDBManagerInterface> ZKPDBManagerInterface::shared() {
    std::lock_guard lock(gLock);
    return gShared;
}

void ZKPDBManagerInterface::setShared(std::shared_ptr<ZKPDBManagerInterface> manager) {
    std::shared_ptr<ZKPDBManagerInterface> dropped;
    std::lock_guard lock(gLock);
    dropped = std::exchange(gShared, std::move(manager));
}
