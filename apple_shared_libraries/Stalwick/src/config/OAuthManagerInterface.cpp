#include "config/OAuthManagerInterface.h"

#include "base/SharedSlot.h"

namespace {
base::SharedSlot<OAuthManagerInterface> gShared;
}  // namespace

std::shared_ptr<OAuthManagerInterface> OAuthManagerInterface::shared() { return gShared.get(); }

void OAuthManagerInterface::setShared(std::shared_ptr<OAuthManagerInterface> manager) { gShared.set(std::move(manager)); }
