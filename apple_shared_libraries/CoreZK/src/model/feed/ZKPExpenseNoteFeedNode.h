#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "base/Decimal.h"
#include "model/feed/ZKPNoteFeedNode.h"

class ZKPPurchase;

// A purchase shown as an expense note, with the customers its lines bill and a subtotal per customer. Its
// deleted flag, create and last update times are the purchase's.
class ZKPExpenseNoteFeedNode : public ZKPNoteFeedNode {
public:
    using CustomerIds = std::set<std::string>;
    using Subtotals = std::map<std::string, base::Decimal>;

    ZKPExpenseNoteFeedNode() = default;

    const std::shared_ptr<ZKPPurchase>& purchase() const { return purchase_; }
    void setPurchase(std::shared_ptr<ZKPPurchase> v) { purchase_ = std::move(v); }
    const CustomerIds& customersInNode() const { return customersInNode_; }
    void setCustomersInNode(CustomerIds v) { customersInNode_ = std::move(v); }
    const Subtotals& subtotalsLookup() const { return subtotalsLookup_; }
    void setSubtotalsLookup(Subtotals v) { subtotalsLookup_ = std::move(v); }

    bool isDeleted() const override;
    OptionalDate dateModified() const override;
    OptionalDate dateCreated() const override;
    bool isNew() const override { return false; }
    bool isEditing() const override { return false; }

    // customersInNode becomes allCustomers; subtotalsLookup holds each one's computed subtotal unless zero.
    void update();
    // The stored subtotal, zero for a customer not in the lookup.
    base::Decimal subTotalForCustomer(const std::string& customerId) const;
    // The sum of the amounts of the lines billed to the customer; the purchase's total without lines.
    base::Decimal computeSubTotalForCustomer(const std::string& customerId) const;
    // The internal ids of the lines' billed customers (lines whose customer has no id are skipped).
    CustomerIds allCustomers() const;
    std::uint64_t numberOfCustomersInNode() const { return customersInNode_.size(); }

    // The note match, the purchase's last update time and transaction day on the date's day, the total's
    // text with and without grouping separators, the payment account's localized name, the payee's name,
    // then the delegate.
    bool matchesFilterOrDate(std::string_view filter, OptionalDate date) const override;

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<ZKPPurchase> purchase_;
    CustomerIds customersInNode_;
    Subtotals subtotalsLookup_;
};
