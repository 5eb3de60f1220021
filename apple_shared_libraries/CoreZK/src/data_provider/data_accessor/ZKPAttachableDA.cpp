#include "data_provider/data_accessor/ZKPAttachableDA.h"

#include "base/SharedSlot.h"
#include "model/attachables/ZKPAttachable.h"

namespace {

base::SharedSlot<ZKPAttachableDA>& slot() {
    static auto* shared = new base::SharedSlot<ZKPAttachableDA>();
    return *shared;
}

}  // namespace

std::shared_ptr<ZKPAttachableDA> ZKPAttachableDA::accessor() { return slot().get(); }

void ZKPAttachableDA::setAccessor(std::shared_ptr<ZKPAttachableDA> accessor) { slot().set(std::move(accessor)); }

std::shared_ptr<ZKPAttachable> ZKPAttachableDA::firstAttachableForEntity(const ZKPEntityBase& entity,
                                                                         std::string_view category) const {
    const auto found = attachablesForEntity(entity, category);
    return found && !found->empty() ? found->front() : nullptr;
}
