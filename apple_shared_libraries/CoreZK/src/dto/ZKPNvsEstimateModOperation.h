#pragma once

#include "base/Class.h"
#include "model/protocol/ZKPNvsOperation.h"

// The v2 operation that adds or modifies an estimate: the transaction travels as child "Estimate".
class ZKPNvsEstimateModOperation : public ZKPNvsTxnModOperation {
public:
    ZKPNvsEstimateModOperation() = default;

    // "estimate".
    OptionalString type() const override { return std::string("estimate"); }

    static const base::Class& runtimeClass;
};
