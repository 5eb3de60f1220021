/*
 * Implements what billed documents share: separating the shipping and deposit lines from the
 * ordinary ones, deriving the document's state, and writing it to the V3 body and to archives.
 * setLineItems takes the two special lines out and sLineItems appends them again. The overdue and
 * open predicates combine the status, the virtual balance() and a day count that is computed on
 * first read and cached in a mutable field. Encoding and decoding must use the same keys, and both
 * run the base class first.
 */
#include "model/accounting/ZKPBillableTransaction.h"

#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "framework_extensions/DecimalNumber+ZKPExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPContact.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPV3TransactionConstants.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

using Billable = ZKPBillableTransaction;

const base::Class& ZKPBillableTransaction::runtimeClass = base::ClassBuilder<Billable, ZKPTransaction>::lazy(
    "ZKPBillableTransaction", [](base::ClassBuilder<Billable, ZKPTransaction>& c) {
        // Entries bound to a field bypass the accessors: "balance" reads balance_, not a
        // subclass's balance(). "dueDate" and "numDaysDue" go through their getters, so reading
        // them by key gets the editing fallback and the lazily computed count.
        c.property("balance", &Billable::balance_)
            .property("discountRate", &Billable::discountRate_)
            .property("discount", &Billable::discount_)
            .property("dueDate", &Billable::dueDate, &Billable::setDueDate)
            .property("status", &Billable::status_)
            .property("terms", &Billable::terms_)
            .property("numDaysDue", &Billable::numDaysDue, &Billable::setNumDaysDue)
            .property("billingAddress", &Billable::billingAddress_)
            .property("shippingAddress", &Billable::shippingAddress_)
            .property("shippingLine", &Billable::shippingLine_)
            .property("depositLine", &Billable::depositLine_)
            .property("draft", &Billable::isDraft)
            .getter("isDraft")
            .property("overdue", &Billable::isOverdue)
            .getter("isOverdue")
            .property("paid", &Billable::isPaid)
            .getter("isPaid")
            .property("open", &Billable::isOpen)
            .getter("isOpen")
            .property("isCustomerBillingAddress", &Billable::isCustomerBillingAddress_)
            .property("customBillingAddress", &Billable::customBillingAddress_)
            .property("isCustomerShippingAddress", &Billable::isCustomerShippingAddress_)
            .property("customShippingAddress", &Billable::customShippingAddress_)
            .property("localizedStatus", &Billable::localizedStatus)
            .property("searchableBalanceAmount", &Billable::searchableBalanceAmount)
            .property("searchableDaysOverdue", &Billable::searchableDaysOverdue);
    });

namespace {

// The registration runs as a side effect of initializing this constant; its value is not read,
// hence maybe_unused.
[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPBillableTransaction", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           node.addAttributes({"dueDate", "balance", "status", "discount", "discountRate"});
                           node.addSimpleChildElement("terms");
                           node.addChildElement("billingAddress");
                           node.addChildElement("shippingAddress");
                       }});

template <class T>
base::Value objectValue(const std::shared_ptr<T>& object) {
    return object ? base::Value(std::static_pointer_cast<base::Object>(object)) : base::Value();
}

template <class T>
std::string debugText(const std::shared_ptr<T>& object) {
    if (!object) return "(null)";
    // The branch is chosen at compile time, so T needs only one of the two methods.
    if constexpr (requires { object->debugDescription(); })
        return object->debugDescription();
    else
        return object->description();
}

// A customer's address is sent in its id-only form, a custom one as its full dictionary. The flag
// alone picks the source: a missing customer address does not fall back to the custom one. Without
// an address the result is nullopt, which leaves the member out of the body.
std::optional<base::Value> addressBody(bool customers, const std::shared_ptr<ZKPAddress>& customerAddress,
                                       const std::shared_ptr<ZKPAddress>& ownAddress) {
    if (customers) {
        if (!customerAddress) return std::nullopt;
        return base::Value(customerAddress->toV3MapIdOnlyIfExists());
    }
    if (!ownAddress) return std::nullopt;
    return base::Value(ownAddress->toV3Dictionary());
}

}  // namespace

// ---- Lines

void ZKPBillableTransaction::setLineItems(LineList v) {
    // The kept lines close up in place, in order.
    std::int64_t number = 0;
    const auto& id = internalId();
    auto kept = v.begin();
    for (auto& line : v) {
        if (line) {
            if (line->txnId() != id) line->setTxnId(id);
            // An item that is both a shipping charge and a deposit goes to shipping, which is
            // tested first. If the cast to a transaction line item fails, the line stays in the
            // list as an ordinary one.
            if (const auto& sold = line->item(); sold && (sold->isShippingCharge() || sold->isDeposit())) {
                if (auto salesLine = std::dynamic_pointer_cast<ZKPTransactionLineItem>(line)) {
                    (sold->isShippingCharge() ? shippingLine_ : depositLine_) = std::move(salesLine);
                    line.reset();
                    continue;
                }
            }
            // Extracted lines use up no number: without an id, the list A, shipping, B gives A
            // number 0 and B number 1. Null entries keep their place but are not counted.
            if (!id) line->setLineNumber(number++);
        }
        // In that example B moves from slot 2 to slot 1, and kept ends at slot 2, where the erase
        // starts. Until a line has been taken out, both refer to the same slot and no move is
        // needed.
        if (&*kept != &line) *kept = std::move(line);
        ++kept;
    }
    v.erase(kept, v.end());
    ZKPTransaction::setLineItems(std::move(v));
}

ZKPTransaction::LineList ZKPBillableTransaction::sLineItems() const {
    // This is a copy, so the appended lines do not enter the stored list.
    LineList lines = lineItems();
    if (shippingLine_) lines.push_back(shippingLine_);
    if (depositLine_) lines.push_back(depositLine_);
    return lines;
}

// ---- Due date and days past due

std::optional<base::Date> ZKPBillableTransaction::dueDate() const {
    if (isEditing()) return dueDate_ ? dueDate_ : txnDate();
    return dueDate_;
}

std::int32_t ZKPBillableTransaction::numDaysDue() const {
    // kNumDaysDueNotComputed marks an empty cache. Once filled, the count stays until
    // setNumDaysDue or calcNumDaysOverdue replaces it; setDueDate leaves it as it is.
    if (numDaysDue_ == kNumDaysDueNotComputed) calcNumDaysOverdue();
    return numDaysDue_;
}

void ZKPBillableTransaction::calcNumDaysOverdue() const {
    const auto due = dueDate();
    // The field is mutable, so this const method can store into it. No due date stores 0, which
    // makes an undated document with a positive balance open rather than overdue.
    numDaysDue_ = due ? static_cast<std::int32_t>(daysFromLocalDateToUTCNoonDate(base::Clock::now(), *due)) : 0;
}

// ---- Status

bool ZKPBillableTransaction::isDraft() const { return status_ && *status_ == kZKPBillableTransactionPendingStateKey; }

// The day count is tested last, so drafts and documents without a positive balance do not trigger
// its computation. With a balance of 50, a count of 3 means overdue, while 0 or -2 means open.
bool ZKPBillableTransaction::isOverdue() const {
    const auto& open = balance();
    return !isDraft() && open && *open > base::Decimal() && numDaysDue() > 0;
}

// A missing balance is not the same as 0: such a document is neither paid, open nor overdue. The
// same holds for a negative balance.
bool ZKPBillableTransaction::isPaid() const { return !isDraft() && balance() && balance()->isZero(); }

bool ZKPBillableTransaction::isOpen() const {
    const auto& open = balance();
    return !isDraft() && open && *open > base::Decimal() && numDaysDue() <= 0;
}

std::string ZKPBillableTransaction::searchableBalanceAmount() const {
    return searchableTwoDecimals(balance());
}

std::string ZKPBillableTransaction::searchableDaysOverdue() const {
    return isOverdue() ? base::format("%d", numDaysDue()) : std::string();
}

// ---- V3 body

void ZKPBillableTransaction::toV3Map(base::Dictionary& body) const {
    ZKPTransaction::toV3Map(body);
    // Terms without an id are treated like no terms at all, giving nullopt. The total has no such
    // case and is passed on directly.
    setJSONKeyValuePairs(
        body, {{ZKP_V3_TOTAL, base::Value(totalAmount())},
               {ZKP_V3_SALES_TERM_REF_VALUE, terms_ ? zkpBodyValue(terms_->internalId()) : std::nullopt},
               {ZKP_V3_BILLING_ADDRESS, addressBody(isCustomerBillingAddress_, billingAddress_, customBillingAddress_)},
               {ZKP_V3_SHIPPING_ADDRESS,
                addressBody(isCustomerShippingAddress_, shippingAddress_, customShippingAddress_)}});
}

// ---- Archiving and descriptions

void ZKPBillableTransaction::encodeWithCoder(base::Coder& coder) const {
    ZKPTransaction::encodeWithCoder(coder);
    // Archives the stored field, so a subclass's override of balance() does not affect what is
    // written.
    coder.encodeObject(zkpOptionalValue(balance_), "balance");
    coder.encodeObject(zkpOptionalValue(discountRate_), "discountRate");
    coder.encodeObject(zkpOptionalValue(discount_), "discount");
    // Written through the getter: while editing without a due date, the transaction date is
    // archived and comes back as the stored due date.
    coder.encodeObject(zkpOptionalValue(dueDate()), "dueDate");
    coder.encodeObject(zkpOptionalValue(status_), "status");
    coder.encodeObject(objectValue(terms_), "terms");
    // The getter fills an empty cache first, so a computed count is archived instead of the
    // not-computed marker.
    coder.encodeInt32(numDaysDue(), "numDaysDue");
    coder.encodeObject(objectValue(billingAddress_), "billingAddress");
    coder.encodeObject(objectValue(shippingAddress_), "shippingAddress");
    coder.encodeObject(objectValue(shippingLine_), "shippingLine");
    coder.encodeObject(objectValue(depositLine_), "depositLine");
    coder.encodeBool(isCustomerBillingAddress_, "isCustomerBillingAddress");
    coder.encodeObject(objectValue(customBillingAddress_), "customBillingAddress");
    coder.encodeBool(isCustomerShippingAddress_, "isCustomerShippingAddress");
    coder.encodeObject(objectValue(customShippingAddress_), "customShippingAddress");
}

bool ZKPBillableTransaction::initWithCoder(base::Coder& coder) {
    // If the base fails to decode, the fields below keep their previous values.
    if (!ZKPTransaction::initWithCoder(coder)) return false;
    setBalance(zkpDecodeDecimal(coder, "balance"));
    setDiscountRate(zkpDecodeDecimal(coder, "discountRate"));
    setDiscount(zkpDecodeDecimal(coder, "discount"));
    setDueDate(zkpDecodeDate(coder, "dueDate"));
    setStatus(zkpDecodeText(coder, "status"));
    setTerms(coder.decodeObjectOfClass<ZKPTerms>("terms"));
    // The archived count fills the cache, so a later numDaysDue returns it without consulting the
    // clock, unless it equals the not-computed marker.
    setNumDaysDue(coder.decodeInt32ForKey("numDaysDue"));
    setBillingAddress(coder.decodeObjectOfClass<ZKPAddress>("billingAddress"));
    setShippingAddress(coder.decodeObjectOfClass<ZKPAddress>("shippingAddress"));
    setShippingLine(coder.decodeObjectOfClass<ZKPTransactionLineItem>("shippingLine"));
    setDepositLine(coder.decodeObjectOfClass<ZKPTransactionLineItem>("depositLine"));
    setIsCustomerBillingAddress(coder.decodeBoolForKey("isCustomerBillingAddress"));
    setCustomBillingAddress(coder.decodeObjectOfClass<ZKPAddress>("customBillingAddress"));
    setIsCustomerShippingAddress(coder.decodeBoolForKey("isCustomerShippingAddress"));
    setCustomShippingAddress(coder.decodeObjectOfClass<ZKPAddress>("customShippingAddress"));
    return !coder.error();
}

std::string ZKPBillableTransaction::debugDescription() const {
    return base::format(
        "#ZKPBillableTransaction: [discount=%@; discountRate=%@; balance=%@; status=%@; terms=%@; dueDate=%@; "
        "billingAddress=%@; shippingAddress=%@; shippingLine=%@; depositLine=%@]:%@",
        zkpOptionalValue(discount_), zkpOptionalValue(discountRate_), zkpOptionalValue(balance_), status_,
        debugText(terms_), zkpOptionalValue(dueDate()), debugText(billingAddress_), debugText(shippingAddress_),
        debugText(shippingLine_), debugText(depositLine_), ZKPTransaction::debugDescription());
}
