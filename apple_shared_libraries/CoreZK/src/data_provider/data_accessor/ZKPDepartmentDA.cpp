#include "data_provider/data_accessor/ZKPDepartmentDA.h"

#include "base/SharedSlot.h"
#include "model/accounting/ZKPDepartment.h"

namespace {

base::SharedSlot<ZKPDepartmentDA>& slot() {
    static auto* shared = new base::SharedSlot<ZKPDepartmentDA>();
    return *shared;
}

}  // namespace

std::shared_ptr<ZKPDepartmentDA> ZKPDepartmentDA::accessor() { return slot().get(); }

void ZKPDepartmentDA::setAccessor(std::shared_ptr<ZKPDepartmentDA> accessor) {
    slot().set(std::move(accessor));
}

std::shared_ptr<ZKPDepartment> ZKPDepartmentDA::getDepartmentById(const OptionalString& id) const {
    if (!id || id->empty()) return nullptr;
    return entryById(id);
}

bool ZKPDepartmentDA::isDuplicateDepartmentName(const ZKPDepartment& candidate) const {
    return isDuplicateName(candidate);
}
