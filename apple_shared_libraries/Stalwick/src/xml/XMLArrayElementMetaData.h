#pragma once

#include "xml/XMLComplexElementMetaData.h"

// A wrapper element whose children are the items of an array; each item is written with its own class's
// mapping.
class XMLArrayElementMetaData : public XMLComplexElementMetaData {
public:
    // initWithName: — no element class.
    explicit XMLArrayElementMetaData(std::string name);

    std::string getBodyXML(const base::Value& array) const override;
    std::string toJSON(const base::Value& array) const override;
    // An empty array.
    base::Value makeObjectInContext(XMLManagedObjectContext* context) const override;
    void processAttributes(const XMLAttributes& attributes, base::Object* object) const override;
    // Appends the child to the array.
    void setChildObj(base::Value child, std::string_view elementName, base::Value& parent) const override;

    std::shared_ptr<XMLNodeMetaData> copy() const override;
    std::string className() const override { return "XMLArrayElementMetaData"; }
};
