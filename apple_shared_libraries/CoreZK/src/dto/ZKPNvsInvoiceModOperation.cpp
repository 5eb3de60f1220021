/*
 * Registers the runtime class and the XML mapping of the invoice operation, whose "transaction"
 * property becomes an "Invoice" child element.
 */
#include "dto/ZKPNvsInvoiceModOperation.h"

#include "base/ClassBuilder.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPNvsInvoiceModOperation::runtimeClass =
    base::ClassBuilder<ZKPNvsInvoiceModOperation, ZKPNvsTxnModOperation>::lazy("ZKPNvsInvoiceModOperation",
                                                                               [](auto&) {});

namespace {

[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPNvsInvoiceModOperation", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           // The first argument is the XML element name, the second the property
                           // that holds the content.
                           node.addChildElement("Invoice", "transaction");
                       }});

}  // namespace
