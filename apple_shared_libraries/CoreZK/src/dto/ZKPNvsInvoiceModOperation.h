#pragma once

#include "base/Class.h"
#include "model/protocol/ZKPNvsOperation.h"

// The v2 operation that adds or modifies an invoice: the transaction travels as child "Invoice".
class ZKPNvsInvoiceModOperation : public ZKPNvsTxnModOperation {
public:
    ZKPNvsInvoiceModOperation() = default;

    // "invoice".
    OptionalString type() const override { return std::string("invoice"); }

    static const base::Class& runtimeClass;
};
