#include "dto/zkw/v3/V3BatchItemResponseDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3CustomerDTO.h"
#include "dto/zkw/v3/V3FaultDTO.h"
#include "dto/zkw/v3/V3InvoiceDTO.h"
#include "dto/zkw/v3/V3QueryResponseDTO.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

const base::Class& V3BatchItemResponseDTO::runtimeClass = base::ClassBuilder<V3BatchItemResponseDTO>::lazy(
    "V3BatchItemResponseDTO", [](base::ClassBuilder<V3BatchItemResponseDTO>& c) {
        c.property("bId", &V3BatchItemResponseDTO::bId)
            .property("entities", &V3BatchItemResponseDTO::entities)
            .property("fault", &V3BatchItemResponseDTO::fault)
            .property("queryResponse", &V3BatchItemResponseDTO::queryResponse);
    });

namespace {
[[maybe_unused]] const bool kMapping =
    registerV3XMLMapping("V3BatchItemResponseDTO", "BatchItemResp", [](XMLComplexElementMetaData& node) {
        node.addAttribute("bId");
        node.addChildElementOfType(&V3CustomerDTO::runtimeClass, "entities");
        node.addChildElementOfType(&V3InvoiceDTO::runtimeClass, "entities");
        addV3ChildElement(node, "Fault", "fault", V3FaultDTO::runtimeClass);
        addV3ChildElement(node, "QueryResp", "queryResponse", V3QueryResponseDTO::runtimeClass);
    });
}  // namespace

std::string V3BatchItemResponseDTO::description() const {
    return base::format("<V3BatchItemResponseDTO: bId=%@; entities=%lu; fault=%@; queryResponse=%@>", bId,
                        entities.size(), fault, queryResponse);
}
