#include "dto/zkw/v3/V3SalesItemDetailDTO.h"

#include "base/ClassBuilder.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

const base::Class& V3SalesItemDetailDTO::runtimeClass =
    base::ClassBuilder<V3SalesItemDetailDTO, V3ItemDetailDTO>::lazy(
        "V3SalesItemDetailDTO", [](base::ClassBuilder<V3SalesItemDetailDTO, V3ItemDetailDTO>& c) {
            c.property("serviceDate", &V3SalesItemDetailDTO::serviceDate);
        });

namespace {
[[maybe_unused]] const bool kMapping = registerV3XMLMapping(
    "V3SalesItemDetailDTO", "SalesItemDetail",
    [](XMLComplexElementMetaData& node) { node.addSimpleChildElement("ServiceDate", "serviceDate"); });
}  // namespace
