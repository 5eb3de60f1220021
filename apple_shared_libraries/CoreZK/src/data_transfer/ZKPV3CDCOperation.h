#pragma once

#include "data_transfer/ZKPV3Operation.h"

// A change-data-capture item: "CDCQuery" with the entity names and the changes since one second before
// the stored last update time. Never paged.
class ZKPV3CDCOperation : public ZKPV3Operation {
public:
    ZKPV3CDCOperation();

    // The latest stored last update time under lastUpdateTimestampKey, read once per entity class, less a
    // second; the epoch counts when nothing is stored.
    base::Date changedSince() const;

    void fillV3Map(base::Dictionary& map) const override;

    static const base::Class& runtimeClass;
};
