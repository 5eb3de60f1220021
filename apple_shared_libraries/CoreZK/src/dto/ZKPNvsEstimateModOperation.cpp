#include "dto/ZKPNvsEstimateModOperation.h"

#include "base/ClassBuilder.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPNvsEstimateModOperation::runtimeClass =
    base::ClassBuilder<ZKPNvsEstimateModOperation, ZKPNvsTxnModOperation>::lazy("ZKPNvsEstimateModOperation",
                                                                                [](auto&) {});

namespace {

[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPNvsEstimateModOperation", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           node.addChildElement("Estimate", "transaction");
                       }});

}  // namespace
