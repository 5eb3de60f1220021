#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPPaymentSplit.h"
#include "model/accounting/ZKPTransaction.h"

// A customer payment as the older (v2) XML interface delivers it: the transaction base's total and
// currency, the paying customer and the splits that apply it to transactions. A mapping record only.
class ZKPPayment : public ZKPTransaction {
public:
    using SplitPtr = std::shared_ptr<ZKPPaymentSplit>;
    using SplitSet = std::unordered_set<SplitPtr>;

    ZKPPayment() = default;

    const std::shared_ptr<ZKPCustomer>& customer() const { return customer_; }
    void setCustomer(std::shared_ptr<ZKPCustomer> v) { customer_ = std::move(v); }
    // The splits, each object once.
    const SplitSet& txnPayments() const { return txnPayments_; }
    void setTxnPayments(SplitSet v) { txnPayments_ = std::move(v); }
    // Every split, in no defined order.
    std::vector<SplitPtr> txnPaymentsArray() const;
    // Adds the list's splits to the set (those already held stay; an object given twice is held once).
    void setTxnPaymentsArray(const std::vector<SplitPtr>& splits);

    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPCustomer> customer_;
    SplitSet txnPayments_;
};
