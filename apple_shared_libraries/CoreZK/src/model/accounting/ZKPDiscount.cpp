/*
 * Registers the discount as an item subclass, renames part of the item's XML attributes for it and
 * sets its item type on construction.
 */
#include "model/accounting/ZKPDiscount.h"

#include "base/ClassBuilder.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPDiscount::runtimeClass =
    base::ClassBuilder<ZKPDiscount, ZKPItem>::lazy("ZKPDiscount", [](auto&) {});

namespace {

[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPDiscount", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           // The first name is the XML attribute, the second the property behind
                           // it: unitPrice travels as "discountAmount".
                           node.addAttribute("discountPercent", "ratePercent");
                           node.addAttribute("discountAmount", "unitPrice");
                           node.addAttribute("isTaxable", "taxable");
                           node.removeAttributes({"type", "taxable", "unitPrice", "quantity", "ratePercent"});
                       }});

}  // namespace

ZKPDiscount::ZKPDiscount() { setType(std::string(ZKP_ITEM_TYPE_DISCOUNT)); }
