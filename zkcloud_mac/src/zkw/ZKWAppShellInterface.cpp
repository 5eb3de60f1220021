#include "zkw/ZKWAppShellInterface.h"

#include "base/SharedSlot.h"

namespace {
base::SharedSlot<ZKWAppShellInterface> gShared;
}  // namespace

std::shared_ptr<ZKWAppShellInterface> ZKWAppShellInterface::shared() { return gShared.get(); }

void ZKWAppShellInterface::setShared(std::shared_ptr<ZKWAppShellInterface> shell) { gShared.set(std::move(shell)); }
