/*
 * Adds to the contact reference a runtime class and an XML mapping, registered at static
 * initialization, that answers "customer" whatever class is passed.
 */
#include "model/accounting/ZKPCustomerRef.h"

#include "base/ClassBuilder.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPCustomerRef::runtimeClass =
    base::ClassBuilder<ZKPCustomerRef, ZKPContactRef>::lazy("ZKPCustomerRef", [](auto&) {});

namespace {

[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPCustomerRef", {.getXMLElementName = [](const base::Class&) { return std::string("customer"); }});

}  // namespace
