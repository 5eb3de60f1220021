#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Calendar.h"
#include "base/Decimal.h"
#include "model/feed/ZKPFeedNode.h"

class ZKPContact;
class ZKPDataAccessor;
class ZKPTransaction;

// A feed entry for one transaction, with the fields of its cache row. The transaction itself is loaded only
// when the builder has it.
class ZKPTxnFeedNode : public ZKPFeedNode {
public:
    using OptionalDecimal = std::optional<base::Decimal>;

    // numDaysDue and numDaysExpired hold this until they are computed.
    static constexpr std::int32_t kNotComputed = 2147483647;

    ZKPTxnFeedNode() = default;

    const std::shared_ptr<ZKPTransaction>& transaction() const { return transaction_; }
    void setTransaction(std::shared_ptr<ZKPTransaction> v) { transaction_ = std::move(v); }
    const OptionalString& txnId() const { return txnId_; }
    void setTxnId(OptionalString v) { txnId_ = std::move(v); }
    const OptionalString& txnNumber() const { return txnNumber_; }
    void setTxnNumber(OptionalString v) { txnNumber_ = std::move(v); }
    // The V3 entity name of the type ("Invoice", "Estimate", ...).
    const OptionalString& txnType() const { return txnType_; }
    void setTxnType(OptionalString v) { txnType_ = std::move(v); }
    const OptionalString& status() const { return status_; }
    void setStatus(OptionalString v) { status_ = std::move(v); }
    // Held days (12:00 UTC): txnDate, dueDate, expirationDate, alternateDate.
    const OptionalDate& txnDate() const { return txnDate_; }
    void setTxnDate(OptionalDate v) { txnDate_ = v; }
    const OptionalDecimal& totalAmount() const { return totalAmount_; }
    void setTotalAmount(OptionalDecimal v) { totalAmount_ = std::move(v); }
    const OptionalString& syncToken() const { return syncToken_; }
    void setSyncToken(OptionalString v) { syncToken_ = std::move(v); }
    const OptionalDate& dueDate() const { return dueDate_; }
    void setDueDate(OptionalDate v) { dueDate_ = v; }
    const OptionalDate& expirationDate() const { return expirationDate_; }
    void setExpirationDate(OptionalDate v) { expirationDate_ = v; }
    const OptionalDecimal& balance() const { return balance_; }
    void setBalance(OptionalDecimal v) { balance_ = std::move(v); }
    const std::shared_ptr<ZKPContact>& contact() const { return contact_; }
    void setContact(std::shared_ptr<ZKPContact> v) { contact_ = std::move(v); }
    const OptionalString& category() const { return category_; }
    void setCategory(OptionalString v) { category_ = std::move(v); }
    const OptionalString& contactId() const { return contactId_; }
    void setContactId(OptionalString v) { contactId_ = std::move(v); }
    const OptionalString& contactType() const { return contactType_; }
    void setContactType(OptionalString v) { contactType_ = std::move(v); }
    const OptionalString& attachableId() const { return attachableId_; }
    void setAttachableId(OptionalString v) { attachableId_ = std::move(v); }
    // Days from the due (expiry) date to today: positive once passed, 0 today, negative still to come.
    // Computed on the first read after creation or after a set to kNotComputed; a set value is kept.
    std::int32_t numDaysDue() const;
    void setNumDaysDue(std::int32_t v) { numDaysDue_ = v; }
    std::int32_t numDaysExpired() const;
    void setNumDaysExpired(std::int32_t v) { numDaysExpired_ = v; }
    const OptionalString& eInvoiceStatus() const { return eInvoiceStatus_; }
    void setEInvoiceStatus(OptionalString v) { eInvoiceStatus_ = std::move(v); }
    const OptionalDate& alternateDate() const { return alternateDate_; }
    void setAlternateDate(OptionalDate v) { alternateDate_ = v; }
    bool useAlternateDateToComputeDateModified() const { return useAlternateDateToComputeDateModified_; }
    void setUseAlternateDateToComputeDateModified(bool v) { useAlternateDateToComputeDateModified_ = v; }
    // expirationDate when set, else dueDate.
    OptionalDate expirationDateOrDueDate() const { return expirationDate_ ? expirationDate_ : dueDate_; }
    bool useExpirationOrDueDate() const { return useExpirationOrDueDate_; }
    void setUseExpirationOrDueDate(bool v) { useExpirationOrDueDate_ = v; }
    // 0 none, 1 invoice due today or overdue, 2 invoice due later, 3 estimate expired, 4 estimate expiring
    // today or later.
    std::int32_t dueStatus() const { return dueStatus_; }
    void setDueStatus(std::int32_t v) { dueStatus_ = v; }
    bool isEmailStatusNode() const { return isEmailStatusNode_; }
    void setIsEmailStatusNode(bool v) { isEmailStatusNode_ = v; }

    // Type flags: txnType compared with one word, letter case ignored.
    bool isSalesTxn() const { return isInvoice() || isSalesReceipt() || isEstimate(); }
    bool isInvoice() const { return isType("Invoice"); }
    bool isSalesReceipt() const { return isType("SalesReceipt"); }
    bool isEstimate() const { return isType("Estimate"); }
    bool isReceivePayment() const { return isType("Payment"); }
    bool isPurchase() const { return isType("Purchase"); }
    bool isBill() const { return isType("Bill"); }
    bool isBillPayment() const { return isType("BillPayment"); }
    bool isDeposit() const { return isType("Deposit"); }
    bool isTransfer() const { return isType("Transfer"); }
    bool isJournalEntry() const { return isType("JournalEntry"); }
    // Money states: paid at balance 0; overdue at a positive balance past its due date; a payment when the
    // total and the balance differ. An absent balance is neither paid nor overdue.
    bool isOverdue() const;
    bool isPaid() const;
    bool hasPayment() const;

    // The entity class and the shared cache accessor of the type; none for another type.
    const base::Class* classForTransaction() const;
    std::shared_ptr<ZKPDataAccessor> accessorForTransaction() const;

    void calcNumDaysOverdue();
    void calcNumDaysExpired();

    // alternateDate is set and no modification date is stored or it is strictly later.
    bool alternateDateIsNewerThanDateModified() const;
    // alternateDate when it is in use and newer, else the stored modification date.
    OptionalDate dateModified() const override;
    // With a stored modification and creation date: whether they are equal; else whether the transaction
    // (when loaded) has not been updated.
    bool isNew() const override;

    // The transaction fields by reference; neither the base fields, the day counts, dueStatus nor
    // isEmailStatusNode.
    void shallowCopyTxnFieldsFrom(const ZKPTxnFeedNode& other);

    // The base match, the node's days, txnNumber, an estimate's localized status, the total's text with and
    // without grouping separators, then the delegate.
    bool matchesFilterOrDate(std::string_view filter, OptionalDate date) const override;

    // The user's calendar, made once and kept for the process.
    static const base::Calendar& currentCalendar();

    // "<base>; txnType=…; txnId=…; txnNumber=…; contactId=…; contactType=…; totalAmount=…; txnDate=…;
    // eInvoiceStatus=…".
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    bool isType(std::string_view word) const;
    // dateModified answers the alternate (a held day) rather than a change time.
    bool alternateDateInUse() const {
        return useAlternateDateToComputeDateModified_ && alternateDateIsNewerThanDateModified();
    }

    std::shared_ptr<ZKPTransaction> transaction_;
    OptionalString txnId_;
    OptionalString txnNumber_;
    OptionalString txnType_;
    OptionalString status_;
    OptionalDate txnDate_;
    OptionalDecimal totalAmount_;
    OptionalString syncToken_;
    OptionalDate dueDate_;
    OptionalDate expirationDate_;
    OptionalDecimal balance_;
    std::shared_ptr<ZKPContact> contact_;
    OptionalString category_;
    OptionalString contactId_;
    OptionalString contactType_;
    OptionalString attachableId_;
    mutable std::int32_t numDaysDue_ = kNotComputed;
    mutable std::int32_t numDaysExpired_ = kNotComputed;
    OptionalString eInvoiceStatus_;
    OptionalDate alternateDate_;
    bool useAlternateDateToComputeDateModified_ = false;
    bool useExpirationOrDueDate_ = false;
    std::int32_t dueStatus_ = 0;
    bool isEmailStatusNode_ = false;
};
