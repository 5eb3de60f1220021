#include "model/accounting/ZKPInvoicePayment.h"

#include "base/ClassBuilder.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPInvoicePayment::runtimeClass =
    base::ClassBuilder<ZKPInvoicePayment, ZKPPaymentSplit>::lazy(
        "ZKPInvoicePayment", [](base::ClassBuilder<ZKPInvoicePayment, ZKPPaymentSplit>& c) {
            c.factory([] { return std::make_shared<ZKPInvoicePayment>(); });
        });

namespace {

// The split's fixed "txn" would be inherited: this class answers the default rule (the class name without
// its prefix, first letter lowered).
[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPInvoicePayment", {.getXMLElementName = defaultXMLElementName});

}  // namespace
