#include "dto/zkw/v3/V3SalesTaxCodeDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

const base::Class& V3SalesTaxCodeDTO::runtimeClass =
    base::ClassBuilder<V3SalesTaxCodeDTO, V3ListEntityDTO>::lazy(
        "V3SalesTaxCodeDTO", [](base::ClassBuilder<V3SalesTaxCodeDTO, V3ListEntityDTO>& c) {
            c.property("isTaxable", &V3SalesTaxCodeDTO::isTaxable);
        });

namespace {
[[maybe_unused]] const bool kMapping = registerV3XMLMapping(
    "V3SalesTaxCodeDTO", "SalesTaxCode",
    [](XMLComplexElementMetaData& node) { node.addSimpleChildElement("Taxable", "isTaxable"); });
}  // namespace

std::string V3SalesTaxCodeDTO::description() const {
    return base::format("<V3SalesTaxCodeDTO: id=%@; name=%@; isTaxable=%d>", id, name, isTaxable);
}
