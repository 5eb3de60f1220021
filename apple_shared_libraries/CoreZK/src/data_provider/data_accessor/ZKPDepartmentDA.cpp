/*
 * Binds the shared tracking-list code to departments: one constant holds the table name, keys and
 * log texts, a load-time registration makes the class known by name, and lookups prefer an
 * installed instance over the registered one.
 */
#include "data_provider/data_accessor/ZKPDepartmentDA.h"

#include "base/ClassBuilder.h"
#include "base/SharedSlot.h"

namespace {

base::SharedSlot<ZKPDepartmentDA>& slot() {
    // Allocated on first call and never deleted, so the slot stays usable while other static
    // objects are being destroyed.
    static auto* shared = new base::SharedSlot<ZKPDepartmentDA>();
    return *shared;
}

constexpr ZKPTrackingListFamily kFamily{"department_table_v3",
                                        "subDepartment",
                                        "SubDepartment",
                                        "Querying departments from DB",
                                        "Arranging subDepartments with their parent departments",
                                        "Setting up department mappings",
                                        "Reading %ld departments"};

// Runs during static initialization; the name must stay equal to the class name that the base's
// accessor<T>() looks up.
const auto registration = [] {
    base::ClassBuilder<ZKPDepartmentDA, ZKPDataAccessor>::lazy("ZKPDepartmentDA", [](auto&) {});
    return true;
}();

}  // namespace

std::shared_ptr<ZKPDepartmentDA> ZKPDepartmentDA::accessor() {
    // An empty slot falls through to the process-wide registry.
    if (auto installed = slot().get()) return installed;
    return ZKPDataAccessor::accessor<ZKPDepartmentDA>();
}

void ZKPDepartmentDA::setAccessor(std::shared_ptr<ZKPDepartmentDA> accessor) {
    slot().set(std::move(accessor));
}

const ZKPTrackingListFamily& ZKPDepartmentDA::family() const { return kFamily; }

std::shared_ptr<ZKPDepartment> ZKPDepartmentDA::getDepartmentById(const OptionalString& id) const {
    if (!id || id->empty()) return nullptr;
    return entryById(id);
}

bool ZKPDepartmentDA::isDuplicateDepartmentName(const ZKPDepartment& candidate) const {
    return isDuplicateName(candidate);
}
