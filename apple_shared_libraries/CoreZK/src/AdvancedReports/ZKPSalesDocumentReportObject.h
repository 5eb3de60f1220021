#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "AdvancedReports/ZKPAdvancedReportThinObjectBase.h"
#include "AdvancedReports/ZKPSalesTransactionThinObject.h"
#include "base/Date.h"
#include "base/Decimal.h"

// The fields the rows of the sales document lists share: the transaction's id and number, its customer, day,
// total and currency, and the customer and top-level parent the list resolves. Each list's row names the
// number after its document ("estimateNumber", "paymentNumber", ...).
class ZKPSalesDocumentReportObject : public ZKPAdvancedReportThinObjectBase, public ZKPSalesTransactionThinObject {
public:
    const std::string& txnId() const { return txnId_; }
    void setTxnId(std::string id) { txnId_ = std::move(id); }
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

    std::optional<std::string> objectIdKeyPath() const override { return "txnId"; }

    // The shared fields' properties, on the class builder of a row class.
    template <class Builder>
    static Builder& addSharedProperties(Builder& c) {
        using Row = ZKPSalesDocumentReportObject;
        return c.property("txnId", &Row::txnId, &Row::setTxnId)
            .property("customerId", &Row::customerId, &Row::setCustomerId)
            .property("txnDate", &Row::txnDate, &Row::setTxnDate)
            .property("totalAmount", &Row::totalAmount, &Row::setTotalAmount)
            .property("currencyCode", &Row::currencyCode, &Row::setCurrencyCode);
    }

protected:
    // "<Class: txnId: …, <numberName>: …, customerId: …, txnDate: …, totalAmount: …, currencyCode: …" (the
    // caller closes it); a missing value is "(null)", the day its seconds since 1970.
    std::string describeSharedFields(std::string_view numberName) const;

    std::string txnId_;
    std::optional<std::string> number_;
    std::optional<std::string> customerId_;
    std::optional<base::Date> txnDate_;
    std::optional<base::Decimal> totalAmount_;
    std::optional<std::string> currencyCode_;
    std::shared_ptr<ZKPCustomerHierarchyObject> customer_;
    std::shared_ptr<ZKPCustomerHierarchyObject> rootParentCustomer_;
};
