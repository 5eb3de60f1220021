#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportThinObjectBase.h"
#include "AdvancedReports/ZKPSalesTransactionThinObject.h"
#include "base/Date.h"
#include "base/Decimal.h"

// One received payment of its list, read a window at a time through the list table.
class ZKPPaymentReportObject : public ZKPAdvancedReportThinObjectBase, public ZKPSalesTransactionThinObject {
public:
    std::string className() const override { return "ZKPPaymentReportObject"; }
    std::string description() const override;

    const std::string& txnId() const { return txnId_; }
    void setTxnId(std::string id) { txnId_ = std::move(id); }
    const std::optional<std::string>& paymentNumber() const { return number_; }
    void setPaymentNumber(std::optional<std::string> number) { number_ = std::move(number); }
    const std::optional<base::Date>& txnDate() const { return txnDate_; }
    void setTxnDate(std::optional<base::Date> date) { txnDate_ = date; }
    const std::optional<base::Decimal>& totalAmount() const { return totalAmount_; }
    void setTotalAmount(std::optional<base::Decimal> amount) { totalAmount_ = std::move(amount); }
    const std::optional<std::string>& currencyCode() const { return currencyCode_; }
    void setCurrencyCode(std::optional<std::string> code) { currencyCode_ = std::move(code); }

    const std::optional<std::string>& customerId() const override { return customerId_; }
    void setCustomerId(std::optional<std::string> id) override { customerId_ = std::move(id); }
    const std::shared_ptr<ZKPCustomerHierarchyObject>& customer() const override { return customer_; }
    void setCustomer(std::shared_ptr<ZKPCustomerHierarchyObject> customer) override { customer_ = std::move(customer); }
    const std::shared_ptr<ZKPCustomerHierarchyObject>& rootParentCustomer() const override { return rootParentCustomer_; }
    void setRootParentCustomer(std::shared_ptr<ZKPCustomerHierarchyObject> customer) override {
        rootParentCustomer_ = std::move(customer);
    }

    // "txnId", "customerId", "txnDate", "totalAmount", "currencyCode", "paymentNumber".
    std::vector<std::string> fieldNames() const override;
    std::string queryStringForRowFromTable(std::string_view table) const override;
    std::optional<std::string> objectIdKeyPath() const override { return "txnId"; }

    static const base::Class& runtimeClass;

private:
    std::string txnId_;
    std::optional<std::string> number_;
    std::optional<std::string> customerId_;
    std::optional<base::Date> txnDate_;
    std::optional<base::Decimal> totalAmount_;
    std::optional<std::string> currencyCode_;
    std::shared_ptr<ZKPCustomerHierarchyObject> customer_;
    std::shared_ptr<ZKPCustomerHierarchyObject> rootParentCustomer_;
};
