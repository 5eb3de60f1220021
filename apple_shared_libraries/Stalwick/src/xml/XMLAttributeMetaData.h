#pragma once

#include "xml/XMLNodeMetaData.h"

// An XML attribute bound to a property.
class XMLAttributeMetaData : public XMLNodeMetaData {
public:
    using XMLNodeMetaData::XMLNodeMetaData;

    std::shared_ptr<XMLNodeMetaData> copy() const override;
    // name="text", or nothing when the text is empty. The object is the one that holds the property.
    std::string toXML(const base::Value& object) const override;
    std::string className() const override { return "XMLAttributeMetaData"; }
};
