#include "dto/zkw/v3/V3AttachableResponseDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& V3AttachableResponseDTO::runtimeClass = base::ClassBuilder<V3AttachableResponseDTO>::lazy(
    "V3AttachableResponseDTO", [](base::ClassBuilder<V3AttachableResponseDTO>& c) {
        c.property("attachable", &V3AttachableResponseDTO::attachable);
    });

namespace {
[[maybe_unused]] const bool kMapping = registerV3XMLMapping(
    "V3AttachableResponseDTO", "AttachableResponse", [](XMLComplexElementMetaData& node) {
        // The attachable class is found by name; while none is registered the child is not mapped.
        if (const base::Class* attachable = base::Class::named("ZKPAttachable"))
            node.addChildElementMetaData(getXMLMetaData(*attachable), "Attachable", "attachable");
    });
}  // namespace

std::string V3AttachableResponseDTO::description() const {
    return base::format("<V3AttachableResponseDTO: attachable=%@>", attachable);
}
