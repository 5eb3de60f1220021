/*
 * Registers the payment and its XML form, and converts the splits between the set that holds them
 * and the list that the mapping uses.
 */
#include "model/accounting/ZKPPayment.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPPayment::runtimeClass = base::ClassBuilder<ZKPPayment, ZKPTransaction>::lazy(
    "ZKPPayment", [](base::ClassBuilder<ZKPPayment, ZKPTransaction>& c) {
        // The customer is bound straight to its field, but the splits go through an accessor pair
        // because the field is a set and the property a list.
        c.property("customer", &ZKPPayment::customer_)
            .property("txnPaymentsArray", &ZKPPayment::txnPaymentsArray, &ZKPPayment::setTxnPaymentsArray)
            .factory([] { return std::make_shared<ZKPPayment>(); });
    });

namespace {

[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPPayment", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
        node.addAttributes({"currency", "totalAmount"});
        node.addChildElementMetaData(getXMLMetaData(ZKPCustomer::runtimeClass), "customer");
        // The first name is the XML element, the second the property that receives its items.
        node.addArrayWithName("txnPayments", "txnPaymentsArray", {&ZKPPaymentSplit::runtimeClass});
    }});

}  // namespace

std::vector<ZKPPayment::SplitPtr> ZKPPayment::txnPaymentsArray() const {
    return {txnPayments_.begin(), txnPayments_.end()};
}

// Null splits are skipped. Nothing is removed first: with A held, passing A, B and null leaves A
// and B. Use setTxnPayments to replace the set.
void ZKPPayment::setTxnPaymentsArray(const std::vector<SplitPtr>& splits) {
    for (const auto& split : splits)
        if (split) txnPayments_.insert(split);
}

std::string ZKPPayment::debugDescription() const {
    const std::string customer = customer_ ? customer_->debugDescription() : std::string("(null)");
    return base::format("#ZKPPayment: [customer=%@; totalAmount=%@; currency=%@]:%@", customer,
                        storedTotalAmount(), currency(), ZKPTransaction::debugDescription());
}
