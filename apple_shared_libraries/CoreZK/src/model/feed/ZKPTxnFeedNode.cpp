#include "model/feed/ZKPTxnFeedNode.h"

#include <algorithm>
#include <array>
#include <limits>

#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "base/Value.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/accounting/ZKPContact.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPTransaction.h"

const base::Class& ZKPTxnFeedNode::runtimeClass = base::ClassBuilder<ZKPTxnFeedNode, ZKPFeedNode>::lazy(
    "ZKPTxnFeedNode", [](base::ClassBuilder<ZKPTxnFeedNode, ZKPFeedNode>& c) {
        c.property("transaction", &ZKPTxnFeedNode::transaction_)
            .property("txnId", &ZKPTxnFeedNode::txnId_)
            .property("txnNumber", &ZKPTxnFeedNode::txnNumber_)
            .property("txnType", &ZKPTxnFeedNode::txnType_)
            .property("status", &ZKPTxnFeedNode::status_)
            .property("txnDate", &ZKPTxnFeedNode::txnDate_)
            .property("totalAmount", &ZKPTxnFeedNode::totalAmount_)
            .property("syncToken", &ZKPTxnFeedNode::syncToken_)
            .property("dueDate", &ZKPTxnFeedNode::dueDate_)
            .property("expirationDate", &ZKPTxnFeedNode::expirationDate_)
            .property("balance", &ZKPTxnFeedNode::balance_)
            .property("contact", &ZKPTxnFeedNode::contact_)
            .property("category", &ZKPTxnFeedNode::category_)
            .property("contactId", &ZKPTxnFeedNode::contactId_)
            .property("contactType", &ZKPTxnFeedNode::contactType_)
            .property("attachableId", &ZKPTxnFeedNode::attachableId_)
            .property("eInvoiceStatus", &ZKPTxnFeedNode::eInvoiceStatus_)
            .property("alternateDate", &ZKPTxnFeedNode::alternateDate_)
            .property("useAlternateDateToComputeDateModified",
                      &ZKPTxnFeedNode::useAlternateDateToComputeDateModified_)
            .property("useExpirationOrDueDate", &ZKPTxnFeedNode::useExpirationOrDueDate_)
            .property("dueStatus", &ZKPTxnFeedNode::dueStatus_)
            .property("isEmailStatusNode", &ZKPTxnFeedNode::isEmailStatusNode_);
    });

namespace {

struct TypeEntry {
    std::string_view word;
    std::string_view entityClass;
    std::string_view accessorClass;
};

constexpr std::array<TypeEntry, 10> kTypes = {{
    {"Invoice", "ZKPInvoice", "ZKPInvoiceDA"},
    {"SalesReceipt", "ZKPSalesReceipt", "ZKPSalesReceiptDA"},
    {"Estimate", "ZKPEstimate", "ZKPEstimateDA"},
    {"Payment", "ZKPReceivePayment", "ZKPReceivePaymentDA"},
    {"Purchase", "ZKPPurchase", "ZKPPurchaseDA"},
    {"Bill", "ZKPBill", "ZKPBillDA"},
    {"BillPayment", "ZKPBillPayment", "ZKPBillPaymentDA"},
    {"Deposit", "ZKPDeposit", "ZKPDepositDA"},
    {"Transfer", "ZKPTransfer", "ZKPTransferDA"},
    {"JournalEntry", "ZKPJournalEntry", "ZKPJournalEntryDA"},
}};

const TypeEntry* typeEntry(const std::optional<std::string>& type) {
    if (!type) return nullptr;
    for (const TypeEntry& entry : kTypes) {
        if (base::equalsCaseInsensitive(*type, entry.word)) return &entry;
    }
    return nullptr;
}

// Whole days from the held day to today's local day; 0 without a day.
std::int32_t daysToToday(const std::optional<base::Date>& day) {
    if (!day) return 0;
    const std::int64_t days = daysFromLocalDateToUTCNoonDate(base::Clock::now(), *day);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(days, std::numeric_limits<std::int32_t>::min(),
                                                              ZKPTxnFeedNode::kNotComputed - 1));
}

std::optional<base::Value> optionalValue(const std::optional<base::Date>& date) {
    if (!date) return std::nullopt;
    return base::Value(*date);
}

}  // namespace

bool ZKPTxnFeedNode::isType(std::string_view word) const {
    return txnType_ && base::equalsCaseInsensitive(*txnType_, word);
}

std::int32_t ZKPTxnFeedNode::numDaysDue() const {
    if (numDaysDue_ == kNotComputed) numDaysDue_ = daysToToday(dueDate_);
    return numDaysDue_;
}

std::int32_t ZKPTxnFeedNode::numDaysExpired() const {
    if (numDaysExpired_ == kNotComputed) numDaysExpired_ = daysToToday(expirationDate_);
    return numDaysExpired_;
}

void ZKPTxnFeedNode::calcNumDaysOverdue() { numDaysDue_ = daysToToday(dueDate_); }

void ZKPTxnFeedNode::calcNumDaysExpired() { numDaysExpired_ = daysToToday(expirationDate_); }

bool ZKPTxnFeedNode::isPaid() const { return balance_ && balance_->isZero(); }

bool ZKPTxnFeedNode::isOverdue() const { return balance_ && *balance_ > base::Decimal() && numDaysDue() > 0; }

bool ZKPTxnFeedNode::hasPayment() const {
    return totalAmount_ && balance_ && !(*totalAmount_ - *balance_).isZero();
}

const base::Class* ZKPTxnFeedNode::classForTransaction() const {
    const TypeEntry* entry = typeEntry(txnType_);
    return entry ? base::Class::named(entry->entityClass) : nullptr;
}

std::shared_ptr<ZKPDataAccessor> ZKPTxnFeedNode::accessorForTransaction() const {
    const TypeEntry* entry = typeEntry(txnType_);
    return entry ? ZKPDataAccessor::accessorForClassName(entry->accessorClass) : nullptr;
}

bool ZKPTxnFeedNode::alternateDateIsNewerThanDateModified() const {
    if (!alternateDate_) return false;
    const OptionalDate stored = ZKPFeedNode::dateModified();
    return !stored || alternateDate_->timeIntervalSince1970() > stored->timeIntervalSince1970();
}

ZKPFeedNode::OptionalDate ZKPTxnFeedNode::dateModified() const {
    return alternateDateInUse() ? alternateDate_ : ZKPFeedNode::dateModified();
}

bool ZKPTxnFeedNode::isNew() const {
    const OptionalDate stored = ZKPFeedNode::dateModified();
    const OptionalDate created = dateCreated();
    if (stored && created) return *stored == *created;
    return !transaction_ || !transaction_->hasBeenUpdated();
}

void ZKPTxnFeedNode::shallowCopyTxnFieldsFrom(const ZKPTxnFeedNode& other) {
    transaction_ = other.transaction_;
    alternateDate_ = other.alternateDate_;
    useAlternateDateToComputeDateModified_ = other.useAlternateDateToComputeDateModified_;
    useExpirationOrDueDate_ = other.useExpirationOrDueDate_;
    txnId_ = other.txnId_;
    txnNumber_ = other.txnNumber_;
    txnType_ = other.txnType_;
    status_ = other.status_;
    txnDate_ = other.txnDate_;
    totalAmount_ = other.totalAmount_;
    syncToken_ = other.syncToken_;
    dueDate_ = other.dueDate_;
    expirationDate_ = other.expirationDate_;
    balance_ = other.balance_;
    contact_ = other.contact_;
    contactId_ = other.contactId_;
    contactType_ = other.contactType_;
    category_ = other.category_;
    eInvoiceStatus_ = other.eInvoiceStatus_;
    attachableId_ = other.attachableId_;
}

bool ZKPTxnFeedNode::matchesFilterOrDate(std::string_view filter, OptionalDate date) const {
    if (ZKPFeedNode::matchesFilterOrDate(filter, date)) return true;
    if (date) {
        const bool alternate = alternateDateInUse();
        const OptionalDate modified = dateModified();
        if (alternate ? heldDayOnDay(modified, *date) : momentOnDay(modified, *date)) return true;
        if (heldDayOnDay(txnDate_, *date) || (isSalesTxn() && heldDayOnDay(dueDate_, *date))) return true;
        if (!alternate && momentAtTimeOfToday(modified, *date)) return true;
    }
    if (textContains(txnNumber_, filter)) return true;
    if (const auto* estimate = dynamic_cast<const ZKPEstimate*>(transaction_.get())) {
        if (textContains(estimate->localizedStatus(), filter)) return true;
    }
    if (amountContains(totalAmount_, filter)) return true;
    return delegateMatches(filter);
}

const base::Calendar& ZKPTxnFeedNode::currentCalendar() {
    static const base::Calendar calendar = base::Calendar::currentCalendar();
    return calendar;
}

std::string ZKPTxnFeedNode::description() const {
    return base::format(
        "%@; txnType=%@; txnId=%@; txnNumber=%@; contactId=%@; contactType=%@; totalAmount=%@; "
        "txnDate=%@; eInvoiceStatus=%@",
        ZKPFeedNode::description(), txnType_, txnId_, txnNumber_, contactId_, contactType_, totalAmount_,
        optionalValue(txnDate_), eInvoiceStatus_);
}
