#include "xml/XMLSimpleElementMetaData.h"

#include "base/Class.h"
#include "framework_extensions/ZKPObjectExtensions.h"
#include "xml/XMLManagedObjectContext.h"
#include "xml/XMLParser.h"

XMLSimpleElementMetaData::XMLSimpleElementMetaData(std::string name, std::optional<std::string> propertyName,
                                                   const base::Class* inClass)
    : XMLNodeMetaData(std::move(name), std::move(propertyName), inClass),
      elementClass_(getClassForProperty(inClass, this->propertyName())) {}

XMLSimpleElementMetaData::XMLSimpleElementMetaData(std::string name, const base::Class* elementClass)
    : XMLNodeMetaData(std::move(name), NoProperty{}), elementClass_(elementClass) {}

XMLSimpleElementMetaData::XMLSimpleElementMetaData(std::string name, NoProperty, const base::Class* elementClass)
    : XMLNodeMetaData(std::move(name), NoProperty{}), elementClass_(elementClass) {}

std::shared_ptr<XMLSimpleElementMetaData> XMLSimpleElementMetaData::makeElement(std::string name,
                                                                               std::string propertyName,
                                                                               const base::Class* elementClass) {
    // Bound to a property by name without an owning class: type object.
    auto node = std::make_shared<XMLSimpleElementMetaData>(std::move(name), std::move(propertyName), nullptr);
    node->elementClass_ = elementClass;
    return node;
}

void XMLSimpleElementMetaData::addAttribute(std::string name) {
    std::string property = name;
    addAttribute(std::move(name), std::move(property), elementClass_);
}

void XMLSimpleElementMetaData::addAttribute(std::string name, std::string propertyName) {
    addAttribute(std::move(name), std::move(propertyName), elementClass_);
}

void XMLSimpleElementMetaData::addAttribute(std::string name, std::string propertyName, const base::Class* inClass) {
    if (!attributes_) attributes_.emplace().reserve(5);
    for (const auto& a : *attributes_)
        if (a->name() == name) return;
    attributes_->push_back(std::make_shared<XMLAttributeMetaData>(std::move(name), std::move(propertyName), inClass));
}

void XMLSimpleElementMetaData::addAttributes(std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) addAttribute(std::string(n));
}

void XMLSimpleElementMetaData::removeAttribute(std::string_view name) {
    if (!attributes_) return;
    for (auto it = attributes_->rbegin(); it != attributes_->rend(); ++it) {
        if ((*it)->name() == name) {
            attributes_->erase(std::next(it).base());
            return;
        }
    }
}

void XMLSimpleElementMetaData::removeAttributes(std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) removeAttribute(n);
}

std::string XMLSimpleElementMetaData::getAttributesXML(const base::Value& object) const {
    if (!attributes_) return {};
    std::string out;
    out.reserve(attributes_->size() * 10);
    for (const auto& a : *attributes_) {
        out += ' ';
        out += a->toXML(object);
    }
    return out;
}

std::string XMLSimpleElementMetaData::getBodyXML(const base::Value& object) const {
    return getValue(object.asObject().get());
}

std::string XMLSimpleElementMetaData::xmlForAttributesXML(const std::string& attributes, const std::string& body) const {
    if (attributes.empty() && body.empty()) return {};
    std::string out;
    out.reserve(name().size() * 2 + attributes.size() + body.size() + 6);
    out += '<';
    out += name();
    if (!attributes.empty()) {
        out += ' ';
        out += attributes;
        if (body.empty()) return out += "/>";
    }
    out += '>';
    out += body;
    out += "</";
    out += name();
    out += '>';
    return out;
}

std::string XMLSimpleElementMetaData::toXML(const base::Value& object) const {
    return xmlForAttributesXML(getAttributesXML(object), getBodyXML(object));
}

const XMLSimpleElementMetaData* XMLSimpleElementMetaData::getChildElement(std::string_view) const { return nullptr; }

const ChildElementInfo* XMLSimpleElementMetaData::childInfo(std::string_view) const { return nullptr; }

base::Value XMLSimpleElementMetaData::makeObjectInContext(XMLManagedObjectContext* context) const {
    if (type() != kObject || !elementClass_) return {};
    if (context && elementClass_->isKindOf(XMLManagedObjectContext::kManagedObjectClassName))
        return base::Value(context->insertNewObjectForEntityForName(getModelEntityName(*elementClass_)));
    auto object = elementClass_->makeInstance();
    return object ? base::Value(std::move(object)) : base::Value();
}

const XMLNodeMetaData* XMLSimpleElementMetaData::findElement(
    std::string_view name, const std::vector<std::shared_ptr<XMLAttributeMetaData>>& collection) {
    for (const auto& node : collection)
        if (node->isNameEqual(name)) return node.get();
    return nullptr;
}

void XMLSimpleElementMetaData::processAttributes(const XMLAttributes& attributes, base::Object* object) const {
    if (!attributes_ || attributes_->empty()) return;
    for (const auto& [name, value] : attributes)
        if (const XMLNodeMetaData* node = findElement(name, *attributes_)) node->setXMLText(value, object);
}

void XMLSimpleElementMetaData::setChildObj(base::Value, std::string_view, base::Value&) const {}

void XMLSimpleElementMetaData::copyAttributesFrom(const XMLSimpleElementMetaData& other) {
    if (!other.attributes_) return;
    attributes_.emplace().reserve(other.attributes_->size());
    for (const auto& a : *other.attributes_)
        attributes_->push_back(std::static_pointer_cast<XMLAttributeMetaData>(a->copy()));
}

std::shared_ptr<XMLNodeMetaData> XMLSimpleElementMetaData::copy() const {
    auto c = std::make_shared<XMLSimpleElementMetaData>(name(), propertyName(), klass());
    c->copyAttributesFrom(*this);
    return c;
}

std::shared_ptr<XMLSimpleElementMetaData> XMLSimpleElementMetaData::copyMetaData(
    std::optional<std::string> elementName, const base::Class* elementClass) const {
    auto c = std::static_pointer_cast<XMLSimpleElementMetaData>(copy());
    if (elementName) c->setName(std::move(*elementName));
    c->elementClass_ = elementClass;
    return c;
}
