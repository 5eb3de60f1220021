/*
 * Registers the reference class with the runtime and, through a constant's initializer run during
 * static initialization, maps its XML element name.
 */
#include "model/accounting/ZKPJobRef.h"

#include "base/ClassBuilder.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPJobRef::runtimeClass =
    base::ClassBuilder<ZKPJobRef, ZKPCustomerRef>::lazy("ZKPJobRef", [](auto&) {});

namespace {

[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPJobRef", {.getXMLElementName = [](const base::Class&) { return std::string("parentJob"); }});

}  // namespace
