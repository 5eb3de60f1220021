/*
 * Keeps the installed manager in one file-local slot, which setShared fills and shared reads.
 */
#include "data_provider/ZKPDBManagerInterface.h"

#include "base/SharedSlot.h"

namespace {
base::SharedSlot<ZKPDBManagerInterface> gShared;
}  // namespace

std::shared_ptr<ZKPDBManagerInterface> ZKPDBManagerInterface::shared() { return gShared.get(); }

// The parameter is this call's own copy, so it can be moved.
void ZKPDBManagerInterface::setShared(std::shared_ptr<ZKPDBManagerInterface> manager) { gShared.set(std::move(manager)); }
