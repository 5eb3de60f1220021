#include "dto/ZKPNvsTxnTaxLineItem.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPNvsTxnTaxLineItem::runtimeClass =
    base::ClassBuilder<ZKPNvsTxnTaxLineItem>("ZKPNvsTxnTaxLineItem")
        .property("taxId", &ZKPNvsTxnTaxLineItem::taxId_)
        .property("taxName", &ZKPNvsTxnTaxLineItem::taxName_)
        .property("amount", &ZKPNvsTxnTaxLineItem::amount_);
