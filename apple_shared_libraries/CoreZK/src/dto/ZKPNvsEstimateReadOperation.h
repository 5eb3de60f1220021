#pragma once

#include "base/Class.h"
#include "model/protocol/ZKPNvsOperation.h"

// The v2 operation that reads an estimate by id: element "EstimateQuery", answered by
// ZKPNvsEstimateReadOperationResponse.
class ZKPNvsEstimateReadOperation : public ZKPNvsTxnReadOperation {
public:
    ZKPNvsEstimateReadOperation() = default;

    // "estimate".
    OptionalString type() const override { return std::string("estimate"); }
    const base::Class* responseKlass() const override;

    static const base::Class& runtimeClass;
};
