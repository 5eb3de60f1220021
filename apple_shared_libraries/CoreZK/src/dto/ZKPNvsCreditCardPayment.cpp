#include "dto/ZKPNvsCreditCardPayment.h"

#include "base/ClassBuilder.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPNvsCreditCardPayment::runtimeClass =
    base::ClassBuilder<ZKPNvsCreditCardPayment>::lazy("ZKPNvsCreditCardPayment", [](auto&) {});

namespace {

[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPNvsCreditCardPayment",
                       {.getXMLElementName = [](const base::Class&) { return std::string("CreditCard"); }});

}  // namespace
