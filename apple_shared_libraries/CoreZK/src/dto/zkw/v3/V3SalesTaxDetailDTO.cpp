#include "dto/zkw/v3/V3SalesTaxDetailDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3ReferenceTypeDTO.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

const base::Class& V3SalesTaxDetailDTO::runtimeClass = base::ClassBuilder<V3SalesTaxDetailDTO>::lazy(
    "V3SalesTaxDetailDTO", [](base::ClassBuilder<V3SalesTaxDetailDTO>& c) {
        c.property("salesTaxCodeRef", &V3SalesTaxDetailDTO::salesTaxCodeRef)
            .property("isPercentBased", &V3SalesTaxDetailDTO::isPercentBased)
            .property("percent", &V3SalesTaxDetailDTO::percent)
            .property("amount", &V3SalesTaxDetailDTO::amount);
    });

namespace {
[[maybe_unused]] const bool kMapping =
    registerV3XMLMapping("V3SalesTaxDetailDTO", "SalesTaxDetail", [](XMLComplexElementMetaData& node) {
        addV3ChildElement(node, "SalesTaxCodeRef", "salesTaxCodeRef", V3ReferenceTypeDTO::runtimeClass);
        node.addSimpleChildElement("PercentBased", "isPercentBased");
        node.addSimpleChildElement("Percent", "percent");
        node.addSimpleChildElement("Amount", "amount");
    });
}  // namespace

std::string V3SalesTaxDetailDTO::description() const {
    return base::format("<V3SalesTaxDetailDTO: salesTaxCodeRef=%@; isPercentBased=%@; percent=%@; amount=%@>",
                        salesTaxCodeRef, isPercentBased ? "YES" : "NO", percent, amount);
}
