/*
 * Holds the process-wide set of delegate hooks in one slot. Readers get a const snapshot, install
 * swaps in a whole new set, update applies a change, and the initial set has its hooks empty.
 */
#include "uiNavigation/ZKCloudAppDelegateServices.h"

#include <utility>

#include "base/SharedSlot.h"

namespace {
base::SharedSlot<const ZKCloudAppDelegateServices> gShared([] {
    return std::make_shared<const ZKCloudAppDelegateServices>();
});
}  // namespace

std::shared_ptr<const ZKCloudAppDelegateServices> ZKCloudAppDelegateServices::shared() {
    return gShared.get();
}

void ZKCloudAppDelegateServices::install(ZKCloudAppDelegateServices services) {
    gShared.set(std::make_shared<const ZKCloudAppDelegateServices>(std::move(services)));
}

void ZKCloudAppDelegateServices::update(const std::function<void(ZKCloudAppDelegateServices&)>& change) {
    gShared.update(change);
}
