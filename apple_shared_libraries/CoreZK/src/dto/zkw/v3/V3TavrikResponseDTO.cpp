#include "dto/zkw/v3/V3TavrikResponseDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3AttachableResponseDTO.h"
#include "dto/zkw/v3/V3BatchItemResponseDTO.h"
#include "dto/zkw/v3/V3CustomerDTO.h"
#include "dto/zkw/v3/V3InvoiceDTO.h"
#include "dto/zkw/v3/V3QueryResponseDTO.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

const base::Class& V3TavrikResponseDTO::runtimeClass =
    base::ClassBuilder<V3TavrikResponseDTO, TavrikResponseDTO>::lazy(
        "V3TavrikResponseDTO", [](base::ClassBuilder<V3TavrikResponseDTO, TavrikResponseDTO>& c) {
            c.property("entities", &V3TavrikResponseDTO::entities)
                .property("queryResponses", &V3TavrikResponseDTO::queryResponses)
                .property("batchItemResponses", &V3TavrikResponseDTO::batchItemResponses)
                .property("attachableResponses", &V3TavrikResponseDTO::attachableResponses);
        });

namespace {
[[maybe_unused]] const bool kMapping =
    registerV3XMLMapping("V3TavrikResponseDTO", std::nullopt, [](XMLComplexElementMetaData& node) {
        node.addChildElementOfType(&V3CustomerDTO::runtimeClass, "entities");
        node.addChildElementOfType(&V3InvoiceDTO::runtimeClass, "entities");
        node.addChildElementOfType(&V3QueryResponseDTO::runtimeClass, "queryResponses");
        node.addChildElementOfType(&V3BatchItemResponseDTO::runtimeClass, "batchItemResponses");
        node.addChildElementOfType(&V3AttachableResponseDTO::runtimeClass, "attachableResponses");
    });
}  // namespace

std::string V3TavrikResponseDTO::description() const {
    return base::format(
        "<V3TavrikResponseDTO: requestId=%@; status=%@; fault=%@; entities=%lu; queryResponses=%lu; "
        "batchItemResponses=%lu; attachableResponses=%lu>",
        requestId, status, fault, entities.size(), queryResponses.size(), batchItemResponses.size(),
        attachableResponses.size());
}
