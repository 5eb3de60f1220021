#include "xml/XMLValueElementMetaData.h"

std::string XMLValueElementMetaData::xmlForAttributesXML(const std::string&, const std::string& body) const {
    return body;
}
