/*
 * Declares the properties of a transaction to the runtime class system and maps them to the
 * children of a Transaction element. The two tables meet in the property names, so a rename has to
 * be made in both.
 */
#include "dto/zkw/v3/V3TransactionDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/Value.h"
#include "dto/zkw/v3/V3TransactionLineDTO.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

using X = V3TransactionDTO;

const base::Class& V3TransactionDTO::runtimeClass =
    base::ClassBuilder<X>::lazy("V3TransactionDTO", [](base::ClassBuilder<X>& c) {
        c.property("docNumber", &X::docNumber)
            .property("txnDate", &X::txnDate)
            .property("location", &X::location)
            .property("currencyCode", &X::currencyCode)
            .property("exchangeRate", &X::exchangeRate)
            .property("privateNote", &X::privateNote)
            .property("txnStatus", &X::txnStatus)
            .property("lines", &X::lines);
    });

namespace {
[[maybe_unused]] const bool kMapping =
    registerV3XMLMapping("V3TransactionDTO", "Transaction", [](XMLComplexElementMetaData& node) {
        node.addSimpleChildElement("DocNumber", "docNumber");
        node.addSimpleChildElement("TxnDate", "txnDate");
        node.addSimpleChildElement("Location", "location");
        // Element and property names differ here: Currency fills currencyCode.
        node.addSimpleChildElement("Currency", "currencyCode");
        node.addSimpleChildElement("ExchangeRate", "exchangeRate");
        node.addSimpleChildElement("PrivateNote", "privateNote");
        node.addSimpleChildElement("TxnStatus", "txnStatus");
        // The lines are added by class, without an element name at this call, unlike the simple
        // children above.
        node.addChildElementOfType(&V3TransactionLineDTO::runtimeClass, "lines");
    });
}  // namespace

std::string V3TransactionDTO::description() const {
    // An unset date becomes a null Value, so the optional is not dereferenced when it is empty.
    const base::Value day = txnDate ? base::Value(*txnDate) : base::Value();
    return base::format("<V3TransactionDTO: docNumber=%@; txnDate=%@; txnStatus=%@; lines=%lu>", docNumber,
                        day, txnStatus, lines.size());
}
