#include "dto/ZKPNvsCashPayment.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPNvsCashPayment::runtimeClass = base::ClassBuilder<ZKPNvsCashPayment>::lazy(
    "ZKPNvsCashPayment",
    [](base::ClassBuilder<ZKPNvsCashPayment>& c) { c.property("desc", &ZKPNvsCashPayment::desc_); });

namespace {

[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPNvsCashPayment",
    {.getXMLElementName = [](const base::Class&) { return std::string("Cash"); },
     .fillXMLMetaData = [](XMLComplexElementMetaData& node) { node.addSimpleChildElement("Desc", "desc"); }});

}  // namespace

std::string ZKPNvsCashPayment::description() const {
    return base::format("<#ZKPNvsCashPayment desc=%@>", desc_);
}
