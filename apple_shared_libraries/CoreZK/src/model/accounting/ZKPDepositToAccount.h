#pragma once

#include "model/accounting/ZKPEntityBase.h"

// The account a received payment is deposited into, known by its id alone (local type name and v2 element
// "depositToAccount").
class ZKPDepositToAccount : public ZKPEntityBase {
public:
    std::string description() const override;

    static const base::Class& runtimeClass;
};
