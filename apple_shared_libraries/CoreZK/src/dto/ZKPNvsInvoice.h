#pragma once

#include <memory>

#include "base/Class.h"
#include "dto/ZKPNvsTransaction.h"

// An invoice as the v2 data services transfer it; element "Invoice".
class ZKPNvsInvoice : public ZKPNvsTransaction {
public:
    ZKPNvsInvoice() = default;

    const base::Class* zkpTransactionKlass() const override;
    // The base conversion into a ZKPInvoice, then: the invoice number from "DocNumber".
    std::shared_ptr<ZKPSalesTransaction> zkpTransaction() const override;

    static const base::Class& runtimeClass;
};
