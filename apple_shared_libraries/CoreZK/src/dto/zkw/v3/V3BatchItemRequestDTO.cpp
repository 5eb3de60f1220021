#include "dto/zkw/v3/V3BatchItemRequestDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3CustomerDTO.h"
#include "dto/zkw/v3/V3InvoiceDTO.h"
#include "dto/zkw/v3/V3QueryDTO.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

const base::Class& V3BatchItemRequestDTO::runtimeClass = base::ClassBuilder<V3BatchItemRequestDTO>::lazy(
    "V3BatchItemRequestDTO", [](base::ClassBuilder<V3BatchItemRequestDTO>& c) {
        c.property("bId", &V3BatchItemRequestDTO::bId)
            .property("operation", &V3BatchItemRequestDTO::operation)
            .property("entities", &V3BatchItemRequestDTO::entities)
            .property("query", &V3BatchItemRequestDTO::query);
    });

namespace {
[[maybe_unused]] const bool kMapping =
    registerV3XMLMapping("V3BatchItemRequestDTO", "BatchItem", [](XMLComplexElementMetaData& node) {
        node.addAttributes({"bId", "operation"});
        node.addChildElementOfType(&V3CustomerDTO::runtimeClass, "entities");
        node.addChildElementOfType(&V3InvoiceDTO::runtimeClass, "entities");
        addV3ChildElement(node, "Query", "query", V3QueryDTO::runtimeClass);
    });
}  // namespace

std::string V3BatchItemRequestDTO::description() const {
    return base::format("<V3BatchItemRequestDTO: bId=%@; operation=%@; entities=%lu; query=%@>", bId,
                        operation, entities.size(), query);
}
