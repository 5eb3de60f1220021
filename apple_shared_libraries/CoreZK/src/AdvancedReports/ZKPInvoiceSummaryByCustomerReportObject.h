/*
 * Holds one row of the summary by customer. The id and the two sums come from the summary table;
 * the customer object is attached afterwards by the data source's block, which looks the id up in
 * the hierarchy.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportThinObjectBase.h"
#include "base/Decimal.h"

class ZKPCustomerHierarchyObject;

// One customer's (or job's) invoice totals of the summary by customer.
class ZKPInvoiceSummaryByCustomerReportObject : public ZKPAdvancedReportThinObjectBase {
public:
    std::string className() const override { return "ZKPInvoiceSummaryByCustomerReportObject"; }
    std::string description() const override;

    const std::optional<std::string>& customerId() const { return customerId_; }
    void setCustomerId(std::optional<std::string> id) { customerId_ = std::move(id); }
    // Null until that block has run, and still null when the hierarchy does not have the id.
    const std::shared_ptr<ZKPCustomerHierarchyObject>& customer() const { return customer_; }
    void setCustomer(std::shared_ptr<ZKPCustomerHierarchyObject> customer) { customer_ = std::move(customer); }
    const std::optional<base::Decimal>& totalAmount() const { return totalAmount_; }
    void setTotalAmount(std::optional<base::Decimal> amount) { totalAmount_ = std::move(amount); }
    const std::optional<base::Decimal>& totalOpenBalance() const { return totalOpenBalance_; }
    void setTotalOpenBalance(std::optional<base::Decimal> balance) { totalOpenBalance_ = std::move(balance); }

    // "customerId", "totalAmount", "totalOpenBalance".
    std::vector<std::string> fieldNames() const override;

    // Its address identifies the row class: the summary data source compares against it to decide
    // whether rows need a customer.
    static const base::Class& runtimeClass;

private:
    std::optional<std::string> customerId_;
    std::shared_ptr<ZKPCustomerHierarchyObject> customer_;
    // No value means the sum was not read, as distinct from a sum of zero.
    std::optional<base::Decimal> totalAmount_;
    std::optional<base::Decimal> totalOpenBalance_;
};
