#include "ftu/FTUManagerInterface.h"

#include "base/SharedSlot.h"

namespace {
base::SharedSlot<FTUManagerInterface> gShared;
}  // namespace

std::shared_ptr<FTUManagerInterface> FTUManagerInterface::shared() { return gShared.get(); }

void FTUManagerInterface::setShared(std::shared_ptr<FTUManagerInterface> manager) { gShared.set(std::move(manager)); }
