/*
 * Builds and registers the XML nodes of the V3 classes. A registration stores hooks that name the
 * element, make the node from the superclass's and then add the class's own children.
 */
#include "dto/zkw/v3/V3XMLElementMetaData.h"

#include "base/Class.h"
#include "xml/ZKPObjectXMLMapping.h"

std::shared_ptr<XMLSimpleElementMetaData> V3XMLElementMetaData::makeForClass(const base::Class& cls) {
    auto node = std::make_shared<V3XMLElementMetaData>(getXMLElementName(cls), &cls);
    const base::Class* super = cls.superclass();
    // The root class has no children to inherit. A superclass whose metadata is not a complex
    // element adds nothing either.
    if (super && super != &base::Class::root())
        if (auto inherited = std::dynamic_pointer_cast<XMLComplexElementMetaData>(getXMLMetaData(*super)))
            node->copyChildrenFrom(*inherited);
    return node;
}

std::string V3XMLElementMetaData::xmlForAttributesXML(const std::string& attributes,
                                                      const std::string& body) const {
    // Each declared attribute contributes a space even when it is empty.
    if (body.empty() && attributes.find_first_not_of(' ') == std::string::npos) return {};
    return XMLComplexElementMetaData::xmlForAttributesXML(attributes, body);
}

// Makes the copy a V3XMLElementMetaData too, so that it keeps the rule for leaving out empty
// elements.
std::shared_ptr<XMLNodeMetaData> V3XMLElementMetaData::copy() const {
    auto c = std::make_shared<V3XMLElementMetaData>(name(), elementClass());
    c->copyChildrenFrom(*this);
    return c;
}

bool registerV3XMLMapping(std::string_view className, std::optional<std::string_view> elementName,
                          std::function<void(XMLComplexElementMetaData&)> fill) {
    ZKPXMLMappingHooks hooks;
    // Without an element name the hook stays unset. The name is copied into a string because the
    // hook outlives the view.
    if (elementName)
        hooks.getXMLElementName = [name = std::string(*elementName)](const base::Class&) { return name; };
    hooks.allocXMLMetaData = &V3XMLElementMetaData::makeForClass;
    // Always a hook of its own, so that a class adding nothing does not run its superclass's again.
    hooks.fillXMLMetaData = [fill = std::move(fill)](XMLComplexElementMetaData& node) {
        if (fill) fill(node);
    };
    return registerXMLMapping(std::move(className), std::move(hooks));
}

void addV3ChildElement(XMLComplexElementMetaData& node, std::string name, std::string propertyName,
                       const base::Class& propertyClass) {
    // Looks up the child class's metadata at the moment the holder's node is filled.
    node.addChildElementMetaData(getXMLMetaData(propertyClass), std::move(name), std::move(propertyName));
}
