/*
 * Describes the header of a v2 transaction to the runtime and the XML mapping, and copies and
 * prints it. References to other records come as an id object with a name text beside it, and most
 * values are optional. The three dates are set through setDay, which stores a normalised day
 * instead of the exact time given. ZKPNvsTransaction reads the header when it builds the model
 * transaction, and the sales receipt and invoice take further fields from it.
 */
#include "dto/ZKPNvsTxnHeader.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "model/accounting/ZKPCodingValues.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

using Header = ZKPNvsTxnHeader;

const base::Class& ZKPNvsTxnHeader::runtimeClass =
    base::ClassBuilder<Header>::lazy("ZKPNvsTxnHeader", [](base::ClassBuilder<Header>& c) {
        // The names are the keys that declareHeader looks up, so both lists change together. Most
        // entries bind the field itself; the transaction, ship and due dates bind getter and
        // setter, so that values set by name pass through the date setters as well.
        c.property("docNumber", &Header::docNumber_)
            .property("txnDate", &Header::txnDate, &Header::setTxnDate)
            .property("msg", &Header::msg_)
            .property("note", &Header::note_)
            .property("status", &Header::status_)
            .property("customerId", &Header::customerId_)
            .property("customerName", &Header::customerName_)
            .property("jobId", &Header::jobId_)
            .property("jobName", &Header::jobName_)
            .property("remitToId", &Header::remitToId_)
            .property("remitToName", &Header::remitToName_)
            .property("classId", &Header::classId_)
            .property("className", &Header::className_)
            .property("salesRepId", &Header::salesRepId_)
            .property("salesRepName", &Header::salesRepName_)
            .property("salesTaxCodeId", &Header::salesTaxCodeId_)
            .property("salesTaxCodeName", &Header::salesTaxCodeName_)
            .property("PONumber", &Header::PONumber_)
            .property("FOB", &Header::FOB_)
            .property("shipDate", &Header::shipDate, &Header::setShipDate)
            .property("subTotal", &Header::subTotal_)
            .property("taxId", &Header::taxId_)
            .property("taxName", &Header::taxName_)
            .property("taxGroupId", &Header::taxGroupId_)
            .property("taxGroupName", &Header::taxGroupName_)
            .property("taxRate", &Header::taxRate_)
            .property("taxAmount", &Header::taxAmount_)
            .property("totalAmount", &Header::totalAmount_)
            .property("toBePrinted", &Header::toBePrinted_)
            .property("toBeEmailed", &Header::toBeEmailed_)
            .property("custom", &Header::custom_)
            .property("ARAccountId", &Header::ARAccountId_)
            .property("ARAccountName", &Header::ARAccountName_)
            .property("salesTermId", &Header::salesTermId_)
            .property("salesTermName", &Header::salesTermName_)
            .property("dueDate", &Header::dueDate, &Header::setDueDate)
            .property("billAddr", &Header::billAddr_)
            .property("shipAddr", &Header::shipAddr_)
            .property("shipMethodId", &Header::shipMethodId_)
            .property("shipMethodName", &Header::shipMethodName_)
            .property("balance", &Header::balance_)
            .property("depositToAccountId", &Header::depositToAccountId_)
            .property("depositToAccountName", &Header::depositToAccountName_)
            .property("paymentMethodId", &Header::paymentMethodId_)
            .property("paymentMethodName", &Header::paymentMethodName_)
            .property("paymentDetail", &Header::paymentDetail_);
    });

namespace {

// Declares the children in the order they take in the XML, which puts each id directly before its
// name. Keep that order when adding a field.
void declareHeader(XMLComplexElementMetaData& node) {
    node.setIsOrdered(true);
    node.addSimpleChildElement("DocNumber", "docNumber");
    node.addSimpleChildElement("TxnDate", "txnDate");
    node.addSimpleChildElement("Msg", "msg");
    node.addSimpleChildElement("Note", "note");
    node.addSimpleChildElement("Status", "status");
    // Ids are objects and use addChildElement, while texts, amounts and dates use
    // addSimpleChildElement; picking the wrong call would treat an object as plain text or the
    // reverse.
    node.addChildElement("CustomerId", "customerId");
    node.addSimpleChildElement("CustomerName", "customerName");
    node.addChildElement("JobId", "jobId");
    node.addSimpleChildElement("JobName", "jobName");
    node.addChildElement("RemitToId", "remitToId");
    node.addSimpleChildElement("RemitToName", "remitToName");
    node.addChildElement("ClassId", "classId");
    node.addSimpleChildElement("ClassName", "className");
    node.addChildElement("SalesRepId", "salesRepId");
    node.addSimpleChildElement("SalesRepName", "salesRepName");
    node.addChildElement("SalesTaxCodeId", "salesTaxCodeId");
    node.addSimpleChildElement("SalesTaxCodeName", "salesTaxCodeName");
    // The property keeps its capitals, as do "FOB" and the "ARAccount" pair, so these names are
    // the same on both sides.
    node.addSimpleChildElement("PONumber", "PONumber");
    node.addSimpleChildElement("FOB", "FOB");
    node.addSimpleChildElement("ShipDate", "shipDate");
    // The amounts are shortened in the XML only: "SubTotalAmt", "TaxAmt" and "TotalAmt" stand for
    // subTotal, taxAmount and totalAmount.
    node.addSimpleChildElement("SubTotalAmt", "subTotal");
    node.addChildElement("TaxId", "taxId");
    node.addSimpleChildElement("TaxName", "taxName");
    node.addChildElement("TaxGroupId", "taxGroupId");
    node.addSimpleChildElement("TaxGroupName", "taxGroupName");
    node.addSimpleChildElement("TaxRate", "taxRate");
    node.addSimpleChildElement("TaxAmt", "taxAmount");
    node.addSimpleChildElement("TotalAmt", "totalAmount");
    node.addSimpleChildElement("ToBePrinted", "toBePrinted");
    node.addSimpleChildElement("ToBeEmailed", "toBeEmailed");
    node.addSimpleChildElement("Custom", "custom");
    node.addChildElement("ARAccountId", "ARAccountId");
    node.addSimpleChildElement("ARAccountName", "ARAccountName");
    node.addChildElement("SalesTermId", "salesTermId");
    node.addSimpleChildElement("SalesTermName", "salesTermName");
    node.addSimpleChildElement("DueDate", "dueDate");
    // Both addresses are of the same class, and the element name given here is what tells them
    // apart.
    node.addChildElement("BillAddr", "billAddr");
    node.addChildElement("ShipAddr", "shipAddr");
    node.addChildElement("ShipMethodId", "shipMethodId");
    node.addSimpleChildElement("ShipMethodName", "shipMethodName");
    node.addSimpleChildElement("Balance", "balance");
    node.addChildElement("DepositToAccountId", "depositToAccountId");
    node.addSimpleChildElement("DepositToAccountName", "depositToAccountName");
    node.addChildElement("PaymentMethodId", "paymentMethodId");
    node.addSimpleChildElement("PaymentMethodName", "paymentMethodName");
    // Holds the cash, check or credit-card payment; of the conversions here, the sales receipt's
    // reads it.
    node.addChildElement("Detail", "paymentDetail");
}

// The variable is there so that its initialiser runs the registration; its value is not read in
// this code.
[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPNvsTxnHeader", {.fillXMLMetaData = declareHeader});

// Prints a missing id as "(null)" instead of following a null pointer.
std::string idText(const ZKPNvsTxnHeader::NvsId& id) { return id ? id->zkpId() : std::string("(null)"); }

}  // namespace

// Changes the caller's field in place through the reference, so the three dates can use one rule.
void ZKPNvsTxnHeader::setDay(OptionalDate& held, const OptionalDate& day) {
    // The comparison is with the stored, already normalised value. Setting that same value again
    // does nothing, and two empty optionals are equal as well.
    if (day == held) return;
    // What is stored is the result of sameDayNoonUTCWithUTC, so a getter may return another time
    // of day than the one that was set. An empty day clears the field.
    held = day ? OptionalDate(sameDayNoonUTCWithUTC(*day)) : std::nullopt;
}

std::shared_ptr<ZKPNvsTxnHeader> ZKPNvsTxnHeader::copy() const {
    // This copies the values, but of the ids, addresses and payment detail only the pointers. The
    // lines below replace each of those pointers with a duplicate; a new pointer field needs its
    // own line here, or both headers would share the object.
    auto made = std::make_shared<ZKPNvsTxnHeader>(*this);
    made->customerId_ = zkpCopyOf(customerId_);
    made->jobId_ = zkpCopyOf(jobId_);
    made->remitToId_ = zkpCopyOf(remitToId_);
    made->classId_ = zkpCopyOf(classId_);
    made->salesRepId_ = zkpCopyOf(salesRepId_);
    made->salesTaxCodeId_ = zkpCopyOf(salesTaxCodeId_);
    made->taxId_ = zkpCopyOf(taxId_);
    made->taxGroupId_ = zkpCopyOf(taxGroupId_);
    made->ARAccountId_ = zkpCopyOf(ARAccountId_);
    made->salesTermId_ = zkpCopyOf(salesTermId_);
    made->shipMethodId_ = zkpCopyOf(shipMethodId_);
    made->depositToAccountId_ = zkpCopyOf(depositToAccountId_);
    made->paymentMethodId_ = zkpCopyOf(paymentMethodId_);
    // Addresses and payment detail copy themselves, including the id or payment inside them, so a
    // missing one has to be tested before the call.
    made->billAddr_ = billAddr_ ? billAddr_->copy() : nullptr;
    made->shipAddr_ = shipAddr_ ? shipAddr_->copy() : nullptr;
    made->paymentDetail_ = paymentDetail_ ? paymentDetail_->copy() : nullptr;
    return made;
}

// A selection of the fields, not a full dump: message, note, addresses and payment detail are
// among those left out. The arguments must stay in the order of the placeholders.
std::string ZKPNvsTxnHeader::description() const {
    return base::format(
        "<#ZKPNvsTxnHeader docNumber=%@; txnDate=%@; status=%@; customerId=%@; customerName=%@; jobId=%@; "
        "salesTaxCodeId=%@; shipDate=%@; subTotal=%@; taxId=%@; taxRate=%@; taxAmount=%@; totalAmount=%@; "
        "salesTermId=%@; dueDate=%@; balance=%@; paymentMethodId=%@; paymentMethodName=%@>",
        docNumber_, zkpOptionalValue(txnDate_), status_, idText(customerId_), customerName_, idText(jobId_),
        idText(salesTaxCodeId_), zkpOptionalValue(shipDate_), subTotal_, idText(taxId_), taxRate_, taxAmount_,
        totalAmount_, idText(salesTermId_), zkpOptionalValue(dueDate_), balance_, idText(paymentMethodId_),
        paymentMethodName_);
}
