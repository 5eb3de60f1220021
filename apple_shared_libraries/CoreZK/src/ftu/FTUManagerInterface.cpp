/*
 * Keeps the installed first-time-use manager in one process-wide slot; when it is empty, shared()
 * falls back to FTUManager's instance while installed() answers null.
 */
#include "ftu/FTUManagerInterface.h"

#include "base/SharedSlot.h"
#include "ftu/FTUManager.h"

namespace {
base::SharedSlot<FTUManagerInterface> gShared;
}  // namespace

std::shared_ptr<FTUManagerInterface> FTUManagerInterface::shared() {
    if (auto manager = gShared.get()) return manager;
    return FTUManager::sharedInstance();
}

std::shared_ptr<FTUManagerInterface> FTUManagerInterface::installed() { return gShared.get(); }

void FTUManagerInterface::setShared(std::shared_ptr<FTUManagerInterface> manager) { gShared.set(std::move(manager)); }
