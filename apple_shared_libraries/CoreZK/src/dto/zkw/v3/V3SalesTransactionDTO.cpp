#include "dto/zkw/v3/V3SalesTransactionDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3PhysicalAddressDTO.h"
#include "dto/zkw/v3/V3ReferenceTypeDTO.h"
#include "dto/zkw/v3/V3TxnIdDTO.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

using S = V3SalesTransactionDTO;

const base::Class& V3SalesTransactionDTO::runtimeClass =
    base::ClassBuilder<S>::lazy("V3SalesTransactionDTO", [](base::ClassBuilder<S>& c) {
        c.property("customerOrJobRef", &S::customerOrJobRef)
            .property("memo", &S::memo)
            .property("billingAddress", &S::billingAddress)
            .property("shippingAddress", &S::shippingAddress)
            .property("remitToRef", &S::remitToRef)
            .property("classRef", &S::classRef)
            .property("taxCodeRef", &S::taxCodeRef)
            .property("salesTermRef", &S::salesTermRef)
            .property("dueDate", &S::dueDate)
            .property("shipDate", &S::shipDate)
            .property("subTotal", &S::subTotal)
            .property("total", &S::total)
            .property("homeCurrencyTotal", &S::homeCurrencyTotal)
            .property("balance", &S::balance)
            .property("applyTaxAfterDiscount", &S::applyTaxAfterDiscount)
            .property("templateRef", &S::templateRef)
            .property("printStatus", &S::printStatus)
            .property("emailStatus", &S::emailStatus)
            .property("arAccountRef", &S::arAccountRef)
            .property("isFinanceCharge", &S::isFinanceCharge)
            .property("linkedTxnIDs", &S::linkedTxnIDs);
    });

namespace {
[[maybe_unused]] const bool kMapping =
    registerV3XMLMapping("V3SalesTransactionDTO", "SalesTransaction", [](XMLComplexElementMetaData& node) {
        addV3ChildElement(node, "CustomerOrJobRef", "customerOrJobRef", V3ReferenceTypeDTO::runtimeClass);
        node.addSimpleChildElement("CustomerMemo", "memo");
        addV3ChildElement(node, "BillAddr", "billingAddress", V3PhysicalAddressDTO::runtimeClass);
        addV3ChildElement(node, "ShipAddr", "shippingAddress", V3PhysicalAddressDTO::runtimeClass);
        addV3ChildElement(node, "RemitToRef", "remitToRef", V3ReferenceTypeDTO::runtimeClass);
        addV3ChildElement(node, "ClassRef", "classRef", V3ReferenceTypeDTO::runtimeClass);
        addV3ChildElement(node, "TaxCodeRef", "taxCodeRef", V3ReferenceTypeDTO::runtimeClass);
        addV3ChildElement(node, "SalesTermRef", "salesTermRef", V3ReferenceTypeDTO::runtimeClass);
        node.addSimpleChildElement("DueDate", "dueDate");
        node.addSimpleChildElement("ShipDate", "shipDate");
        node.addSimpleChildElement("SubTotalAmt", "subTotal");
        node.addSimpleChildElement("TotalAmt", "total");
        node.addSimpleChildElement("HomeTotalAmt", "homeCurrencyTotal");
        node.addSimpleChildElement("Balance", "balance");
        node.addSimpleChildElement("ApplyTaxAfterDiscount", "applyTaxAfterDiscount");
        addV3ChildElement(node, "TemplateRef", "templateRef", V3ReferenceTypeDTO::runtimeClass);
        node.addSimpleChildElement("PrintStatus", "printStatus");
        node.addSimpleChildElement("EmailStatus", "emailStatus");
        addV3ChildElement(node, "ARAccountRef", "arAccountRef", V3ReferenceTypeDTO::runtimeClass);
        node.addSimpleChildElement("FinanceCharge", "isFinanceCharge");
        node.addChildElementOfType(&V3TxnIdDTO::runtimeClass, "linkedTxnIDs");
    });
}  // namespace

std::string V3SalesTransactionDTO::description() const {
    return base::format("<%@: customerOrJobRef=%@; total=%@; balance=%@; linkedTxnIDs=%lu>", className(),
                        customerOrJobRef, total, balance, linkedTxnIDs.size());
}
