#include "dto/ZKPNvsCheckPayment.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

using Check = ZKPNvsCheckPayment;

const base::Class& ZKPNvsCheckPayment::runtimeClass =
    base::ClassBuilder<Check>::lazy("ZKPNvsCheckPayment", [](base::ClassBuilder<Check>& c) {
        c.property("checkNumber", &Check::checkNumber_)
            .property("status", &Check::status_)
            .property("nameOnAccount", &Check::nameOnAccount_)
            .property("accountNumber", &Check::accountNumber_)
            .property("routingNumber", &Check::routingNumber_)
            .property("bankName", &Check::bankName_);
    });

namespace {

[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPNvsCheckPayment", {.getXMLElementName = [](const base::Class&) { return std::string("Check"); },
                           .fillXMLMetaData =
                               [](XMLComplexElementMetaData& node) {
                                   node.setIsOrdered(true);
                                   node.addSimpleChildElement("CheckNum", "checkNumber");
                                   node.addSimpleChildElement("Status", "status");
                                   node.addSimpleChildElement("NameOnAcct", "nameOnAccount");
                                   node.addSimpleChildElement("AcctNum", "accountNumber");
                                   node.addSimpleChildElement("RoutingNum", "routingNumber");
                                   node.addSimpleChildElement("BankName", "bankName");
                               }});

}  // namespace

std::string ZKPNvsCheckPayment::description() const {
    return base::format("<#ZKPNvsCheckPayment checkNumber=%@; status=%@; nameOnAccount=%@; bankName=%@>",
                        checkNumber_, status_, nameOnAccount_, bankName_);
}
