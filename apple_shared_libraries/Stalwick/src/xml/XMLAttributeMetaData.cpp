#include "xml/XMLAttributeMetaData.h"

std::shared_ptr<XMLNodeMetaData> XMLAttributeMetaData::copy() const {
    return std::make_shared<XMLAttributeMetaData>(name(), propertyName(), klass());
}

std::string XMLAttributeMetaData::toXML(const base::Value& object) const {
    std::string text = getValue(object.asObject().get());
    if (text.empty()) return {};
    std::string out;
    out.reserve(name().size() + text.size() + 3);
    out += name();
    out += "=\"";
    out += text;
    out += '"';
    return out;
}
