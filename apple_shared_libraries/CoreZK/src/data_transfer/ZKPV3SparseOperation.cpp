/*
 * Adds the create-or-update marker to the map that the base write operation has filled, choosing
 * it by the entity's internal id.
 */
#include "data_transfer/ZKPV3SparseOperation.h"

#include "base/ClassBuilder.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPEntityBase.h"

const base::Class& ZKPV3SparseOperation::runtimeClass =
    base::ClassBuilder<ZKPV3SparseOperation, ZKPV3UpdateOperation>::lazy("ZKPV3SparseOperation",
                                                                         [](auto&) {});

void ZKPV3SparseOperation::fillV3Map(base::Dictionary& map) const {
    ZKPV3UpdateOperation::fillV3Map(map);
    // A missing entity counts as a create, and the check keeps it from being dereferenced.
    const bool update = entity() && entity()->internalId().has_value();
    setJSONValue(map, base::Value(update ? "update" : "create"), "operation");
}
