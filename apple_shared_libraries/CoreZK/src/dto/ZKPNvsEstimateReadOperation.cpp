#include "dto/ZKPNvsEstimateReadOperation.h"

#include "base/ClassBuilder.h"
#include "model/protocol/ZKPNvsOperationResponse.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPNvsEstimateReadOperation::runtimeClass =
    base::ClassBuilder<ZKPNvsEstimateReadOperation, ZKPNvsTxnReadOperation>::lazy(
        "ZKPNvsEstimateReadOperation", [](auto&) {});

namespace {

[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPNvsEstimateReadOperation",
                       {.getXMLElementName = [](const base::Class&) { return std::string("EstimateQuery"); },
                        .fillXMLMetaData = [](XMLComplexElementMetaData&) {}});

}  // namespace

const base::Class* ZKPNvsEstimateReadOperation::responseKlass() const {
    return &ZKPNvsEstimateReadOperationResponse::runtimeClass;
}
