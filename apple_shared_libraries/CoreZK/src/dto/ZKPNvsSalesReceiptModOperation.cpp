/*
 * Registers the sales receipt operation, writes its "transaction" property as a "SalesReceipt"
 * element, and reports whether it carries bank details.
 */
#include "dto/ZKPNvsSalesReceiptModOperation.h"

#include "base/ClassBuilder.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPNvsSalesReceiptModOperation::runtimeClass =
    base::ClassBuilder<ZKPNvsSalesReceiptModOperation, ZKPNvsTxnModOperation>::lazy(
        "ZKPNvsSalesReceiptModOperation", [](auto&) {});

namespace {

[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPNvsSalesReceiptModOperation", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
        node.addChildElement("SalesReceipt", "transaction");
    }});

}  // namespace

// True when the check has an account or a routing number; a check with only a check number gives
// false, as does any missing link in the chain.
bool ZKPNvsSalesReceiptModOperation::isSensitive() const {
    const auto& receipt = transaction();
    const auto& header = receipt ? receipt->header() : nullptr;
    const auto& detail = header ? header->paymentDetail() : nullptr;
    const auto& check = detail ? detail->checkPayment() : nullptr;
    return check && (check->accountNumber() || check->routingNumber());
}
