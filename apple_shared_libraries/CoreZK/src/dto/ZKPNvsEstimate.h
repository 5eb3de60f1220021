#pragma once

#include <memory>

#include "base/Class.h"
#include "dto/ZKPNvsTransaction.h"

// An estimate as the v2 data services transfer it; element "Estimate".
class ZKPNvsEstimate : public ZKPNvsTransaction {
public:
    ZKPNvsEstimate() = default;

    const base::Class* zkpTransactionKlass() const override;
    // The base conversion into a ZKPEstimate, then: the estimate number from "DocNumber"; active exactly when
    // "Status" is "Active".
    std::shared_ptr<ZKPSalesTransaction> zkpTransaction() const override;

    static const base::Class& runtimeClass;
};
