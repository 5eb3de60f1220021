#pragma once

#include "model/accounting/ZKPEntityBase.h"

// The account that replaces an item's own account on one transaction line, known by its identity alone.
class ZKPOverrideItemAccount : public ZKPEntityBase {
public:
    static const base::Class& runtimeClass;
};
