#include "dto/zkw/v3/V3ListEntityDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

const base::Class& V3ListEntityDTO::runtimeClass =
    base::ClassBuilder<V3ListEntityDTO, V3TavrikEntityDTO>::lazy(
        "V3ListEntityDTO", [](base::ClassBuilder<V3ListEntityDTO, V3TavrikEntityDTO>& c) {
            c.property("name", &V3ListEntityDTO::name)
                .property("desc", &V3ListEntityDTO::desc)
                .property("active", &V3ListEntityDTO::active);
        });

namespace {
[[maybe_unused]] const bool kMapping =
    registerV3XMLMapping("V3ListEntityDTO", "ListEntity", [](XMLComplexElementMetaData& node) {
        node.addSimpleChildElement("Name", "name");
        node.addSimpleChildElement("Desc", "desc");
        node.addSimpleChildElement("Active", "active");
    });
}  // namespace

std::string V3ListEntityDTO::description() const {
    return base::format("<%@: id=%@; name=%@; active=%d; status=%@>", className(), id, name, active, status);
}
