#include "dto/ZKPNvsCustomField.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPNvsCustomField::runtimeClass =
    base::ClassBuilder<ZKPNvsCustomField>("ZKPNvsCustomField")
        .property("xmlNs1", &ZKPNvsCustomField::xmlNs1_)
        .property("definitionId", &ZKPNvsCustomField::definitionId_);

namespace {

[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPNvsCustomField", {.getXMLElementName = [](const base::Class&) { return std::string("CustomField"); },
                          .fillXMLMetaData =
                              [](XMLComplexElementMetaData& node) {
                                  node.setIsOrdered(true);
                                  node.addAttribute("xsi:type", "xmlNs1");
                                  node.addSimpleChildElement("DefinitionId", "definitionId");
                              }});

}  // namespace

std::shared_ptr<ZKPNvsCustomField> ZKPNvsCustomField::copy() const {
    auto made = std::make_shared<ZKPNvsCustomField>();
    made->xmlNs1_ = xmlNs1_;
    made->definitionId_ = definitionId_;
    return made;
}

std::string ZKPNvsCustomField::description() const {
    return base::format("<#%@ xsi:type=%@; definitionId=%@>", className(), xmlNs1_, definitionId_);
}
