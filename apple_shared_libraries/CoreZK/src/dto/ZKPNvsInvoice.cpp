/*
 * Registers the invoice record's runtime class and its "Invoice" XML element, and converts the
 * record into a ZKPInvoice. The base conversion instantiates the class named by
 * zkpTransactionKlass and fills it from the record; the override then adds the invoice number.
 */
#include "dto/ZKPNvsInvoice.h"

#include <optional>
#include <string>

#include "base/ClassBuilder.h"
#include "model/accounting/ZKPInvoice.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPNvsInvoice::runtimeClass =
    base::ClassBuilder<ZKPNvsInvoice, ZKPNvsTransaction>::lazy("ZKPNvsInvoice", [](auto&) {});

namespace {

// The transaction's mapping under the element name; nothing added.
[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPNvsInvoice", {.getXMLElementName = [](const base::Class&) { return std::string("Invoice"); },
                      .fillXMLMetaData = [](XMLComplexElementMetaData&) {}});

}  // namespace

const base::Class* ZKPNvsInvoice::zkpTransactionKlass() const { return &ZKPInvoice::runtimeClass; }

std::shared_ptr<ZKPSalesTransaction> ZKPNvsInvoice::zkpTransaction() const {
    auto made = ZKPNvsTransaction::zkpTransaction();
    // A null result or one of another class fails the cast and is returned unchanged.
    if (auto* invoice = dynamic_cast<ZKPInvoice*>(made.get()))
        invoice->setInvoiceNumber(header() ? header()->docNumber() : std::nullopt);
    return made;
}
