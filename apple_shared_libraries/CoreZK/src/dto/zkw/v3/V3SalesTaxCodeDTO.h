#pragma once

#include <string>

#include "dto/zkw/v3/V3ListEntityDTO.h"

// A sales tax code: whether what carries it is taxable.
class V3SalesTaxCodeDTO : public V3ListEntityDTO {
public:
    bool isTaxable = false;

    std::string description() const override;
    static const base::Class& runtimeClass;
};
