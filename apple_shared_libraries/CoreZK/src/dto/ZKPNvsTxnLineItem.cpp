#include "dto/ZKPNvsTxnLineItem.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPNvsTxnLineItem::runtimeClass =
    base::ClassBuilder<ZKPNvsTxnLineItem>("ZKPNvsTxnLineItem")
        .property("id", &ZKPNvsTxnLineItem::id_)
        .property("UOMId", &ZKPNvsTxnLineItem::UOMId_)
        .property("descriptionText", &ZKPNvsTxnLineItem::descriptionText_)
        .property("isGroupMember", &ZKPNvsTxnLineItem::isGroupMember_)
        .property("amount", &ZKPNvsTxnLineItem::amount_)
        .property("isTaxable", &ZKPNvsTxnLineItem::isTaxable_)
        .property("itemId", &ZKPNvsTxnLineItem::itemId_)
        .property("itemName", &ZKPNvsTxnLineItem::itemName_)
        .property("itemType", &ZKPNvsTxnLineItem::itemType_)
        .property("quantity", &ZKPNvsTxnLineItem::quantity_)
        .property("unitPrice", &ZKPNvsTxnLineItem::unitPrice_)
        .property("ratePercent", &ZKPNvsTxnLineItem::ratePercent_)
        .property("discountId", &ZKPNvsTxnLineItem::discountId_)
        .property("discountName", &ZKPNvsTxnLineItem::discountName_)
        .property("discountRatePercent", &ZKPNvsTxnLineItem::discountRatePercent_)
        .property("discountAmount", &ZKPNvsTxnLineItem::discountAmount_)
        .property("salesTaxCodeId", &ZKPNvsTxnLineItem::salesTaxCodeId_)
        .property("salesTaxCodeName", &ZKPNvsTxnLineItem::salesTaxCodeName_);
