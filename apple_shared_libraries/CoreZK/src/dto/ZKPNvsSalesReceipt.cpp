/*
 * Registers the sales receipt record and converts it into a ZKPSalesReceipt. The base conversion
 * fills the common fields, then the override reads the receipt number, payment method and check
 * number from the header.
 */
#include "dto/ZKPNvsSalesReceipt.h"

#include <optional>
#include <string>

#include "base/ClassBuilder.h"
#include "model/accounting/ZKPPaymentMethod.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPNvsSalesReceipt::runtimeClass =
    base::ClassBuilder<ZKPNvsSalesReceipt, ZKPNvsTransaction>::lazy("ZKPNvsSalesReceipt", [](auto&) {});

namespace {

// The transaction's mapping under the element name; nothing added.
[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPNvsSalesReceipt",
                       {.getXMLElementName = [](const base::Class&) { return std::string("SalesReceipt"); },
                        .fillXMLMetaData = [](XMLComplexElementMetaData&) {}});

}  // namespace

const base::Class* ZKPNvsSalesReceipt::zkpTransactionKlass() const { return &ZKPSalesReceipt::runtimeClass; }

std::shared_ptr<ZKPSalesTransaction> ZKPNvsSalesReceipt::zkpTransaction() const {
    auto made = ZKPNvsTransaction::zkpTransaction();
    auto* receipt = dynamic_cast<ZKPSalesReceipt*>(made.get());
    // Also covers a null result from the base conversion, which is passed on as null.
    if (!receipt) return made;
    const auto& held = header();
    receipt->setSalesReceiptNumber(held ? held->docNumber() : std::nullopt);
    // The id decides: a payment method name without an id is not carried over.
    if (held && held->paymentMethodId()) {
        auto method = std::make_shared<ZKPPaymentMethod>();
        method->setEntityId(held->paymentMethodId()->zkpId());
        method->setPaymentType(held->paymentMethodName());
        receipt->setPaymentMethod(std::move(method));
    }
    // Each step falls back to null, so a missing header, detail or check ends in an empty check
    // number.
    const auto detail = held ? held->paymentDetail() : nullptr;
    const auto check = detail ? detail->checkPayment() : nullptr;
    std::optional<std::string> number = check ? check->checkNumber() : std::nullopt;
    // The model writer sends a single space when there is no check number.
    if (number == std::string(" ")) number.reset();
    // Set in every case, so a receipt paid in cash gets an empty number.
    receipt->setCheckNumber(std::move(number));
    return made;
}
