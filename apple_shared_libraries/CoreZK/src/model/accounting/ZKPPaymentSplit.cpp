/*
 * Registers the split's two properties with the runtime and maps them to XML attributes, with a
 * factory that makes empty splits to be filled.
 */
#include "model/accounting/ZKPPaymentSplit.h"

#include "base/ClassBuilder.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPPaymentSplit::runtimeClass =
    base::ClassBuilder<ZKPPaymentSplit>::lazy("ZKPPaymentSplit", [](base::ClassBuilder<ZKPPaymentSplit>& c) {
        c.property("amount", &ZKPPaymentSplit::amount_)
            .property("txnId", &ZKPPaymentSplit::txnId_)
            .factory([] { return std::make_shared<ZKPPaymentSplit>(); });
    });

namespace {

// The element name "txn" differs from the class name, so it is given explicitly. ZKPPayment lists
// this class as the item type of its "txnPayments" array.
[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPPaymentSplit", {.getXMLElementName = [](const base::Class&) { return std::string("txn"); },
                        .fillXMLMetaData =
                            [](XMLComplexElementMetaData& node) {
                                node.addAttributes({"amount", "txnId"});
                            }});

}  // namespace
