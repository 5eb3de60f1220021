#include "dto/ZKPNvsTransaction.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPNvsTransaction::runtimeClass =
    base::ClassBuilder<ZKPNvsTransaction>("ZKPNvsTransaction")
        .property("internalId", &ZKPNvsTransaction::internalId_)
        .property("syncToken", &ZKPNvsTransaction::syncToken_)
        .property("externalId", &ZKPNvsTransaction::externalId_)
        .property("txnTemplate", &ZKPNvsTransaction::txnTemplate_)
        .property("header", &ZKPNvsTransaction::header_)
        .property("lineItems", &ZKPNvsTransaction::lineItems_)
        .property("taxLines", &ZKPNvsTransaction::taxLines_)
        .property("metaData", &ZKPNvsTransaction::metaData_);
