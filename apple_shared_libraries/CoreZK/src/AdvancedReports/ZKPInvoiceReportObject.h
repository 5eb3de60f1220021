#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportThinObjectBase.h"
#include "AdvancedReports/ZKPSalesTransactionThinObject.h"
#include "base/Date.h"
#include "base/Decimal.h"

class ZKPCustomerHierarchyObject;

// One invoice of an invoice list, read a window at a time from a work table joined to the invoice table;
// its customer and top-level customer come from the hierarchy and its days past due from the
// calculation's today.
class ZKPInvoiceReportObject : public ZKPAdvancedReportThinObjectBase, public ZKPSalesTransactionThinObject {
public:
    std::string className() const override { return "ZKPInvoiceReportObject"; }
    std::string description() const override;

    const std::string& txnId() const { return txnId_; }
    void setTxnId(std::string id) { txnId_ = std::move(id); }
    const std::optional<std::string>& invoiceNumber() const { return invoiceNumber_; }
    void setInvoiceNumber(std::optional<std::string> number) { invoiceNumber_ = std::move(number); }
    const std::optional<base::Date>& txnDate() const { return txnDate_; }
    void setTxnDate(std::optional<base::Date> date) { txnDate_ = date; }
    const std::optional<base::Date>& dueDate() const { return dueDate_; }
    void setDueDate(std::optional<base::Date> date) { dueDate_ = date; }
    const std::optional<base::Decimal>& totalAmount() const { return totalAmount_; }
    void setTotalAmount(std::optional<base::Decimal> amount) { totalAmount_ = std::move(amount); }
    const std::optional<base::Decimal>& balance() const { return balance_; }
    void setBalance(std::optional<base::Decimal> balance) { balance_ = std::move(balance); }
    const std::optional<std::string>& currencyCode() const { return currencyCode_; }
    void setCurrencyCode(std::optional<std::string> code) { currencyCode_ = std::move(code); }
    // Not read by the lists.
    const std::optional<std::string>& status() const { return status_; }
    void setStatus(std::optional<std::string> status) { status_ = std::move(status); }
    // Whole days from the due date to today, truncated toward zero: positive when past due.
    std::int64_t numDaysDue() const { return numDaysDue_; }
    void setNumDaysDue(std::int64_t days) { numDaysDue_ = days; }

    // ---- ZKPSalesTransactionThinObject
    const std::optional<std::string>& customerId() const override { return customerId_; }
    void setCustomerId(std::optional<std::string> id) override { customerId_ = std::move(id); }
    const std::shared_ptr<ZKPCustomerHierarchyObject>& customer() const override { return customer_; }
    void setCustomer(std::shared_ptr<ZKPCustomerHierarchyObject> customer) override { customer_ = std::move(customer); }
    const std::shared_ptr<ZKPCustomerHierarchyObject>& rootParentCustomer() const override {
        return rootParentCustomer_;
    }
    void setRootParentCustomer(std::shared_ptr<ZKPCustomerHierarchyObject> customer) override {
        rootParentCustomer_ = std::move(customer);
    }

    bool isDraft() const { return false; }
    // Balance above 0 and past due.
    bool isOverdue() const;
    // Balance above 0 and not past due.
    bool isOpen() const;
    // Balance exactly 0.
    bool isPaid() const;
    // Total and balance differ.
    bool isPartiallyPaid() const;

    // "txnId", "customerId", "txnDate", "dueDate", "totalAmount", "balance", "currencyCode", "invoiceNumber".
    std::vector<std::string> fieldNames() const override;
    // The window's invoices of the work table `table`: ?1 rows after rowid ?2, in rowid order.
    std::string queryStringForRowFromTable(std::string_view table) const override;
    std::optional<std::string> objectIdKeyPath() const override { return "txnId"; }

    static const base::Class& runtimeClass;

private:
    std::string txnId_;
    std::optional<std::string> customerId_;
    std::optional<std::string> invoiceNumber_;
    std::optional<base::Date> txnDate_;
    std::optional<base::Date> dueDate_;
    std::optional<base::Decimal> totalAmount_;
    std::optional<base::Decimal> balance_;
    std::optional<std::string> currencyCode_;
    std::optional<std::string> status_;
    std::int64_t numDaysDue_ = 0;
    std::shared_ptr<ZKPCustomerHierarchyObject> customer_;
    std::shared_ptr<ZKPCustomerHierarchyObject> rootParentCustomer_;
};
