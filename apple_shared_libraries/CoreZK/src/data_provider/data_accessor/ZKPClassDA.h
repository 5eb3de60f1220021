#pragma once

#include <memory>

#include "data_provider/data_accessor/ZKPListHierarchyDA.h"

class ZKPClass;

// The cached class list as the class entity asks it. The data layer installs its implementation with
// setAccessor; until one is installed accessor() answers null: no parent is found and no name is taken.
class ZKPClassDA : public ZKPListHierarchyDA<ZKPClass> {
public:
    static std::shared_ptr<ZKPClassDA> accessor();
    static void setAccessor(std::shared_ptr<ZKPClassDA> accessor);

    std::shared_ptr<ZKPClass> getClassById(const OptionalString& id) const;
    bool isDuplicateClassName(const ZKPClass& candidate) const;
};
