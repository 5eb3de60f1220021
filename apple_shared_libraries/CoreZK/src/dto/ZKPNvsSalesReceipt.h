#pragma once

#include <memory>

#include "base/Class.h"
#include "dto/ZKPNvsTransaction.h"

// A sales receipt as the v2 data services transfer it; element "SalesReceipt".
class ZKPNvsSalesReceipt : public ZKPNvsTransaction {
public:
    ZKPNvsSalesReceipt() = default;

    const base::Class* zkpTransactionKlass() const override;
    // The base conversion into a ZKPSalesReceipt, then: the receipt number from "DocNumber", the payment
    // method and the check number.
    std::shared_ptr<ZKPSalesTransaction> zkpTransaction() const override;

    static const base::Class& runtimeClass;
};
