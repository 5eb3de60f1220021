#include "uiNavigation/ZKNCompanyControllerServices.h"

#include <utility>

#include "base/SharedSlot.h"

namespace {
base::SharedSlot<const ZKNCompanyControllerServices> gShared([] {
    return std::make_shared<const ZKNCompanyControllerServices>();
});
}  // namespace

std::shared_ptr<const ZKNCompanyControllerServices> ZKNCompanyControllerServices::shared() {
    return gShared.get();
}

void ZKNCompanyControllerServices::install(ZKNCompanyControllerServices services) {
    gShared.set(std::make_shared<const ZKNCompanyControllerServices>(std::move(services)));
}

void ZKNCompanyControllerServices::update(const std::function<void(ZKNCompanyControllerServices&)>& change) {
    gShared.update(change);
}
