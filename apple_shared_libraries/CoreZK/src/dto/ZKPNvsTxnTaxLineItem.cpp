#include "dto/ZKPNvsTxnTaxLineItem.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

using TaxLine = ZKPNvsTxnTaxLineItem;

const base::Class& ZKPNvsTxnTaxLineItem::runtimeClass =
    base::ClassBuilder<TaxLine>::lazy("ZKPNvsTxnTaxLineItem", [](base::ClassBuilder<TaxLine>& c) {
        c.property("id", &TaxLine::id_)
            .property("descriptionText", &TaxLine::descriptionText_)
            .property("isGroupMember", &TaxLine::isGroupMember_)
            .property("customField", &TaxLine::customField_)
            .property("amount", &TaxLine::amount_)
            .property("taxId", &TaxLine::taxId_)
            .property("taxName", &TaxLine::taxName_);
    });

namespace {

[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPNvsTxnTaxLineItem", {.getXMLElementName = [](const base::Class&) { return std::string("TaxLine"); },
                             .fillXMLMetaData =
                                 [](XMLComplexElementMetaData& node) {
                                     node.setIsOrdered(true);
                                     node.addChildElement("Id", "id");
                                     node.addSimpleChildElement("Desc", "descriptionText");
                                     node.addSimpleChildElement("GroupMember", "isGroupMember");
                                     node.addChildElement("CustomField", "customField");
                                     node.addSimpleChildElement("Amount", "amount");
                                     node.addChildElement("TaxId", "taxId");
                                     node.addSimpleChildElement("TaxName", "taxName");
                                 }});

}  // namespace

std::shared_ptr<ZKPNvsTxnTaxLineItem> ZKPNvsTxnTaxLineItem::copy() const {
    auto made = std::make_shared<ZKPNvsTxnTaxLineItem>(*this);
    made->id_ = zkpCopyOf(id_);
    made->customField_ = customField_ ? customField_->copy() : nullptr;
    made->taxId_ = zkpCopyOf(taxId_);
    return made;
}

std::string ZKPNvsTxnTaxLineItem::description() const {
    return base::format("<#ZKPNvsTxnTaxLineItem id=%@; desc=%@; amount=%@; taxId=%@; taxName=%@>",
                        id_ ? id_->zkpId() : std::string("(null)"), descriptionText_, amount_,
                        taxId_ ? taxId_->zkpId() : std::string("(null)"), taxName_);
}
