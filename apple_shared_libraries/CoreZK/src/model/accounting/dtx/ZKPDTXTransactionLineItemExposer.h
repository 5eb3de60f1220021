/*
 * Replaces the base line's preference lookup with a stored flag, so the answer needs no accessor
 * or company preferences; the flag starts false, and the inherited copy() drops it by making a
 * plain line.
 */
#pragma once

#include "model/accounting/dtx/ZKPDTXTransactionLineItem.h"

// A line whose purchase-tracking answer is set directly.
class ZKPDTXTransactionLineItemExposer : public ZKPDTXTransactionLineItem {
public:
    bool fakeIsPurchaseTrackingByCustomerEnabled() const { return fakeIsPurchaseTrackingByCustomerEnabled_; }
    void setFakeIsPurchaseTrackingByCustomerEnabled(bool v) { fakeIsPurchaseTrackingByCustomerEnabled_ = v; }
    bool isPurchaseTrackingByCustomerEnabled() const override { return fakeIsPurchaseTrackingByCustomerEnabled_; }

    static const base::Class& runtimeClass;

private:
    bool fakeIsPurchaseTrackingByCustomerEnabled_ = false;
};
