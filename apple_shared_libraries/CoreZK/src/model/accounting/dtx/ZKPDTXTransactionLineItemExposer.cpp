/*
 * Registers the exposer's runtime class on top of the plain line's, adding the settable flag as a
 * named property, so that it can be reached by name.
 */
#include "model/accounting/dtx/ZKPDTXTransactionLineItemExposer.h"

#include "base/ClassBuilder.h"

using LineExposer = ZKPDTXTransactionLineItemExposer;

const base::Class& ZKPDTXTransactionLineItemExposer::runtimeClass =
    base::ClassBuilder<LineExposer, ZKPDTXTransactionLineItem>::lazy(
        "ZKPDTXTransactionLineItemExposer", [](auto& c) {
            c.property("fakeIsPurchaseTrackingByCustomerEnabled",
                       &LineExposer::fakeIsPurchaseTrackingByCustomerEnabled_);
        });
