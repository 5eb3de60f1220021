#include "dto/zkw/v3/V3CustomerTypeDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3ReferenceTypeDTO.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

const base::Class& V3CustomerTypeDTO::runtimeClass =
    base::ClassBuilder<V3CustomerTypeDTO, V3ListEntityDTO>::lazy(
        "V3CustomerTypeDTO", [](base::ClassBuilder<V3CustomerTypeDTO, V3ListEntityDTO>& c) {
            c.property("customerTypeParentRef", &V3CustomerTypeDTO::customerTypeParentRef);
        });

namespace {
[[maybe_unused]] const bool kMapping =
    registerV3XMLMapping("V3CustomerTypeDTO", "CustomerType", [](XMLComplexElementMetaData& node) {
        addV3ChildElement(node, "CustomerTypeParentRef", "customerTypeParentRef",
                          V3ReferenceTypeDTO::runtimeClass);
    });
}  // namespace

std::string V3CustomerTypeDTO::description() const {
    return base::format("<V3CustomerTypeDTO: id=%@; name=%@; customerTypeParentRef=%@>", id, name,
                        customerTypeParentRef);
}
