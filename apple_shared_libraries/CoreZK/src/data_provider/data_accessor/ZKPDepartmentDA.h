/*
 * Puts department-named entry points over the generic tracking-list template, which gets the
 * department type and its isSubDepartment member as template arguments and the table name and
 * texts through family(); the methods mostly forward to it.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data_provider/data_accessor/ZKPTrackingListDA.h"
#include "model/accounting/ZKPDepartment.h"

// The cached departments ("Department"), table department_table_v3. accessor() answers the registered
// instance, or the one installed with setAccessor (tests install fakes).
class ZKPDepartmentDA : public ZKPTrackingListDA<ZKPDepartment, &ZKPDepartment::isSubDepartment> {
public:
    std::string className() const override { return "ZKPDepartmentDA"; }
    // Hides the base's accessor<T>() template, so reaching the registry from this class needs the
    // ZKPDataAccessor:: qualifier.
    static std::shared_ptr<ZKPDepartmentDA> accessor();
    static void setAccessor(std::shared_ptr<ZKPDepartmentDA> accessor);
    const ZKPTrackingListFamily& family() const override;

    EntryList getAllDepartmentsSortedBy(
        const std::optional<std::vector<ZKPSortDescriptor>>& sortDescriptors) {
        return allSortedBy(sortDescriptors);
    }
    // Works from the map the caller passes and needs no accessor instance, unlike the overload
    // below that takes a department by reference.
    static EntryList getSubDepartmentsForDepartment(const std::shared_ptr<ZKPDepartment>& entry,
                                                    const ChildMap& map) {
        return descendantsOf(entry, map);
    }
    std::shared_ptr<ZKPDepartment> getDepartmentById(const OptionalString& id) const;
    // Only a missing name is answered with null here; an empty one still goes to entryNamed,
    // whereas getDepartmentById turns away an empty id as well.
    std::shared_ptr<ZKPDepartment> getDepartmentByName(const OptionalString& name) const {
        return name ? entryNamed(*name) : nullptr;
    }
    std::optional<EntryList> getSubDepartmentsForDepartment(const ZKPDepartment& entry) const {
        return subEntriesOfEntry(entry);
    }
    bool isDuplicateDepartmentName(const ZKPDepartment& candidate) const;
};
