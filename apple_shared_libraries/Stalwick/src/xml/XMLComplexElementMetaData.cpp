#include "xml/XMLComplexElementMetaData.h"

#include <algorithm>

#include "base/Class.h"
#include "utilities/ZKPLogger.h"
#include "xml/XMLArrayElementMetaData.h"
#include "xml/XMLValueElementMetaData.h"
#include "xml/XMLValueText.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

bool isArrayProperty(const base::Class* cls, std::string_view propertyName) {
    static const base::Class* array = base::Class::named(base::Class::kArray);
    return isClassKindOf(getClassForProperty(cls, propertyName), array);
}

void appendJSONKey(std::string& out, bool& first, std::string_view key) {
    if (!first) out += ", ";
    first = false;
    out += '"';
    zkpAppendEscapedJSON(out, key);
    out += "\" : ";
}

}  // namespace

XMLComplexElementMetaData::XMLComplexElementMetaData(const base::Class* elementClass)
    : XMLComplexElementMetaData(elementClass ? elementClass->name() : std::string(), elementClass) {}

XMLComplexElementMetaData::XMLComplexElementMetaData(std::string name, const base::Class* elementClass)
    : XMLSimpleElementMetaData(std::move(name), NoProperty{}, elementClass) {
    children_.reserve(5);
}

void XMLComplexElementMetaData::addSimpleChildElement(std::string name) {
    std::string property = name;
    addSimpleChildElement(std::move(name), std::move(property));
}

void XMLComplexElementMetaData::addSimpleChildElement(std::string name, std::string propertyName) {
    auto node = std::make_shared<XMLSimpleElementMetaData>(name, propertyName, elementClass());
    addChildElementMetaData(node, std::move(name), std::move(propertyName));
}

void XMLComplexElementMetaData::addChildElement(std::string name) {
    std::string property = name;
    addChildElement(std::move(name), std::move(property));
}

void XMLComplexElementMetaData::addChildElement(std::string name, std::string propertyName) {
    const base::Class* cls = getClassForProperty(elementClass(), propertyName);
    if (!cls) {
        ZKP_LOG_ERROR("No class for property " + propertyName + " of " +
                      (elementClass() ? elementClass()->name() : std::string("(null)")) + ".");
        return;
    }
    auto node = getXMLMetaData(*cls);
    if (!node) return;
    addChildElementMetaData(node, std::move(name), std::move(propertyName));
}

void XMLComplexElementMetaData::addChildElementMetaData(const std::shared_ptr<XMLSimpleElementMetaData>& node) {
    if (!node) return;
    addChildElementMetaData(node, node->name(), node->propertyName());
}

void XMLComplexElementMetaData::addChildElementMetaData(const std::shared_ptr<XMLSimpleElementMetaData>& node,
                                                        std::string elementName) {
    std::string property = elementName;
    addChildElementMetaData(node, std::move(elementName), std::move(property));
}

void XMLComplexElementMetaData::addChildElementMetaData(const std::shared_ptr<XMLSimpleElementMetaData>& node,
                                                        std::string elementName,
                                                        std::optional<std::string> propertyName) {
    if (!node) return;
    std::shared_ptr<XMLSimpleElementMetaData> registered = node;
    if (node->name() != elementName) registered = node->copyMetaData(elementName, node->elementClass());
    std::string property = propertyName ? std::move(*propertyName) : elementName;
    auto info = std::make_shared<ChildElementInfo>(isArrayProperty(elementClass(), property), property, registered);
    if (auto it = childIndex_.find(elementName); it != childIndex_.end()) {
        children_[it->second].second = std::move(info);
    } else {
        childIndex_.emplace(elementName, children_.size());
        children_.emplace_back(std::move(elementName), std::move(info));
    }
    if (isOrdered_ && std::find(orderedChildren_->begin(), orderedChildren_->end(), property) == orderedChildren_->end())
        orderedChildren_->push_back(std::move(property));
}

void XMLComplexElementMetaData::addValueChildElement(std::string propertyName) {
    children_.clear();
    childIndex_.clear();
    if (orderedChildren_) orderedChildren_->clear();
    auto node = std::make_shared<XMLValueElementMetaData>(propertyName, propertyName, elementClass());
    addChildElementMetaData(node, propertyName, propertyName);
}

void XMLComplexElementMetaData::addArrayWithName(std::string name,
                                                 std::initializer_list<const base::Class*> containingElements) {
    std::string property = name;
    addArrayWithName(std::move(name), std::move(property), containingElements);
}

void XMLComplexElementMetaData::addArrayWithName(std::string name, std::string propertyName,
                                                 std::initializer_list<const base::Class*> containingElements) {
    auto array = std::make_shared<XMLArrayElementMetaData>(name);
    for (const base::Class* cls : containingElements) {
        if (!cls) continue;
        if (auto node = getXMLMetaData(*cls)) array->addChildElementMetaData(node, getXMLElementName(*cls));
    }
    addChildElementMetaData(array, std::move(name), std::move(propertyName));
}

void XMLComplexElementMetaData::addChildElementOfType(const base::Class* cls, std::string flatArrayProperty) {
    if (!cls) return;
    auto node = getXMLMetaData(*cls);
    if (!node) return;
    addChildElementMetaData(node, getXMLElementName(*cls), std::move(flatArrayProperty));
}

void XMLComplexElementMetaData::setIsOrdered(bool ordered) {
    isOrdered_ = ordered;
    if (ordered && !orderedChildren_) orderedChildren_.emplace().reserve(5);
}

const ChildElementInfo* XMLComplexElementMetaData::childInfo(std::string_view elementName) const {
    // Most tables are small: a scan beats hashing the name.
    if (children_.size() <= 16) {
        for (const auto& [name, info] : children_)
            if (name.size() == elementName.size() && name == elementName) return info.get();
        return nullptr;
    }
    auto it = childIndex_.find(elementName);
    return it == childIndex_.end() ? nullptr : children_[it->second].second.get();
}

std::vector<const ChildElementInfo*> XMLComplexElementMetaData::getUniqueChildProperties() const {
    std::vector<const ChildElementInfo*> out;
    out.reserve(children_.size());
    for (const auto& [element, info] : children_) {
        const bool seen = std::any_of(out.begin(), out.end(),
                                      [&](const ChildElementInfo* i) { return i->propertyName() == info->propertyName(); });
        if (!seen) out.push_back(info.get());
    }
    return out;
}

std::string XMLComplexElementMetaData::getBodyXML(const base::Value& object) const {
    if (children_.empty()) return {};
    const auto holder = object.asObject();
    if (!holder) {
        ZKP_LOG_ERROR("Attempting to get attribute from a nil object.");
        return {};
    }
    std::vector<const ChildElementInfo*> entries = getUniqueChildProperties();
    if (isOrdered_) {
        std::vector<const ChildElementInfo*> ordered;
        ordered.reserve(entries.size());
        for (const std::string& property : *orderedChildren_)
            for (const ChildElementInfo* info : entries)
                if (info->propertyName() == property) {
                    ordered.push_back(info);
                    break;
                }
        entries = std::move(ordered);
    }
    std::string out;
    out.reserve(entries.size() * 20);
    for (const ChildElementInfo* info : entries) {
        const XMLSimpleElementMetaData& node = *info->metaData();
        if (!node.isObjectValued()) {
            out += node.toXML(object);
            continue;
        }
        const base::Value value = holder->valueForKey(info->propertyName());
        if (value.isNull()) continue;
        if (info->isFlatArray()) {
            if (const base::Array* items = value.asArray())
                for (const base::Value& item : *items)
                    if (auto o = item.asObject()) out += getXMLString(o);
        } else {
            out += node.toXML(value);
        }
    }
    return out;
}

std::string XMLComplexElementMetaData::toJSON(const base::Value& object) const {
    const auto holder = object.asObject();
    if (!holder) return {};
    std::string out = "{";
    bool first = true;
    if (const auto& attributes = attributesMetaData()) {
        for (const auto& a : *attributes) {
            const std::string text = a->getRawValue(holder.get());
            if (text.empty()) continue;
            appendJSONKey(out, first, a->name());
            out += '"';
            zkpAppendEscapedJSON(out, text);
            out += '"';
        }
    }
    for (const auto& [element, info] : children_) {
        const XMLSimpleElementMetaData& node = *info->metaData();
        if (node.isObjectValued()) {
            const base::Value value = holder->valueForKey(info->propertyName());
            std::string text;
            if (info->isFlatArray()) {
                // Each item by its own class's mapping, as the XML form writes them.
                if (const base::Array* items = value.asArray()) {
                    text = "[";
                    for (std::size_t i = 0; i < items->size(); ++i) {
                        if (i) text += ", ";
                        const auto item = (*items)[i].asObject();
                        const base::Class* cls = item ? item->objectClass() : nullptr;
                        auto mapping = cls ? getXMLMetaData(*cls) : nullptr;
                        text += mapping ? mapping->toJSON((*items)[i]) : std::string("null");
                    }
                    text += "]";
                }
            } else if (!value.isNull()) {
                text = node.toJSON(value);
            }
            if (text.empty()) continue;
            appendJSONKey(out, first, info->propertyName());
            out += text;
        } else {
            const std::string text = node.getRawValue(holder.get());
            if (text.empty()) continue;
            appendJSONKey(out, first, info->propertyName());
            out += '"';
            zkpAppendEscapedJSON(out, text);
            out += '"';
        }
    }
    out += "}";
    return out;
}

const XMLSimpleElementMetaData* XMLComplexElementMetaData::getChildElement(std::string_view elementName) const {
    const ChildElementInfo* info = childInfo(elementName);
    return info ? info->metaData().get() : nullptr;
}

void XMLComplexElementMetaData::setXMLText(std::string_view text, base::Object* object) const {
    if (children_.size() != 1) return;
    const auto& node = children_.front().second->metaData();
    if (dynamic_cast<const XMLValueElementMetaData*>(node.get())) node->setXMLText(text, object);
}

void XMLComplexElementMetaData::setChildObj(base::Value child, std::string_view elementName, base::Value& parent) const {
    const ChildElementInfo* info = childInfo(elementName);
    const auto holder = parent.asObject();
    if (!info) return;
    if (!holder) {
        ZKP_LOG_ERROR("Attempting to set value on a nil object.");
        return;
    }
    if (info->isFlatArray()) {
        base::Value current = holder->valueForKey(info->propertyName());
        base::Array items = current.asArray() ? std::move(*current.asArray()) : base::Array();
        items.push_back(std::move(child));
        (void)holder->setValueForKey(base::Value(std::move(items)), info->propertyName());  // unchanged when refused
    } else {
        (void)holder->setValueForKey(child, info->propertyName());  // unchanged when refused
    }
}

bool XMLComplexElementMetaData::isNameEqual(std::string_view name) const { return this->name() == name; }

void XMLComplexElementMetaData::copyChildrenFrom(const XMLComplexElementMetaData& other) {
    copyAttributesFrom(other);
    children_ = other.children_;
    childIndex_ = other.childIndex_;
    isOrdered_ = other.isOrdered_;
    orderedChildren_ = other.orderedChildren_;
}

std::shared_ptr<XMLNodeMetaData> XMLComplexElementMetaData::copy() const {
    auto c = std::make_shared<XMLComplexElementMetaData>(name(), elementClass());
    c->copyChildrenFrom(*this);
    return c;
}

std::shared_ptr<XMLSimpleElementMetaData> XMLComplexElementMetaData::copyMetaData(
    std::optional<std::string> elementName, const base::Class* elementClass) const {
    auto c = std::static_pointer_cast<XMLComplexElementMetaData>(copy());
    if (elementName) c->setElementName(std::move(*elementName));
    c->setElementClass(elementClass);
    return c;
}
