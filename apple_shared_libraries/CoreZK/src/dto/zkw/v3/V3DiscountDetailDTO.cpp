#include "dto/zkw/v3/V3DiscountDetailDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3ReferenceTypeDTO.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

using D = V3DiscountDetailDTO;

const base::Class& V3DiscountDetailDTO::runtimeClass =
    base::ClassBuilder<D>::lazy("V3DiscountDetailDTO", [](base::ClassBuilder<D>& c) {
        c.property("discountRef", &D::discountRef)
            .property("isPercentBased", &D::isPercentBased)
            .property("percent", &D::percent)
            .property("amount", &D::amount)
            .property("discountAccountRef", &D::discountAccountRef)
            .property("classRef", &D::classRef)
            .property("taxCodeRef", &D::taxCodeRef);
    });

namespace {
[[maybe_unused]] const bool kMapping =
    registerV3XMLMapping("V3DiscountDetailDTO", "DiscountDetail", [](XMLComplexElementMetaData& node) {
        addV3ChildElement(node, "DiscountRef", "discountRef", V3ReferenceTypeDTO::runtimeClass);
        node.addSimpleChildElement("PercentBased", "isPercentBased");
        node.addSimpleChildElement("Percent", "percent");
        node.addSimpleChildElement("Amount", "amount");
        addV3ChildElement(node, "DiscountAccountRef", "discountAccountRef", V3ReferenceTypeDTO::runtimeClass);
        addV3ChildElement(node, "ClassRef", "classRef", V3ReferenceTypeDTO::runtimeClass);
        addV3ChildElement(node, "TaxCodeRef", "taxCodeRef", V3ReferenceTypeDTO::runtimeClass);
    });
}  // namespace

std::string V3DiscountDetailDTO::description() const {
    return base::format("<V3DiscountDetailDTO: discountRef=%@; isPercentBased=%d; percent=%@; amount=%@>",
                        discountRef, isPercentBased, percent, amount);
}
