#include "dto/zkw/v3/V3CustomerDTO.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "dto/zkw/v3/V3ReferenceTypeDTO.h"
#include "dto/zkw/v3/V3TaxChoiceGroupDTO.h"
#include "dto/zkw/v3/V3XMLElementMetaData.h"

using C = V3CustomerDTO;

const base::Class& V3CustomerDTO::runtimeClass =
    base::ClassBuilder<C, V3NameBaseDTO>::lazy("V3CustomerDTO", [](base::ClassBuilder<C, V3NameBaseDTO>& c) {
        c.property("contactName", &C::contactName)
            .property("notes", &C::notes)
            .property("isJob", &C::isJob)
            .property("shouldBillWithParent", &C::shouldBillWithParent)
            .property("parentCustomerRef", &C::parentCustomerRef)
            .property("parentJobRef", &C::parentJobRef)
            .property("customerTypeRef", &C::customerTypeRef)
            .property("salesTermRef", &C::salesTermRef)
            .property("salesTaxCodeRef", &C::salesTaxCodeRef)
            .property("isTaxable", &C::isTaxable)
            .property("openBalance", &C::openBalance)
            .property("openBalanceDate", &C::openBalanceDate)
            .property("openBalanceWithJobs", &C::openBalanceWithJobs)
            .property("creditLimit", &C::creditLimit)
            .property("currency", &C::currency)
            .property("overdueBalance", &C::overdueBalance)
            .property("totalRevenue", &C::totalRevenue)
            .property("totalExpense", &C::totalExpense)
            .property("taxChoiceGroup", &C::taxChoiceGroup);
    });

namespace {
[[maybe_unused]] const bool kMapping =
    registerV3XMLMapping("V3CustomerDTO", "Customer", [](XMLComplexElementMetaData& node) {
        node.addSimpleChildElement("ContactName", "contactName");
        node.addSimpleChildElement("Notes", "notes");
        node.addSimpleChildElement("Job", "isJob");
        node.addSimpleChildElement("BillWithParent", "shouldBillWithParent");
        addV3ChildElement(node, "ParentCustomerRef", "parentCustomerRef", V3ReferenceTypeDTO::runtimeClass);
        addV3ChildElement(node, "ParentJobRef", "parentJobRef", V3ReferenceTypeDTO::runtimeClass);
        addV3ChildElement(node, "CustomerTypeRef", "customerTypeRef", V3ReferenceTypeDTO::runtimeClass);
        addV3ChildElement(node, "SalesTermRef", "salesTermRef", V3ReferenceTypeDTO::runtimeClass);
        addV3ChildElement(node, "SalesTaxCodeRef", "salesTaxCodeRef", V3ReferenceTypeDTO::runtimeClass);
        node.addSimpleChildElement("Taxable", "isTaxable");
        node.addSimpleChildElement("OpenBalance", "openBalance");
        node.addSimpleChildElement("OpenBalanceDate", "openBalanceDate");
        node.addSimpleChildElement("OpenBalanceWithJobs", "openBalanceWithJobs");
        node.addSimpleChildElement("CreditLimit", "creditLimit");
        node.addSimpleChildElement("Currency", "currency");
        node.addSimpleChildElement("OverdueBalance", "overdueBalance");
        node.addSimpleChildElement("TotalRevenue", "totalRevenue");
        node.addSimpleChildElement("TotalExpense", "totalExpense");
        addV3ChildElement(node, "TaxChoiceGroup", "taxChoiceGroup", V3TaxChoiceGroupDTO::runtimeClass);
    });
}  // namespace

std::string V3CustomerDTO::description() const {
    return base::format(
        "<V3CustomerDTO: id=%@; displayName=%@; isJob=%d; parentCustomerRef=%@; openBalance=%@>", id,
        displayName, isJob, parentCustomerRef, openBalance);
}
