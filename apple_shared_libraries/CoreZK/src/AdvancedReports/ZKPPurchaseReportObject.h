#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportThinObjectBase.h"
#include "base/Date.h"
#include "base/Decimal.h"

class ZKPAccountHierarchyObject;
class ZKPCustomerHierarchyObject;

// One purchase of a purchases list, read a window at a time from an index table; the payee customer and
// the first line's account are looked up in the hierarchies after reading.
class ZKPPurchaseReportObject : public ZKPAdvancedReportThinObjectBase {
public:
    std::string className() const override { return "ZKPPurchaseReportObject"; }
    std::string description() const override;

    const std::string& txnId() const { return txnId_; }
    void setTxnId(std::string id) { txnId_ = std::move(id); }
    const std::optional<base::Decimal>& totalAmount() const { return totalAmount_; }
    void setTotalAmount(std::optional<base::Decimal> amount) { totalAmount_ = std::move(amount); }
    const std::optional<base::Date>& txnDate() const { return txnDate_; }
    void setTxnDate(std::optional<base::Date> date) { txnDate_ = date; }
    const std::optional<std::string>& purchasedFromEntityType() const { return purchasedFromEntityType_; }
    void setPurchasedFromEntityType(std::optional<std::string> type) { purchasedFromEntityType_ = std::move(type); }
    const std::optional<std::string>& purchasedFromId() const { return purchasedFromId_; }
    void setPurchasedFromId(std::optional<std::string> id) { purchasedFromId_ = std::move(id); }
    // Receipts and images attached to the purchase.
    std::uint64_t receiptCount() const { return receiptCount_; }
    void setReceiptCount(std::uint64_t count) { receiptCount_ = count; }
    // The most recently updated of them.
    const std::optional<std::string>& firstAttachableId() const { return firstAttachableId_; }
    void setFirstAttachableId(std::optional<std::string> id) { firstAttachableId_ = std::move(id); }
    std::uint64_t lineItemCount() const { return lineItemCount_; }
    void setLineItemCount(std::uint64_t count) { lineItemCount_ = count; }
    const std::optional<std::string>& firstLineItemAccountId() const { return firstLineItemAccountId_; }
    void setFirstLineItemAccountId(std::optional<std::string> id) { firstLineItemAccountId_ = std::move(id); }
    // Only for a vendor payee.
    const std::optional<std::string>& purchasedFromVendorName() const { return purchasedFromVendorName_; }
    void setPurchasedFromVendorName(std::optional<std::string> name) { purchasedFromVendorName_ = std::move(name); }
    bool isCredit() const { return isCredit_; }
    void setIsCredit(bool credit) { isCredit_ = credit; }
    // Not filled by the report.
    const std::optional<std::string>& currencyCode() const { return currencyCode_; }
    void setCurrencyCode(std::optional<std::string> code) { currencyCode_ = std::move(code); }

    const std::shared_ptr<ZKPCustomerHierarchyObject>& customerPurchasedFrom() const { return customerPurchasedFrom_; }
    void setCustomerPurchasedFrom(std::shared_ptr<ZKPCustomerHierarchyObject> customer) {
        customerPurchasedFrom_ = std::move(customer);
    }
    const std::shared_ptr<ZKPCustomerHierarchyObject>& rootCustomerPurchasedFrom() const {
        return rootCustomerPurchasedFrom_;
    }
    void setRootCustomerPurchasedFrom(std::shared_ptr<ZKPCustomerHierarchyObject> customer) {
        rootCustomerPurchasedFrom_ = std::move(customer);
    }
    const std::shared_ptr<ZKPAccountHierarchyObject>& firstLineItemAccount() const { return firstLineItemAccount_; }
    void setFirstLineItemAccount(std::shared_ptr<ZKPAccountHierarchyObject> account) {
        firstLineItemAccount_ = std::move(account);
    }
    const std::shared_ptr<ZKPAccountHierarchyObject>& firstLineItemRootAccount() const {
        return firstLineItemRootAccount_;
    }
    void setFirstLineItemRootAccount(std::shared_ptr<ZKPAccountHierarchyObject> account) {
        firstLineItemRootAccount_ = std::move(account);
    }

    // A customer payee: "<top customer>...<customer>" under a top-level customer, else the customer's name
    // (none when it is not in the hierarchy); a vendor payee: the vendor's name; otherwise none.
    std::optional<std::string> purchasedFromDisplayName() const;

    // The eleven columns of the row query, in order.
    std::vector<std::string> fieldNames() const override;
    // The window's purchases from the index table `table`: ?1 rows after rowid ?2, in rowid order.
    std::string queryStringForRowFromTable(std::string_view table) const override;
    std::optional<std::string> objectIdKeyPath() const override { return "txnId"; }

    static const base::Class& runtimeClass;

private:
    std::string txnId_;
    std::optional<base::Decimal> totalAmount_;
    std::optional<base::Date> txnDate_;
    std::optional<std::string> purchasedFromEntityType_;
    std::optional<std::string> purchasedFromId_;
    std::uint64_t receiptCount_ = 0;
    std::optional<std::string> firstAttachableId_;
    std::uint64_t lineItemCount_ = 0;
    std::optional<std::string> firstLineItemAccountId_;
    std::optional<std::string> purchasedFromVendorName_;
    bool isCredit_ = false;
    std::optional<std::string> currencyCode_;
    std::shared_ptr<ZKPCustomerHierarchyObject> customerPurchasedFrom_;
    std::shared_ptr<ZKPCustomerHierarchyObject> rootCustomerPurchasedFrom_;
    std::shared_ptr<ZKPAccountHierarchyObject> firstLineItemAccount_;
    std::shared_ptr<ZKPAccountHierarchyObject> firstLineItemRootAccount_;
};
