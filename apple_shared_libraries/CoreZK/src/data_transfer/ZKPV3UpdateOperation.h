#pragma once

#include "data_transfer/ZKPV3Operation.h"

// A write item: "bId" and the entity's V3 body under its V3 name.
class ZKPV3UpdateOperation : public ZKPV3Operation {
public:
    bool isWriteOperation() const override { return true; }

    static const base::Class& runtimeClass;
};
