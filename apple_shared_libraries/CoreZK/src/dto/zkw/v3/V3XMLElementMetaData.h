#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "xml/XMLComplexElementMetaData.h"

// The root node of every V3 transfer object: the framework's complex element, except that an element
// whose attributes are all empty and whose body is empty is left out, as the V3 schema's writers do.
class V3XMLElementMetaData : public XMLComplexElementMetaData {
public:
    using XMLComplexElementMetaData::XMLComplexElementMetaData;

    // The class's node: a copy of its mapped superclass's node under the class's element name, or a
    // fresh node over the plain object base.
    static std::shared_ptr<XMLSimpleElementMetaData> makeForClass(const base::Class& cls);

    std::string xmlForAttributesXML(const std::string& attributes, const std::string& body) const override;
    std::shared_ptr<XMLNodeMetaData> copy() const override;
    std::string className() const override { return "V3XMLElementMetaData"; }
};

// Registers a V3 class's mapping: its element name (none: the superclass's), its node and its own
// declarations, which follow the superclass's in the order they are made.
bool registerV3XMLMapping(std::string_view className, std::optional<std::string_view> elementName,
                          std::function<void(XMLComplexElementMetaData&)> fill);

// addChildElement:forProperty: with the property's class named, so that the class is linked in and
// registered whenever the holder's mapping is.
void addV3ChildElement(XMLComplexElementMetaData& node, std::string name, std::string propertyName,
                       const base::Class& propertyClass);
