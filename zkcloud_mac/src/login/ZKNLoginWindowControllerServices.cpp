#include "login/ZKNLoginWindowControllerServices.h"

#include <utility>

#include "base/SharedSlot.h"

namespace {
base::SharedSlot<const ZKNLoginWindowControllerServices> gShared([] {
    return std::make_shared<const ZKNLoginWindowControllerServices>();
});
}  // namespace

std::shared_ptr<const ZKNLoginWindowControllerServices> ZKNLoginWindowControllerServices::shared() {
    return gShared.get();
}

void ZKNLoginWindowControllerServices::install(ZKNLoginWindowControllerServices services) {
    gShared.set(std::make_shared<const ZKNLoginWindowControllerServices>(std::move(services)));
}

void ZKNLoginWindowControllerServices::update(
    const std::function<void(ZKNLoginWindowControllerServices&)>& change) {
    gShared.update(change);
}
