#pragma once

#include "xml/XMLSimpleElementMetaData.h"

// The text content of the enclosing element, written without tags of its own.
class XMLValueElementMetaData : public XMLSimpleElementMetaData {
public:
    using XMLSimpleElementMetaData::XMLSimpleElementMetaData;

    std::string xmlForAttributesXML(const std::string& attributes, const std::string& body) const override;
    std::string className() const override { return "XMLValueElementMetaData"; }
};
