#pragma once

#include "data_transfer/ZKPV3UpdateOperation.h"

// A create-or-update item: the write item and "operation": "update" when the entity has an id (an empty
// one too), else "create".
class ZKPV3SparseOperation : public ZKPV3UpdateOperation {
public:
    void fillV3Map(base::Dictionary& map) const override;

    static const base::Class& runtimeClass;
};
