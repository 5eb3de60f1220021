/*
 * Turns a write item into a delete item: the update operation fills the map first, and the
 * "operation" entry is then set on top.
 */
#include "data_transfer/ZKPV3DeleteOperation.h"

#include "base/ClassBuilder.h"
#include "json/ZKPJSONWrapper.h"

const base::Class& ZKPV3DeleteOperation::runtimeClass =
    base::ClassBuilder<ZKPV3DeleteOperation, ZKPV3UpdateOperation>::lazy("ZKPV3DeleteOperation",
                                                                         [](auto&) {});

void ZKPV3DeleteOperation::fillV3Map(base::Dictionary& map) const {
    ZKPV3UpdateOperation::fillV3Map(map);
    setJSONValue(map, base::Value("delete"), "operation");
}
