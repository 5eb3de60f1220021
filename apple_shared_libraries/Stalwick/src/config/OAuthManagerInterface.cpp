/*
 * Holds the installed sign-in manager behind a lock; shared() hands out an owning copy, so a
 * manager in use outlives its replacement.
 */
#include "base/SequenceChecker.h"
#include "config/OAuthManagerInterface.h"

#include <mutex>

namespace {

base::Mutex gLock;
std::shared_ptr<OAuthManagerInterface> gShared;

}  // namespace

std::shared_ptr<OAuthManagerInterface> OAuthManagerInterface::shared() {
    std::lock_guard lock(gLock);
    return gShared;
}

void OAuthManagerInterface::setShared(std::shared_ptr<OAuthManagerInterface> manager) {
    std::lock_guard lock(gLock);
    gShared = std::move(manager);
}
