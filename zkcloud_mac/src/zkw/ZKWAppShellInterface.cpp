/*
 * Holds the installed shell behind a lock; shared() returns its own reference, so a later
 * setShared() cannot destroy a shell in use.
 */
#include "base/SequenceChecker.h"
#include "zkw/ZKWAppShellInterface.h"

#include <mutex>

namespace {
base::Mutex gLock;
std::shared_ptr<ZKWAppShellInterface> gShared;
}  // namespace

std::shared_ptr<ZKWAppShellInterface> ZKWAppShellInterface::shared() {
    std::lock_guard lock(gLock);
    return gShared;
}

void ZKWAppShellInterface::setShared(std::shared_ptr<ZKWAppShellInterface> shell) {
    std::lock_guard lock(gLock);
    gShared = std::move(shell);
}
