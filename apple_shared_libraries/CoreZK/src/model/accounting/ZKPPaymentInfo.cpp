/*
 * Implements a payment line's registration, XML form, copying and archiving. Copying and decoding
 * both fill the line through its setters, so a subclass's amount rule takes part, and both set the
 * amount before the paid transaction.
 */
#include "model/accounting/ZKPPaymentInfo.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Error.h"
#include "base/Format.h"
#include "model/accounting/ZKPBillableTransaction.h"
#include "model/accounting/ZKPCodingValues.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPPaymentInfo::runtimeClass =
    base::ClassBuilder<ZKPPaymentInfo>::lazy("ZKPPaymentInfo", [](base::ClassBuilder<ZKPPaymentInfo>& c) {
        // The amount alone is registered by accessors: setAmount is virtual, so a call through its
        // member pointer reaches a subclass's override, which a bare field would bypass.
        c.property("txnType", &ZKPPaymentInfo::txnType_)
            .property("txnId", &ZKPPaymentInfo::txnId_)
            .property("paymentId", &ZKPPaymentInfo::paymentId_)
            .property("amount", &ZKPPaymentInfo::amount, &ZKPPaymentInfo::setAmount)
            .property("transaction", &ZKPPaymentInfo::transaction_)
            .protocol("Copying")
            .protocol("Coding");
    });

namespace {

// The element is named "txn", not after the class. The transaction object has no place in the XML;
// only its id and type do.
[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPPaymentInfo", {.getXMLElementName = [](const base::Class&) { return std::string("txn"); },
                                          .fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                                              node.addAttributes({"txnId", "txnType", "paymentId", "amount"});
                                          }});

}  // namespace

ZKPPaymentInfo::ZKPPaymentInfo(std::shared_ptr<ZKPBillableTransaction> transaction)
    : transaction_(std::move(transaction)) {}

std::shared_ptr<base::Object> ZKPPaymentInfo::copy() const {
    // The instance comes from the receiver's runtime class, so a subclass copies as itself. A
    // class whose factory yields something other than a payment line ends in the exception.
    auto made = std::dynamic_pointer_cast<ZKPPaymentInfo>(objectClass()->makeInstance());
    if (!made) throw base::InternalInconsistency("A payment line class must make payment lines");
    made->setTxnType(txnType_);
    made->setTxnId(txnId_);
    // An override of setAmount runs here before setTransaction has been called on the copy, so
    // reordering these calls could change the amount it stores.
    made->setAmount(amount_);
    made->setPaymentId(paymentId_);
    made->setTransaction(transaction_);
    return made;
}

std::string ZKPPaymentInfo::description() const {
    return base::format("#ZKPPaymentInfo: [txnType=%@; txnId=%@; amount=%@; paymentId=%@; transaction=%@]",
                        zkpOptionalValue(txnType_), zkpOptionalValue(txnId_), zkpOptionalValue(amount_),
                        zkpOptionalValue(paymentId_),
                        transaction_ ? transaction_->description() : std::string("(null)"));
}

std::string ZKPPaymentInfo::debugDescription() const { return description(); }

void ZKPPaymentInfo::encodeWithCoder(base::Coder& coder) const {
    coder.encodeObject(zkpOptionalValue(txnType_), "txnType");
    coder.encodeObject(zkpOptionalValue(txnId_), "txnId");
    coder.encodeObject(zkpOptionalValue(amount_), "amount");
    coder.encodeObject(zkpOptionalValue(paymentId_), "paymentId");
    // The whole transaction object is archived, not just its id; a line without one writes an
    // empty value.
    coder.encodeObject(transaction_ ? base::Value(std::static_pointer_cast<base::Object>(transaction_)) : base::Value(),
                       "transaction");
}

bool ZKPPaymentInfo::initWithCoder(base::Coder& coder) {
    setTxnType(zkpDecodeText(coder, "txnType"));
    setTxnId(zkpDecodeText(coder, "txnId"));
    setAmount(zkpDecodeDecimal(coder, "amount"));
    setPaymentId(zkpDecodeText(coder, "paymentId"));
    setTransaction(coder.decodeObjectOfClass<ZKPBillableTransaction>("transaction"));
    // Values decoded before an error stay in the line; the result only reports that the coder met
    // one.
    return !coder.error();
}
