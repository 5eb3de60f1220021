#pragma once

#include "base/Class.h"
#include "model/protocol/ZKPNvsOperation.h"

// The v2 operation that reads an invoice by id: element "InvoiceQuery", answered by
// ZKPNvsInvoiceReadOperationResponse.
class ZKPNvsInvoiceReadOperation : public ZKPNvsTxnReadOperation {
public:
    ZKPNvsInvoiceReadOperation() = default;

    // "invoice".
    OptionalString type() const override { return std::string("invoice"); }
    const base::Class* responseKlass() const override;

    static const base::Class& runtimeClass;
};
