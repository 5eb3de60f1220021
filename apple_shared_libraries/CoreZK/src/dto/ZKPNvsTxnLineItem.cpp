#include "dto/ZKPNvsTxnLineItem.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "model/accounting/ZKPDiscount.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTransactionLineItem.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

using Line = ZKPNvsTxnLineItem;

const base::Class& ZKPNvsTxnLineItem::runtimeClass =
    base::ClassBuilder<Line>::lazy("ZKPNvsTxnLineItem", [](base::ClassBuilder<Line>& c) {
        c.property("id", &Line::id_)
            .property("descriptionText", &Line::descriptionText_)
            .property("isGroupMember", &Line::isGroupMember_)
            .property("customField", &Line::customField_)
            .property("amount", &Line::amount_)
            .property("classId", &Line::classId_)
            .property("className", &Line::className_)
            .property("isTaxable", &Line::isTaxable_)
            .property("itemId", &Line::itemId_)
            .property("itemName", &Line::itemName_)
            .property("itemType", &Line::itemType_)
            .property("unitPrice", &Line::unitPrice_)
            .property("ratePercent", &Line::ratePercent_)
            .property("priceLevelId", &Line::priceLevelId_)
            .property("priceLevelName", &Line::priceLevelName_)
            .property("quantity", &Line::quantity_)
            .property("UOMId", &Line::UOMId_)
            .property("UOMAbbrv", &Line::UOMAbbrv_)
            .property("overrideItemAccountId", &Line::overrideItemAccountId_)
            .property("overrideItemAccountName", &Line::overrideItemAccountName_)
            .property("discountId", &Line::discountId_)
            .property("discountName", &Line::discountName_)
            .property("discountAmount", &Line::discountAmount_)
            .property("discountRatePercent", &Line::discountRatePercent_)
            .property("salesTaxCodeId", &Line::salesTaxCodeId_)
            .property("salesTaxCodeName", &Line::salesTaxCodeName_)
            .property("custom1", &Line::custom1_)
            .property("custom2", &Line::custom2_)
            .property("serviceDate", &Line::serviceDate_)
            .property("txnId", &Line::txnId_)
            .property("txnLineId", &Line::txnLineId_);
    });

namespace {

void declareLine(XMLComplexElementMetaData& node) {
    node.setIsOrdered(true);
    node.addChildElement("Id", "id");
    node.addSimpleChildElement("Desc", "descriptionText");
    node.addSimpleChildElement("GroupMember", "isGroupMember");
    node.addChildElement("CustomField", "customField");
    node.addSimpleChildElement("Amount", "amount");
    node.addChildElement("ClassId", "classId");
    node.addSimpleChildElement("ClassName", "className");
    node.addSimpleChildElement("Taxable", "isTaxable");
    node.addChildElement("ItemId", "itemId");
    node.addSimpleChildElement("ItemName", "itemName");
    node.addSimpleChildElement("ItemType", "itemType");
    node.addSimpleChildElement("UnitPrice", "unitPrice");
    node.addSimpleChildElement("RatePercent", "ratePercent");
    node.addChildElement("PriceLevelId", "priceLevelId");
    node.addSimpleChildElement("PriceLevelName", "priceLevelName");
    node.addSimpleChildElement("Qty", "quantity");
    node.addChildElement("UOMId", "UOMId");
    node.addSimpleChildElement("UOMAbbrv", "UOMAbbrv");
    node.addChildElement("OverrideItemAccountId", "overrideItemAccountId");
    node.addSimpleChildElement("OverrideItemAccountName", "overrideItemAccountName");
    node.addChildElement("DiscountId", "discountId");
    node.addSimpleChildElement("DiscountName", "discountName");
    node.addSimpleChildElement("DiscountAmount", "discountAmount");
    node.addSimpleChildElement("DiscountRatePercent", "discountRatePercent");
    node.addChildElement("SalesTaxCodeId", "salesTaxCodeId");
    node.addSimpleChildElement("SalesTaxCodeName", "salesTaxCodeName");
    node.addSimpleChildElement("Custom1", "custom1");
    node.addSimpleChildElement("Custom2", "custom2");
    node.addSimpleChildElement("ServiceDate", "serviceDate");
    node.addChildElement("TxnId", "txnId");
    node.addChildElement("TxnLineId", "txnLineId");
}

[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPNvsTxnLineItem", {.getXMLElementName = [](const base::Class&) { return std::string("Line"); },
                          .fillXMLMetaData = declareLine});

std::optional<std::string> textOf(const Line::NvsId& id) {
    return id ? std::optional<std::string>(id->zkpId()) : std::nullopt;
}

template <class T>
std::shared_ptr<T> entityWithId(const Line::NvsId& id) {
    auto entity = std::make_shared<T>();
    entity->setEntityId(textOf(id));
    return entity;
}

}  // namespace

std::shared_ptr<ZKPTransactionLineItem> ZKPNvsTxnLineItem::zkpLineItem() const {
    auto line = ZKPTransactionLineItem::makeInternal();
    line->setInternalId(textOf(id_));
    line->setDescriptionText(descriptionText_);
    line->setIsGroupMember(isGroupMember_);
    line->setAmount(amount_);
    line->setIsTaxable(isTaxable_);
    if (itemId_) {
        // The item adjusts the line's tax code.
        line->setItem(entityWithId<ZKPItem>(itemId_));
        if (!line->amount()) line->setAmount(base::Decimal());
    }
    line->setQuantity(quantity_);
    line->setUnitPrice(unitPrice_);
    line->setRatePercent(ratePercent_);
    if (salesTaxCodeId_) line->setSalesTaxCode(entityWithId<ZKPSalesTaxCode>(salesTaxCodeId_));
    if (discountId_) {
        line->setDiscount(entityWithId<ZKPDiscount>(discountId_));
        if (discountRatePercent_)
            line->setRatePercent(discountRatePercent_);
        else
            line->setUserRate(discountAmount_);
        if (!line->amount()) line->setAmount(base::Decimal());
    }
    return line;
}

std::shared_ptr<ZKPNvsTxnLineItem> ZKPNvsTxnLineItem::copy() const {
    auto made = std::make_shared<ZKPNvsTxnLineItem>(*this);
    made->id_ = zkpCopyOf(id_);
    made->classId_ = zkpCopyOf(classId_);
    made->itemId_ = zkpCopyOf(itemId_);
    made->priceLevelId_ = zkpCopyOf(priceLevelId_);
    made->UOMId_ = zkpCopyOf(UOMId_);
    made->overrideItemAccountId_ = zkpCopyOf(overrideItemAccountId_);
    made->discountId_ = zkpCopyOf(discountId_);
    made->salesTaxCodeId_ = zkpCopyOf(salesTaxCodeId_);
    made->txnId_ = zkpCopyOf(txnId_);
    made->txnLineId_ = zkpCopyOf(txnLineId_);
    made->customField_ = customField_ ? customField_->copy() : nullptr;
    return made;
}

std::string ZKPNvsTxnLineItem::description() const {
    const auto idText = [](const NvsId& id) { return id ? id->zkpId() : std::string("(null)"); };
    return base::format(
        "<#ZKPNvsTxnLineItem id=%@; desc=%@; groupMember=%@; amount=%@; taxable=%@; itemId=%@; itemName=%@; "
        "itemType=%@; unitPrice=%@; ratePercent=%@; qty=%@; UOMId=%@; discountId=%@; discountAmount=%@; "
        "discountRatePercent=%@; salesTaxCodeId=%@; serviceDate=%@; txnId=%@; txnLineId=%@>",
        idText(id_), descriptionText_, isGroupMember_ ? "YES" : "NO", amount_, isTaxable_ ? "YES" : "NO",
        idText(itemId_), itemName_, itemType_, unitPrice_, ratePercent_, quantity_, idText(UOMId_),
        idText(discountId_), discountAmount_, discountRatePercent_, idText(salesTaxCodeId_), serviceDate_,
        idText(txnId_), idText(txnLineId_));
}
