#include "login/ZKNSingleSignOnManagerServices.h"

#include <utility>

#include "base/SharedSlot.h"

namespace {
base::SharedSlot<const ZKNSingleSignOnManagerServices> gShared([] {
    return std::make_shared<const ZKNSingleSignOnManagerServices>();
});
}  // namespace

std::shared_ptr<const ZKNSingleSignOnManagerServices> ZKNSingleSignOnManagerServices::shared() {
    return gShared.get();
}

void ZKNSingleSignOnManagerServices::install(ZKNSingleSignOnManagerServices services) {
    gShared.set(std::make_shared<const ZKNSingleSignOnManagerServices>(std::move(services)));
}

void ZKNSingleSignOnManagerServices::update(
    const std::function<void(ZKNSingleSignOnManagerServices&)>& change) {
    gShared.update(change);
}
