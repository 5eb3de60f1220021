#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"

class ZKPBillPayment;

// What the bill payment asks of the cached bill payment lines (bill_payment_lineitemtable_v3). accessor()
// answers the instance installed with setAccessor, else a plain one, which finds no stored lines: the cache
// keeps no bill payment lines yet.
class ZKPBillPaymentLineItemDA : public base::Object {
public:
    static std::shared_ptr<ZKPBillPaymentLineItemDA> accessor();
    static void setAccessor(std::shared_ptr<ZKPBillPaymentLineItemDA> accessor);

    std::string className() const override { return "ZKPBillPaymentLineItemDA"; }

    // YES when the payment has an id that is not blank and one of its stored lines pays a transaction whose
    // type (lineTxnType) is present and not "Bill".
    bool hasNonBillLineItems(const ZKPBillPayment& payment) const;
    // The paid-transaction types of the stored lines of the payment, in storage order (none for a line
    // without one). None here.
    virtual std::vector<std::optional<std::string>> lineTxnTypesForPayment(const std::string& paymentId) const;
};
