#include "model/accounting/dtx/ZKPDTXTransactionLineItemExposer.h"

#include "base/ClassBuilder.h"

using LineExposer = ZKPDTXTransactionLineItemExposer;

const base::Class& ZKPDTXTransactionLineItemExposer::runtimeClass =
    base::ClassBuilder<LineExposer, ZKPDTXTransactionLineItem>("ZKPDTXTransactionLineItemExposer")
        .property("fakeIsPurchaseTrackingByCustomerEnabled", &LineExposer::fakeIsPurchaseTrackingByCustomerEnabled_);
