/*
 * Registers the sales receipt read operation under the XML element "SalesReceiptQuery" and names
 * the response class that belongs to it. The mapping adds no children.
 */
#include "dto/ZKPNvsSalesReceiptReadOperation.h"

#include "base/ClassBuilder.h"
#include "model/protocol/ZKPNvsOperationResponse.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPNvsSalesReceiptReadOperation::runtimeClass =
    base::ClassBuilder<ZKPNvsSalesReceiptReadOperation, ZKPNvsTxnReadOperation>::lazy(
        "ZKPNvsSalesReceiptReadOperation", [](auto&) {});

namespace {

[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPNvsSalesReceiptReadOperation",
    {.getXMLElementName = [](const base::Class&) { return std::string("SalesReceiptQuery"); },
     .fillXMLMetaData = [](XMLComplexElementMetaData&) {}});

}  // namespace

// The response class differs from the one for invoices, so each read operation names its own.
const base::Class* ZKPNvsSalesReceiptReadOperation::responseKlass() const {
    return &ZKPNvsSalesReceiptReadOperationResponse::runtimeClass;
}
