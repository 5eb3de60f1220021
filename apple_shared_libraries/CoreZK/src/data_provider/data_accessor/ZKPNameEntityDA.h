#pragma once

#include <string>

#include "data_provider/data_accessor/ZKPDataAccessor.h"

// The common base of the accessors whose rows are name entities: customers with their jobs, and vendors.
class ZKPNameEntityDA : public ZKPDataAccessor {
public:
    std::string className() const override { return "ZKPNameEntityDA"; }
};
