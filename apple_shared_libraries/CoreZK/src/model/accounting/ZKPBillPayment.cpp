/*
 * Turns a payment against vendor bills into its V3 body, and answers whether it may be viewed and
 * how much of it is not applied to lines. The numeric payment type drives the output: it gives
 * both the pay type text and the key path under which the paying account is written. The inherited
 * lines supply the applied amounts and the linked transactions.
 */
#include "model/accounting/ZKPBillPayment.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "data_provider/data_accessor/ZKPBillPaymentLineItemDA.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPBillableTransaction.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPV3TransactionConstants.h"
#include "model/attachables/ZKPAttachable.h"

const base::Class& ZKPBillPayment::runtimeClass =
    base::ClassBuilder<ZKPBillPayment, ZKPPaymentTransaction>::lazy(
        "ZKPBillPayment", [](base::ClassBuilder<ZKPBillPayment, ZKPPaymentTransaction>& c) {
            c.property("paymentType", &ZKPBillPayment::paymentType_)
                .property("apAccount", &ZKPBillPayment::apAccount_)
                .property("paymentAccount", &ZKPBillPayment::paymentAccount_);
        });

namespace {

[[maybe_unused]] const bool kNames = ZKPEntityBase::registerEntityClassNames(
    "ZKPBillPayment", {.entityType = "BillPayment", .v3EntityType = "BillPayment"});

// Accepts a missing account, so both text methods can pass their fields unchecked.
std::string objectText(const std::shared_ptr<ZKPAccount>& account, bool debug) {
    if (!account) return "(null)";
    return debug ? account->debugDescription() : account->description();
}

}  // namespace

std::string ZKPBillPayment::paymentTypeToString(std::int64_t type) {
    switch (type) {
        case kPaymentTypeCheck:
            return std::string(ZKP_V3_PURCHASE_CHECK_TYPE);
        case kPaymentTypeCreditCard:
            return std::string(ZKP_V3_PURCHASE_CARD_TYPE);
        default:
            return "Unknown";
    }
}

// Reverses paymentTypeToString for the two known types only: 1 becomes "CreditCard" and then 1
// again, while 7 becomes "Unknown" and comes back as -1.
std::int64_t ZKPBillPayment::stringToPaymentType(std::string_view text) {
    if (text == ZKP_V3_PURCHASE_CHECK_TYPE) return kPaymentTypeCheck;
    if (text == ZKP_V3_PURCHASE_CARD_TYPE) return kPaymentTypeCreditCard;
    return kPaymentTypeUnknown;
}

std::optional<std::string_view> ZKPBillPayment::paymentTypeToV3Field(std::int64_t type) {
    switch (type) {
        case kPaymentTypeCheck:
            return ZKP_V3_CHECK_PAYMENT_BANK_ACCOUNT_REF_VALUE;
        case kPaymentTypeCreditCard:
            return ZKP_V3_CREDIT_CARD_PAYMENT_ACCOUNT_REF_VALUE;
        default:
            // With no key path, toV3Map leaves the paying account out of the body.
            return std::nullopt;
    }
}

std::string_view ZKPBillPayment::paymentNumberV3FieldName() const { return ZKP_V3_DOC_NUMBER; }

std::string_view ZKPBillPayment::contactV3FieldName() const { return ZKP_V3_VENDOR_REF_VALUE; }

ZKPValidationResult ZKPBillPayment::canViewTransaction() const {
    const auto accessor = ZKPBillPaymentLineItemDA::accessor();
    // The lines are checked through the data accessor, not through txnLineItems; without an
    // accessor the payment counts as viewable.
    if (accessor && accessor->hasNonBillLineItems(*this)) return zkpValidationFailure(kErrorPaysOtherThanBills);
    return {};
}

base::Decimal ZKPBillPayment::amountToCredit() const {
    // Starts from zero, and null lines or lines without an amount add nothing. A total of 100 with
    // lines of 60 and 25 leaves 15; a total of 50 with a line of 60 gives -10, as the result is
    // not clamped.
    base::Decimal applied;
    if (const auto& lines = txnLineItems())
        for (const auto& line : *lines)
            if (line && line->amount()) applied += *line->amount();
    return totalAmount() - applied;
}

void ZKPBillPayment::toV3Map(base::Dictionary& body) const {
    ZKPPaymentTransaction::toV3Map(body);
    // Must follow the base call, which would otherwise be able to put the key back.
    body.remove(ZKP_V3_AUTO_DOC_NUMBER);
    setJSONKeyValuePairs(body, {{ZKP_V3_PRIVATE_NOTE, zkpBodyValue(note())},
                                {ZKP_V3_PAY_TYPE, base::Value(paymentTypeToString(paymentType_))}});
    if (department() && department()->internalId())
        setJSONValue(body, base::Value(*department()->internalId()), ZKP_V3_DEPARTMENT_REF_VALUE);
    // An account without an internal id is left out, since the reference consists of that id
    // alone.
    if (apAccount_ && apAccount_->internalId())
        setJSONValue(body, base::Value(*apAccount_->internalId()), ZKP_V3_AP_ACCOUNT_REF_VALUE);
    if (paymentAccount_ && paymentAccount_->internalId())
        if (const auto field = paymentTypeToV3Field(paymentType_))
            setJSONValue(body, base::Value(*paymentAccount_->internalId()), *field);
    const auto& lines = txnLineItems();
    // Without lines this method does not touch the "Line" key, so it adds no empty array.
    if (!lines || lines->empty()) return;
    base::Array entries;
    entries.reserve(lines->size());
    for (const auto& line : *lines) {
        base::Dictionary entry;
        base::Dictionary linked;
        // A null line still produces an entry holding one empty linked dictionary, so the array
        // keeps the count and order of the lines.
        if (line) {
            setJSONKeyValuePairs(entry, {{ZKP_V3_AMOUNT, zkpBodyValue(line->amount())}});
            const auto& paid = line->transaction();
            setJSONKeyValuePairs(linked, {{ZKP_V3_LINKED_TXN_ID, paid ? zkpBodyValue(paid->internalId()) : std::nullopt},
                                          {ZKP_V3_LINKED_TXN_TYPE, zkpBodyValue(line->txnType())}});
        }
        // Each line links to one transaction, yet the link goes into an array of one element. A
        // line of 60 paying a bill with id 12 gives an entry with amount 60 and a list whose
        // single item carries id 12 and the line's type.
        entry.set(std::string(ZKP_V3_LINKED_TXN_LIST), base::Value(base::Array{base::Value(std::move(linked))}));
        entries.emplace_back(std::move(entry));
    }
    body.set(std::string(ZKP_V3_LINE), base::Value(std::move(entries)));
}

std::string ZKPBillPayment::description() const {
    return base::format("#ZKPBillPayment: [paymentType=%d; apAccount=%@; paymentAccount=%@]: %@", paymentType_,
                        objectText(apAccount_, false), objectText(paymentAccount_, false),
                        ZKPTransaction::description());
}

std::string ZKPBillPayment::debugDescription() const {
    return base::format("#ZKPBillPayment: [paymentType=%d; apAccount=%@; paymentAccount=%@]:%@", paymentType_,
                        objectText(apAccount_, false), objectText(paymentAccount_, true),
                        ZKPPaymentTransaction::debugDescription());
}
