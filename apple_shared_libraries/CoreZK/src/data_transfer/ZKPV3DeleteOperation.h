#pragma once

#include "data_transfer/ZKPV3UpdateOperation.h"

// A delete item: the write item, with the entity's whole V3 body, and "operation": "delete".
class ZKPV3DeleteOperation : public ZKPV3UpdateOperation {
public:
    ZKPV3DeleteOperation() { setIsDeleteOperation(true); }

    void fillV3Map(base::Dictionary& map) const override;

    static const base::Class& runtimeClass;
};
