/*
 * Keeps the process-wide store in one shared slot; setting a new store replaces the one before.
 */
#include "data_provider/data_migration/ZKPLastUpdateTimeStore.h"

#include "base/SharedSlot.h"

namespace {
base::SharedSlot<ZKPLastUpdateTimeStore> gShared;
}  // namespace

std::shared_ptr<ZKPLastUpdateTimeStore> ZKPLastUpdateTimeStore::shared() { return gShared.get(); }

void ZKPLastUpdateTimeStore::setShared(std::shared_ptr<ZKPLastUpdateTimeStore> store) { gShared.set(std::move(store)); }
