/*
 * Registers the invoice read operation under the XML element "InvoiceQuery" and ties it to its
 * response. The mapping adds no children of its own, so the element name is what it contributes.
 */
#include "dto/ZKPNvsInvoiceReadOperation.h"

#include "base/ClassBuilder.h"
#include "model/protocol/ZKPNvsOperationResponse.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPNvsInvoiceReadOperation::runtimeClass =
    base::ClassBuilder<ZKPNvsInvoiceReadOperation, ZKPNvsTxnReadOperation>::lazy("ZKPNvsInvoiceReadOperation",
                                                                                 [](auto&) {});

namespace {

[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPNvsInvoiceReadOperation",
                       {.getXMLElementName = [](const base::Class&) { return std::string("InvoiceQuery"); },
                        .fillXMLMetaData = [](XMLComplexElementMetaData&) {}});

}  // namespace

// Returns the address of the response type's runtime class, not an instance.
const base::Class* ZKPNvsInvoiceReadOperation::responseKlass() const {
    return &ZKPNvsInvoiceReadOperationResponse::runtimeClass;
}
