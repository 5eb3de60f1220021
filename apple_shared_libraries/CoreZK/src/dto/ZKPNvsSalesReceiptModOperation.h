#pragma once

#include "base/Class.h"
#include "model/protocol/ZKPNvsOperation.h"

// The v2 operation that adds or modifies a sales receipt: the transaction travels as child "SalesReceipt".
class ZKPNvsSalesReceiptModOperation : public ZKPNvsTxnModOperation {
public:
    ZKPNvsSalesReceiptModOperation() = default;

    // "salesreceipt".
    OptionalString type() const override { return std::string("salesreceipt"); }
    // When the receipt's check part carries an account or routing number.
    bool isSensitive() const override;

    static const base::Class& runtimeClass;
};
