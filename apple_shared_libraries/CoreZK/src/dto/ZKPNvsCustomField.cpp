#include "dto/ZKPNvsCustomField.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/XMLParser.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPNvsCustomField::runtimeClass = base::ClassBuilder<ZKPNvsCustomField>::lazy(
    "ZKPNvsCustomField", [](base::ClassBuilder<ZKPNvsCustomField>& c) {
        c.property("xmlNs1", &ZKPNvsCustomField::xmlNs1_)
            .property("definitionId", &ZKPNvsCustomField::definitionId_);
    });

namespace {

// The parser names attributes by their local name, so "xsi:type" arrives as "type"; read both.
class CustomFieldMetaData : public XMLComplexElementMetaData {
public:
    using XMLComplexElementMetaData::XMLComplexElementMetaData;

    void processAttributes(const XMLAttributes& attributes, base::Object* object) const override {
        XMLComplexElementMetaData::processAttributes(attributes, object);
        auto* field = dynamic_cast<ZKPNvsCustomField*>(object);
        if (!field) return;
        for (const auto& [name, value] : attributes)
            if (name == "type") field->setXmlNs1(std::string(value));
    }

    std::shared_ptr<XMLNodeMetaData> copy() const override {
        auto made = std::make_shared<CustomFieldMetaData>(name(), elementClass());
        made->copyChildrenFrom(*this);
        return made;
    }
};

// The custom field's own node; its subclasses copy it (keeping its kind) and add to it.
std::shared_ptr<XMLSimpleElementMetaData> allocCustomField(const base::Class& cls) {
    if (&cls != &ZKPNvsCustomField::runtimeClass && cls.superclass())
        if (auto inherited = getXMLMetaData(*cls.superclass()))
            return inherited->copyMetaData(getXMLElementName(cls), &cls);
    return std::make_shared<CustomFieldMetaData>(getXMLElementName(cls), &cls);
}

[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPNvsCustomField", {.getXMLElementName = [](const base::Class&) { return std::string("CustomField"); },
                          .allocXMLMetaData = allocCustomField,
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
