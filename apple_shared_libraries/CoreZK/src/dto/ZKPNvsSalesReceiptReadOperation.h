#pragma once

#include "base/Class.h"
#include "model/protocol/ZKPNvsOperation.h"

// The v2 operation that reads a sales receipt by id: element "SalesReceiptQuery", answered by
// ZKPNvsSalesReceiptReadOperationResponse.
class ZKPNvsSalesReceiptReadOperation : public ZKPNvsTxnReadOperation {
public:
    ZKPNvsSalesReceiptReadOperation() = default;

    // "salesreceipt".
    OptionalString type() const override { return std::string("salesreceipt"); }
    const base::Class* responseKlass() const override;

    static const base::Class& runtimeClass;
};
