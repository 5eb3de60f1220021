#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/Value.h"

namespace base {
class Class;
class Property;
}  // namespace base

// One named node of a class's XML mapping, bound to one property: converts between the property's value
// and text. Immutable once its class's declaration has run; shared between classes, writers and readers.
class XMLNodeMetaData : public base::Object {
public:
    // Value kinds. kObjectBit marks an object-valued node (its value has a mapping of its own); the text
    // conversions look at the code with that bit cleared.
    enum Type : std::int32_t {
        kBoolean = 1, kInteger = 2, kFloat = 4, kDouble = 8, kDate = 16, kString = 32, kDecimal = 64,
        kObjectBit = 0x10000, kObject = 0x18000,
    };

    // initNode:forProperty:inClass: — the property defaults to the name; the type follows from the
    // property in the owning class (kObject without an owning class, kString without a property name).
    XMLNodeMetaData(std::string name, std::optional<std::string> propertyName, const base::Class* klass);

    const std::string& name() const { return name_; }
    const base::Class* klass() const { return klass_; }
    const std::string& propertyName() const { return propertyName_; }
    std::int32_t type() const { return type_; }
    bool isObjectValued() const { return (type_ & kObjectBit) != 0; }

    virtual std::shared_ptr<XMLNodeMetaData> copy() const;

    // The node's text for the object that holds the property (escaped for XML for string values).
    std::string getValue(const base::Object* object) const;
    // The same without XML escaping.
    std::string getRawValue(const base::Object* object) const;
    // Converts the text by the node's type and sets the property on the object.
    virtual void setXMLText(std::string_view text, base::Object* object) const;
    virtual std::string toXML(const base::Value& object) const;
    virtual std::string toJSON(const base::Value& object) const;
    // Case-insensitive by default.
    virtual bool isNameEqual(std::string_view name) const;

    // The property's value on the object (found by name when the object is not of the owning class).
    base::Value propertyValue(const base::Object& object) const;
    bool setPropertyValue(base::Object& object, const base::Value& value) const;

    std::string className() const override { return "XMLNodeMetaData"; }
    std::string description() const override;

protected:
    struct NoProperty {};
    // A node standing for a whole object: no owning class, no property of its own.
    XMLNodeMetaData(std::string name, NoProperty);
    void setName(std::string name) { name_ = std::move(name); }
    friend class XMLSimpleElementMetaData;
    friend class XMLComplexElementMetaData;

private:
    const base::Property* propertyFor(const base::Object& object) const;
    std::string valueText(const base::Object* object, bool escape) const;

    std::string name_;
    const base::Class* klass_ = nullptr;
    std::string propertyName_;
    bool hasPropertyName_ = false;
    std::int32_t type_ = kObject;
    const base::Property* property_ = nullptr;  // propertyName_ in klass_, resolved once
};

// Type code of a property of a class by the mapping's rules.
std::int32_t getPropertyType(const base::Class* cls, std::string_view propertyName);
// The declared class of an object-typed property of a class; null when none.
const base::Class* getClassForProperty(const base::Class* cls, std::string_view propertyName);
// The class named between the first pair of double quotes of a property's type text; null when none.
const base::Class* getPropertyClass(std::string_view typeText);
// Whether cls is other or derives from it.
bool isClassKindOf(const base::Class* cls, const base::Class* other);
