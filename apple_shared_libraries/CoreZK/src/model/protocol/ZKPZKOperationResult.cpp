#include "model/protocol/ZKPZKOperationResult.h"

#include "base/Class.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPZKOperationResult::runtimeClass =
    base::ClassBuilder<ZKPZKOperationResult, ZKPOperationResult>::lazy(
        "ZKPZKOperationResult", [](base::ClassBuilder<ZKPZKOperationResult, ZKPOperationResult>& c) {
            c.property("source", &ZKPZKOperationResult::source)
                .property("type", &ZKPZKOperationResult::type)
                .property("lastUpdateTime", &ZKPZKOperationResult::lastUpdateTime)
                .property("recordCount", &ZKPZKOperationResult::recordCount)
                .property("entities", &ZKPZKOperationResult::entities);
        });

namespace {

// Entity classes are found by name: a kind that is not part of the program is not accepted.
[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPZKOperationResult",
    {.getXMLElementName = [](const base::Class&) { return std::string("zkOperationResult"); },
     .fillXMLMetaData = [](XMLComplexElementMetaData& node) {
         node.addAttributes({"source", "type", "lastUpdateTime", "recordCount"});
         node.addArrayWithName(
             "entities",
             {base::Class::named("ZKPJob"), base::Class::named("ZKPCustomer"), base::Class::named("ZKPInvoice"),
              base::Class::named("ZKPSalesReceipt"), base::Class::named("ZKPTerms"),
              base::Class::named("ZKPSalesTaxCode"), base::Class::named("ZKPCustomerMsg"),
              base::Class::named("ZKPItem"), base::Class::named("ZKPDiscount"), base::Class::named("ZKPSalesTax"),
              base::Class::named("ZKPPaymentMethod"), base::Class::named("ZKPTemplate"),
              base::Class::named("ZKPCompanyPreferences"), base::Class::named("ZKPEstimate"),
              base::Class::named("ZKPGroupItem"), base::Class::named("ZKPNote"),
              base::Class::named("ZKPReceivePayment")});
     }});

}  // namespace

std::string ZKPZKOperationResult::description() const {
    return base::format("<#ZKPZKOperationResult operationId=%@; source=%@; type=%@; recordCount=%d; entities=%lu>",
                        operationId, source, type, recordCount, entities.size());
}
