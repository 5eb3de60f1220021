#pragma once

#include <string>

#include "data_provider/data_accessor/ZKPDataAccessor.h"

// The common base of the customer and vendor accessors.
class ZKPNameEntityDA : public ZKPDataAccessor {
public:
    std::string className() const override { return "ZKPNameEntityDA"; }
};
