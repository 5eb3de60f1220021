#pragma once

#include <memory>

#include "data_provider/data_accessor/ZKPListHierarchyDA.h"

class ZKPDepartment;

// The cached department list as the department entity asks it. The data layer installs its implementation
// with setAccessor; until one is installed accessor() answers null: no parent is found and no name is taken.
class ZKPDepartmentDA : public ZKPListHierarchyDA<ZKPDepartment> {
public:
    static std::shared_ptr<ZKPDepartmentDA> accessor();
    static void setAccessor(std::shared_ptr<ZKPDepartmentDA> accessor);

    std::shared_ptr<ZKPDepartment> getDepartmentById(const OptionalString& id) const;
    bool isDuplicateDepartmentName(const ZKPDepartment& candidate) const;
};
