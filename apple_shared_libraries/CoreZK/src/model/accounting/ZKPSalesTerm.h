#pragma once

#include "model/accounting/ZKPListEntity.h"

// A sales term: a list entity over the same local entity type as the terms, without fields of its own.
class ZKPSalesTerm : public ZKPListEntity {
public:
    ZKPSalesTerm() = default;

    std::string debugDescription() const override;

    static const base::Class& runtimeClass;
};
