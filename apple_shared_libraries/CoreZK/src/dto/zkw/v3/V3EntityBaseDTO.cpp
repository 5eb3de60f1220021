#include "dto/zkw/v3/V3EntityBaseDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

const base::Class& V3EntityBaseDTO::runtimeClass =
    base::ClassBuilder<V3EntityBaseDTO>::lazy("V3EntityBaseDTO", [](base::ClassBuilder<V3EntityBaseDTO>& c) {
        c.property("id", &V3EntityBaseDTO::id).property("tag", &V3EntityBaseDTO::tag);
    });

namespace {
[[maybe_unused]] const bool kMapping =
    registerV3XMLMapping("V3EntityBaseDTO", "EntityBase", [](XMLComplexElementMetaData& node) {
        node.addSimpleChildElement("Id", "id");
        node.addSimpleChildElement("Tag", "tag");
    });
}  // namespace

std::string V3EntityBaseDTO::description() const {
    return base::format("<%@: id=%@; tag=%@>", className(), id, tag);
}
