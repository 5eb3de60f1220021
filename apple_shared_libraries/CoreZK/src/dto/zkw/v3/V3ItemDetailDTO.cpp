#include "dto/zkw/v3/V3ItemDetailDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3ReferenceTypeDTO.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

using I = V3ItemDetailDTO;

const base::Class& V3ItemDetailDTO::runtimeClass =
    base::ClassBuilder<I>::lazy("V3ItemDetailDTO", [](base::ClassBuilder<I>& c) {
        c.property("itemRef", &I::itemRef)
            .property("classRef", &I::classRef)
            .property("isTaxable", &I::isTaxable)
            .property("amount", &I::amount)
            .property("unitPrice", &I::unitPrice)
            .property("priceLevelRef", &I::priceLevelRef)
            .property("markupAmount", &I::markupAmount)
            .property("markupPercent", &I::markupPercent)
            .property("quantity", &I::quantity)
            .property("uomRef", &I::uomRef)
            .property("itemAccountRef", &I::itemAccountRef)
            .property("salesTaxCodeRef", &I::salesTaxCodeRef)
            .property("txnId", &I::txnId)
            .property("txnLineId", &I::txnLineId);
    });

namespace {
[[maybe_unused]] const bool kMapping =
    registerV3XMLMapping("V3ItemDetailDTO", "ItemDetail", [](XMLComplexElementMetaData& node) {
        addV3ChildElement(node, "ItemRef", "itemRef", V3ReferenceTypeDTO::runtimeClass);
        addV3ChildElement(node, "ClassRef", "classRef", V3ReferenceTypeDTO::runtimeClass);
        node.addSimpleChildElement("Taxable", "isTaxable");
        node.addSimpleChildElement("Amount", "amount");
        node.addSimpleChildElement("UnitPrice", "unitPrice");
        addV3ChildElement(node, "PriceLevelRef", "priceLevelRef", V3ReferenceTypeDTO::runtimeClass);
        node.addSimpleChildElement("MarkupAmount", "markupAmount");
        node.addSimpleChildElement("MarkupPercent", "markupPercent");
        node.addSimpleChildElement("Quantity", "quantity");
        node.addSimpleChildElement("UOMRef", "uomRef");
        node.addSimpleChildElement("ItemAccountRef", "itemAccountRef");
        node.addSimpleChildElement("SalesTaxCodeRef", "salesTaxCodeRef");
        node.addSimpleChildElement("TxnId", "txnId");
        node.addSimpleChildElement("TxnLineId", "txnLineId");
    });
}  // namespace

std::string V3ItemDetailDTO::description() const {
    return base::format("<%@: itemRef=%@; amount=%@; unitPrice=%@; quantity=%@; isTaxable=%d>", className(),
                        itemRef, amount, unitPrice, quantity, isTaxable);
}
