#include "xml/XMLArrayElementMetaData.h"

#include "base/Class.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

std::shared_ptr<XMLSimpleElementMetaData> mappingOf(const base::Value& item) {
    const auto object = item.asObject();
    const base::Class* cls = object ? object->objectClass() : nullptr;
    return cls ? getXMLMetaData(*cls) : nullptr;
}

}  // namespace

XMLArrayElementMetaData::XMLArrayElementMetaData(std::string name) : XMLComplexElementMetaData(std::move(name), nullptr) {}

std::string XMLArrayElementMetaData::getBodyXML(const base::Value& array) const {
    const base::Array* items = array.asArray();
    if (!items) return {};
    std::string out;
    out.reserve(items->size() * 20);
    for (const base::Value& item : *items)
        if (auto mapping = mappingOf(item)) out += mapping->toXML(item);
    return out;
}

std::string XMLArrayElementMetaData::toJSON(const base::Value& array) const {
    const base::Array* items = array.asArray();
    if (!items) return "[]";
    std::string out = "[";
    bool first = true;
    for (const base::Value& item : *items) {
        auto mapping = mappingOf(item);
        if (!mapping) continue;
        if (!first) out += ", ";
        first = false;
        out += mapping->toJSON(item);
    }
    out += "]";
    return out;
}

base::Value XMLArrayElementMetaData::makeObjectInContext(XMLManagedObjectContext*) const {
    base::Array items;
    items.reserve(10);
    return base::Value(std::move(items));
}

void XMLArrayElementMetaData::processAttributes(const XMLAttributes&, base::Object*) const {}

void XMLArrayElementMetaData::setChildObj(base::Value child, std::string_view, base::Value& parent) const {
    if (base::Array* items = parent.asArray()) items->push_back(std::move(child));
}

std::shared_ptr<XMLNodeMetaData> XMLArrayElementMetaData::copy() const {
    auto c = std::make_shared<XMLArrayElementMetaData>(name());
    c->copyChildrenFrom(*this);
    return c;
}
