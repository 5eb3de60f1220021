#pragma once

#include "model/accounting/ZKPListEntity.h"

// A customer message of sales forms: a list entity with a name only.
class ZKPCustomerMsg : public ZKPListEntity {
public:
    ZKPCustomerMsg() = default;

    static const base::Class& runtimeClass;
};
