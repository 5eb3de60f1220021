/*
 * Maps one transaction line to a TransactionLine element: four simple values and three nested
 * detail objects. The property names in the class builder and in the mapping must agree, because
 * they are the link between the two.
 */
#include "dto/zkw/v3/V3TransactionLineDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3DiscountDetailDTO.h"
#include "dto/zkw/v3/V3SalesItemDetailDTO.h"
#include "dto/zkw/v3/V3SalesTaxDetailDTO.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

using L = V3TransactionLineDTO;

const base::Class& V3TransactionLineDTO::runtimeClass = base::ClassBuilder<L, V3EntityBaseDTO>::lazy(
    "V3TransactionLineDTO", [](base::ClassBuilder<L, V3EntityBaseDTO>& c) {
        c.property("lineNumber", &L::lineNumber)
            .property("desc", &L::desc)
            .property("isGroupMember", &L::isGroupMember)
            .property("detailType", &L::detailType)
            .property("discount", &L::discount)
            .property("tax", &L::tax)
            .property("sales", &L::sales);
    });

namespace {
// Nothing reads the constant; it exists so that its initializer registers the mapping during
// static initialization.
[[maybe_unused]] const bool kMapping =
    registerV3XMLMapping("V3TransactionLineDTO", "TransactionLine", [](XMLComplexElementMetaData& node) {
        node.addSimpleChildElement("LineNum", "lineNumber");
        node.addSimpleChildElement("Desc", "desc");
        node.addSimpleChildElement("GroupMember", "isGroupMember");
        node.addSimpleChildElement("DetailType", "detailType");
        // The three details are mapped independently of each other. DetailType is plain text and
        // does not select among them here.
        addV3ChildElement(node, "Discount", "discount", V3DiscountDetailDTO::runtimeClass);
        addV3ChildElement(node, "Tax", "tax", V3SalesTaxDetailDTO::runtimeClass);
        addV3ChildElement(node, "SalesItem", "sales", V3SalesItemDetailDTO::runtimeClass);
    });
}  // namespace

std::string V3TransactionLineDTO::description() const {
    return base::format("<V3TransactionLineDTO: id=%@; lineNumber=%d; detailType=%@; desc=%@>", id,
                        lineNumber, detailType, desc);
}
