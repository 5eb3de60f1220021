/*
 * Carries a payment's contact, number and two line lists through property access, line editing, V3
 * output, copying and archiving. Properties and archives share one pair of helpers that turn a
 * held list into a base::Value and back, keeping "no list" apart from an empty one. copyPayment
 * builds the plain copy, copyPaymentForEdit adds the identity to it, and copy wraps that with null
 * in place of an error. Body writing and archiving run the base class first, and a failed base
 * decode or copy ends the work there.
 */
#include "model/accounting/ZKPPaymentTransaction.h"

#include <algorithm>

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPJob.h"
#include "model/accounting/ZKPV3Constants.h"
#include "model/accounting/ZKPV3TransactionConstants.h"

using Payment = ZKPPaymentTransaction;

namespace {

// No list becomes a null value and an empty list an empty array, so listFromValue can restore the
// difference. A null line does not survive the round trip, because listFromValue drops entries
// that yield no line.
base::Value listValue(const Payment::HeldList& list) {
    if (!list) return {};
    base::Array values;
    values.reserve(list->size());
    for (const auto& line : *list) values.emplace_back(std::static_pointer_cast<base::Object>(line));
    return base::Value(std::move(values));
}

// None for null; else the lines of the array (entries of another kind are skipped); false for another kind.
bool listFromValue(const base::Value& value, std::optional<Payment::PaymentInfoList>& out) {
    if (value.isNull()) {
        // Clearing matters because initWithCoder passes the same optional for both lists; without
        // it the first list would also be stored as the second.
        out.reset();
        return true;
    }
    const auto* values = value.asArray();
    if (!values) return false;
    Payment::PaymentInfoList lines;
    lines.reserve(values->size());
    for (const auto& entry : *values)
        if (auto line = entry.asObjectOf<ZKPPaymentInfo>()) lines.push_back(std::move(line));
    // Assigned only here, so a false return leaves the caller's value as it was.
    out = std::move(lines);
    return true;
}

// An empty list gives "()", no list "(null)"; a line A followed by a null line gives "(A,
// (null))".
std::string listText(const Payment::HeldList& list) {
    if (!list) return "(null)";
    std::string text = "(";
    for (std::size_t i = 0; i < list->size(); ++i)
        text += (i ? ", " : "") + ((*list)[i] ? (*list)[i]->debugDescription() : std::string("(null)"));
    return text + ")";
}

}  // namespace

const base::Class& ZKPPaymentTransaction::runtimeClass = base::ClassBuilder<Payment, ZKPTransaction>::lazy(
    "ZKPPaymentTransaction", [](base::ClassBuilder<Payment, ZKPTransaction>& c) {
        // Writing goes through the virtual setContact, so a subclass's override also applies to
        // writes by property name.
        c.property("contact", &Payment::contact, &Payment::setContact)
            .property("paymentNumber", &Payment::paymentNumber_)
            .property(
                "txnLineItems", "T@\"NSMutableArray\",&,N,V_txnLineItems",
                [](const Payment& payment) { return listValue(payment.txnLineItems()); },
                [](Payment& payment, const base::Value& value) {
                    std::optional<PaymentInfoList> lines;
                    // A value that is neither null nor an array is refused before the payment is
                    // touched.
                    if (!listFromValue(value, lines)) return false;
                    payment.setTxnLineItems(lines);
                    return true;
                })
            .property(
                "removedTxnLineItems", "T@\"NSMutableArray\",&,N,V_removedTxnLineItems",
                [](const Payment& payment) { return listValue(payment.removedTxnLineItems()); },
                [](Payment& payment, const base::Value& value) {
                    std::optional<PaymentInfoList> lines;
                    if (!listFromValue(value, lines)) return false;
                    payment.setRemovedTxnLineItems(lines);
                    return true;
                });
    });

// ---- Lines

void ZKPPaymentTransaction::setTxnLineItems(const std::optional<PaymentInfoList>& lines) {
    // Only the vector is new: the line objects stay shared with the caller's list. An empty list
    // is held as an empty list, not as null.
    txnLineItems_ = lines ? std::make_shared<PaymentInfoList>(*lines) : nullptr;
}

void ZKPPaymentTransaction::setRemovedTxnLineItems(const std::optional<PaymentInfoList>& lines) {
    removedTxnLineItems_ = lines ? std::make_shared<PaymentInfoList>(*lines) : nullptr;
}

void ZKPPaymentTransaction::addLineItem(std::shared_ptr<ZKPPaymentInfo> line) {
    if (!txnLineItems_) {
        txnLineItems_ = std::make_shared<PaymentInfoList>();
        txnLineItems_->reserve(kInitialLineCapacity);
    }
    txnLineItems_->push_back(std::move(line));
}

void ZKPPaymentTransaction::updateLineItem(const ZKPPaymentInfo& line) {
    if (!txnLineItems_) return;
    for (const auto& held : *txnLineItems_) {
        // Both ids must be present, so lines without an id never match each other. With held ids
        // 7, 9, 7 and a given 7, only the first line changes.
        if (held && held->txnId() && line.txnId() && *held->txnId() == *line.txnId()) {
            held->setAmount(line.amount());
            return;
        }
    }
}

void ZKPPaymentTransaction::removeLineItem(const std::shared_ptr<ZKPPaymentInfo>& line) {
    if (!txnLineItems_ || !line) return;
    // Compares pointers, not contents: a copy of a held line, even with the same txnId, removes
    // nothing.
    std::erase(*txnLineItems_, line);
}

std::shared_ptr<ZKPPaymentInfo> ZKPPaymentTransaction::getLineItemByTxnId(const OptionalString& txnId) const {
    // An absent id answers null at once; otherwise it would compare equal to the first held line
    // that has no id.
    if (!txnLineItems_ || !txnId) return nullptr;
    for (const auto& held : *txnLineItems_)
        if (held && held->txnId() == txnId) return held;
    return nullptr;
}

// The capacity counts only on the call that creates the list, and it reserves room without
// limiting the size.
void ZKPPaymentTransaction::appendRemovedLine(std::shared_ptr<ZKPPaymentInfo> line, std::size_t capacity) {
    if (!removedTxnLineItems_) {
        removedTxnLineItems_ = std::make_shared<PaymentInfoList>();
        removedTxnLineItems_->reserve(capacity);
    }
    removedTxnLineItems_->push_back(std::move(line));
}

// ---- V3 body

std::string_view ZKPPaymentTransaction::paymentNumberV3FieldName() const { return ZKP_V3_PAYMENT_REF_NUM; }

std::string_view ZKPPaymentTransaction::contactV3FieldName() const { return ZKP_V3_CUSTOMER_REF_VALUE; }

void ZKPPaymentTransaction::toV3Map(base::Dictionary& body) const {
    ZKPTransaction::toV3Map(body);
    // A std::nullopt value leaves its key out, so a payment without a contact sends no contact key
    // at all.
    setJSONKeyValuePairs(body, {{ZKP_V3_SPARSE, base::Value(false)},
                                {paymentNumberV3FieldName(), zkpBodyValue(paymentNumber_)},
                                {contactV3FieldName(), contact_ ? zkpBodyValue(contact_->internalId()) : std::nullopt}});
}

// ---- Texts

std::string ZKPPaymentTransaction::searchableJobName() const {
    // The cast gives null for a missing contact too, so no separate check is needed.
    if (const auto job = std::dynamic_pointer_cast<ZKPJob>(contact_)) return job->name().value_or("");
    return {};
}

std::string ZKPPaymentTransaction::debugDescription() const {
    return base::format("#ZKPPaymentTransaction: [paymentNumber=%@; contact=%@; txnLineItems=%@]:%@",
                        zkpOptionalValue(paymentNumber_), contact_ ? contact_->debugDescription() : std::string("(null)"),
                        listText(txnLineItems_), ZKPTransaction::debugDescription());
}

// ---- Copies

std::expected<std::shared_ptr<ZKPPaymentTransaction>, ZKPError> ZKPPaymentTransaction::copyPayment() const {
    // Passing the receiver's runtime class makes a subclass instance copy into its own class.
    auto made = copyTransaction(*objectClass());
    if (!made) return std::unexpected(made.error());
    auto payment = std::dynamic_pointer_cast<ZKPPaymentTransaction>(*made);
    // A refusal is returned as an error, but a copy of the wrong class is a programming error and
    // throws.
    if (!payment) throw base::InternalInconsistency("The copy of a payment must be a payment");
    payment->setPaymentNumber(paymentNumber_);
    payment->contact_ = contact_;  // shared, without the subclass's rules for a changed contact
    // The copy holds a list even when the source has none. Creating it here also reserves the full
    // line count, where addLineItem would reserve only kInitialLineCapacity.
    auto lines = std::make_shared<PaymentInfoList>();
    lines->reserve(lineCount());
    payment->txnLineItems_ = std::move(lines);
    if (txnLineItems_)
        for (const auto& line : *txnLineItems_)
            payment->addLineItem(line ? std::static_pointer_cast<ZKPPaymentInfo>(line->copy()) : nullptr);
    return payment;
}

std::expected<std::shared_ptr<ZKPPaymentTransaction>, ZKPError> ZKPPaymentTransaction::copyPaymentForEdit() const {
    auto made = copyPayment();
    // Tests first for an error, then for a null pointer, before dereferencing twice.
    if (made && *made) copyIdentityTo(**made);
    return made;
}

std::shared_ptr<base::Object> ZKPPaymentTransaction::copy() const {
    auto made = copyPaymentForEdit();
    return made ? *made : nullptr;
}

// ---- Archiving

void ZKPPaymentTransaction::encodeWithCoder(base::Coder& coder) const {
    ZKPTransaction::encodeWithCoder(coder);
    coder.encodeObject(zkpOptionalValue(paymentNumber_), "paymentNumber");
    coder.encodeObject(contact_ ? base::Value(std::static_pointer_cast<base::Object>(contact_)) : base::Value(),
                       "contact");
    coder.encodeObject(listValue(txnLineItems_), "txnLineItems");
    coder.encodeObject(listValue(removedTxnLineItems_), "removedTxnLineItems");
}

bool ZKPPaymentTransaction::initWithCoder(base::Coder& coder) {
    if (!ZKPTransaction::initWithCoder(coder)) return false;
    setPaymentNumber(zkpDecodeText(coder, "paymentNumber"));
    // Virtual call: a subclass's setContact runs while decoding, after the number is set and
    // before either line list is.
    setContact(coder.decodeObjectOfClass<ZKPContact>("contact"));
    std::optional<PaymentInfoList> lines;
    // A value of another kind leaves the held list unchanged and does not by itself fail the
    // decode.
    if (listFromValue(coder.decodeObjectOfClass(base::Class::kArray, "txnLineItems"), lines)) setTxnLineItems(lines);
    if (listFromValue(coder.decodeObjectOfClass(base::Class::kArray, "removedTxnLineItems"), lines))
        setRemovedTxnLineItems(lines);
    return !coder.error();
}
