#include "zkw/ZKWWebCacheInterface.h"

#include "base/SharedSlot.h"

namespace {
base::SharedSlot<ZKWWebCacheInterface> gShared;
}  // namespace

std::shared_ptr<ZKWWebCacheInterface> ZKWWebCacheInterface::shared() { return gShared.get(); }

void ZKWWebCacheInterface::setShared(std::shared_ptr<ZKWWebCacheInterface> cache) { gShared.set(std::move(cache)); }
