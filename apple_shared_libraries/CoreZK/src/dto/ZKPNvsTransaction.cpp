/*
 * Maps the common part of a v2 transaction to XML and converts it into a model transaction. The
 * conversion asks the virtual zkpTransactionKlass for the class to create, then fills identity,
 * times, template, header fields, lines and sales tax in that order; subclasses call it first and
 * add their own fields. Related entities such as the customer or the terms become new model
 * objects holding little more than an id. copy() keeps the runtime class of the record it is
 * called on.
 */
#include "dto/ZKPNvsTransaction.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/accounting/ZKPTemplate.h"
#include "model/accounting/ZKPTerms.h"
#include "model/accounting/ZKPTransactionLineItem.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

using Txn = ZKPNvsTransaction;

const base::Class& ZKPNvsTransaction::runtimeClass =
    base::ClassBuilder<Txn>::lazy("ZKPNvsTransaction", [](base::ClassBuilder<Txn>& c) {
        // These names are the ones declareTransaction refers to, so rename both together. They are
        // bound to the fields, not to the setters.
        c.property("internalId", &Txn::internalId_)
            .property("syncToken", &Txn::syncToken_)
            .property("metaData", &Txn::metaData_)
            .property("externalId", &Txn::externalId_)
            .property("synchronized", &Txn::synchronized_)
            .property("txnTemplate", &Txn::txnTemplate_)
            .property("draft", &Txn::draft_)
            .property("header", &Txn::header_)
            .property("lineItems", &Txn::lineItems_)
            .property("taxLines", &Txn::taxLines_);
    });

namespace {

// The calls are in the order of the XML elements, so a new child has to go in at its place in the
// sequence and not simply at the end.
void declareTransaction(XMLComplexElementMetaData& node) {
    node.setIsOrdered(true);
    node.addChildElement("Id", "internalId");
    node.addSimpleChildElement("SyncToken", "syncToken");
    node.addChildElement("MetaData", "metaData");
    node.addChildElement("ExternalKey", "externalId");
    node.addSimpleChildElement("Synchronized", "synchronized");
    node.addChildElement("CustomField", "txnTemplate");
    node.addSimpleChildElement("Draft", "draft");
    node.addChildElement("Header", "header");
    // The two lists are declared by the class of their items instead of by an element name.
    node.addChildElementOfType(&ZKPNvsTxnLineItem::runtimeClass, "lineItems");
    node.addChildElementOfType(&ZKPNvsTxnTaxLineItem::runtimeClass, "taxLines");
}

[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPNvsTransaction", {.fillXMLMetaData = declareTransaction});

// A null id becomes an empty optional, not an empty string.
std::optional<std::string> textOf(const std::shared_ptr<ZKPNvsId>& id) {
    return id ? std::optional<std::string>(id->zkpId()) : std::nullopt;
}

// Makes a placeholder entity that carries just the id. A null id still gives an entity, one
// without an id; callers that want none must test first.
template <class T>
std::shared_ptr<T> entityWithId(const std::shared_ptr<ZKPNvsId>& id) {
    auto entity = std::make_shared<T>();
    entity->setEntityId(textOf(id));
    return entity;
}

// The model writer sends a single space for an empty note.
std::optional<std::string> noteOf(const std::optional<std::string>& note) {
    // Only exactly one space counts as no note. An empty optional compares unequal to the string
    // and is returned as it is, and so is an empty string.
    return note == std::string(" ") ? std::nullopt : note;
}

// Copies the header fields common to the transaction kinds. The document number and payment data
// are left to the subclasses, and the sales tax to zkpTransaction.
void readHeader(const ZKPNvsTxnHeader& header, ZKPSalesTransaction& made) {
    made.setTxnDate(header.txnDate());
    made.setMsg(header.msg());
    made.setNote(noteOf(header.note()));
    made.setStatus(header.status());
    // Either one is enough: a header with only a customer name gives a customer with that name and
    // no entity id.
    if (header.customerId() || header.customerName()) {
        auto customer = entityWithId<ZKPCustomer>(header.customerId());
        customer->setName(header.customerName());
        made.setCustomer(customer);
    }
    if (header.salesTaxCodeId()) made.setSalesTaxCode(entityWithId<ZKPSalesTaxCode>(header.salesTaxCodeId()));
    made.setSubTotal(header.subTotal());
    made.setTotalAmount(header.totalAmount());
    if (header.salesTermId()) made.setTerms(entityWithId<ZKPTerms>(header.salesTermId()));
    made.setDueDate(header.dueDate());
    // After the customer: a customer replacing an earlier one resets the custom addresses.
    if (const auto& bill = header.billAddr()) {
        // The flag goes with the address: it marks the billing address as the transaction's own
        // and not the customer's.
        made.setCustomBillingAddress(bill->zkpAddress());
        made.setIsCustomerBillingAddress(false);
    }
    if (const auto& ship = header.shipAddr()) {
        made.setCustomShippingAddress(ship->zkpAddress());
        made.setIsCustomerShippingAddress(false);
    }
    made.setBalance(header.balance());
}

}  // namespace

// Gives null when no model class is named or the created object is not a ZKPSalesTransaction, so
// callers must check the result.
std::shared_ptr<ZKPSalesTransaction> ZKPNvsTransaction::zkpTransaction() const {
    const base::Class* klass = zkpTransactionKlass();
    if (!klass) return nullptr;
    auto made = std::dynamic_pointer_cast<ZKPSalesTransaction>(klass->makeInstance());
    if (!made) return nullptr;
    // A first choice only: with internal id 7 and external id 9 the model ends up with 9, and
    // without an external id it keeps 7.
    made->setEntityId(textOf(internalId_));
    made->setSyncToken(syncToken_);
    made->setCreateTime(metaData_ ? metaData_->createTime() : std::nullopt);
    made->setLastUpdateTime(metaData_ ? metaData_->lastUpdatedTime() : std::nullopt);
    // The model keeps one id; the writers send it in both elements.
    if (externalId_) made->setEntityId(textOf(externalId_));
    if (txnTemplate_) made->setTemplate(entityWithId<ZKPTemplate>(txnTemplate_->templateId()));
    if (header_) readHeader(*header_, *made);
    // Null entries are skipped and the rest keep their order.
    for (const auto& line : lineItems_)
        if (line) made->addLineItem(line->zkpLineItem());
    // The tax id decides for all three: a header with a tax amount of 5 but no tax id sets neither
    // the amount nor the rate. The tax lines are not read here.
    if (header_ && header_->taxId()) {
        made->setSalesTax(entityWithId<ZKPSalesTax>(header_->taxId()));
        made->setTaxAmount(header_->taxAmount());
        made->setTaxRate(header_->taxRate());
    }
    return made;
}

std::shared_ptr<ZKPNvsTransaction> ZKPNvsTransaction::copy() const {
    // Creating the instance from the runtime class keeps an invoice an invoice; if that yields no
    // transaction, a plain one is used.
    auto made = std::dynamic_pointer_cast<ZKPNvsTransaction>(objectClass()->makeInstance());
    if (!made) made = std::make_shared<ZKPNvsTransaction>();
    made->internalId_ = zkpCopyOf(internalId_);
    made->externalId_ = zkpCopyOf(externalId_);
    made->metaData_ = metaData_ ? metaData_->copy() : nullptr;
    made->txnTemplate_ =
        txnTemplate_ ? std::dynamic_pointer_cast<ZKPNvsTxnTemplate>(txnTemplate_->copy()) : nullptr;
    made->header_ = header_ ? header_->copy() : nullptr;
    // Adding a line to the copy leaves the original list alone, but editing a line object shows in
    // both.
    made->lineItems_ = lineItems_;
    made->taxLines_ = taxLines_;
    made->syncToken_ = syncToken_;
    made->draft_ = draft_;
    made->synchronized_ = synchronized_;
    return made;
}

std::string ZKPNvsTransaction::description() const {
    return base::format(
        "<#%@ id=%@; syncToken=%@; externalKey=%@; synchronized=%@; draft=%@; header=%@; lines=%lu; "
        "taxLines=%lu>",
        className(), internalId_ ? internalId_->zkpId() : std::string("(null)"), syncToken_,
        externalId_ ? externalId_->zkpId() : std::string("(null)"), synchronized_ ? "YES" : "NO", draft_,
        header_ ? header_->description() : std::string("(null)"), lineItems_.size(), taxLines_.size());
}
