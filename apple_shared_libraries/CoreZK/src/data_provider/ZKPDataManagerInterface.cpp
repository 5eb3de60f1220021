/*
 * Keeps the shared data manager in one file-local slot, so shared() hands back whatever setShared
 * last stored there.
 */
#include "data_provider/ZKPDataManagerInterface.h"

#include "base/SharedSlot.h"

namespace {
base::SharedSlot<ZKPDataManagerInterface> gShared;
}  // namespace

std::shared_ptr<ZKPDataManagerInterface> ZKPDataManagerInterface::shared() { return gShared.get(); }

void ZKPDataManagerInterface::setShared(std::shared_ptr<ZKPDataManagerInterface> manager) { gShared.set(std::move(manager)); }
