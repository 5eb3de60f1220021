/*
 * Registers the reference to payment terms as a runtime class with no properties of its own and
 * maps it to the XML element "terms".
 */
#include "model/accounting/ZKPTermsRef.h"

#include "base/ClassBuilder.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPTermsRef::runtimeClass =
    base::ClassBuilder<ZKPTermsRef, ZKPListEntityRef>::lazy("ZKPTermsRef", [](auto&) {});

namespace {

[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPTermsRef", {.getXMLElementName = [](const base::Class&) { return std::string("terms"); }});

}  // namespace
