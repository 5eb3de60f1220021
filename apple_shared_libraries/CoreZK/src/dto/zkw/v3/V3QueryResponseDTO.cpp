#include "dto/zkw/v3/V3QueryResponseDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3CustomerDTO.h"
#include "dto/zkw/v3/V3InvoiceDTO.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

const base::Class& V3QueryResponseDTO::runtimeClass = base::ClassBuilder<V3QueryResponseDTO>::lazy(
    "V3QueryResponseDTO", [](base::ClassBuilder<V3QueryResponseDTO>& c) {
        c.property("start", &V3QueryResponseDTO::start)
            .property("size", &V3QueryResponseDTO::size)
            .property("totalCount", &V3QueryResponseDTO::totalCount)
            .property("entities", &V3QueryResponseDTO::entities);
    });

namespace {
[[maybe_unused]] const bool kMapping =
    registerV3XMLMapping("V3QueryResponseDTO", "QueryResp", [](XMLComplexElementMetaData& node) {
        node.addAttributes({"start", "size", "totalCount"});
        node.addChildElementOfType(&V3CustomerDTO::runtimeClass, "entities");
        node.addChildElementOfType(&V3InvoiceDTO::runtimeClass, "entities");
    });
}  // namespace

std::string V3QueryResponseDTO::description() const {
    return base::format("<V3QueryResponseDTO: start=%d; size=%d; totalCount=%d; entities=%lu>", start, size,
                        totalCount, entities.size());
}
