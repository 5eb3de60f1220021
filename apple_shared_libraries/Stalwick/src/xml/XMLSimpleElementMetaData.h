#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xml/XMLAttributeMetaData.h"
#include "xml/XMLNodeMetaData.h"

class ChildElementInfo;
class XMLAttributes;
class XMLManagedObjectContext;

// An element whose content is the text of one property, with optional attributes; also the base of the
// elements that stand for whole objects.
class XMLSimpleElementMetaData : public XMLNodeMetaData {
public:
    // initWithName:forProperty:inClass: — bound to a property; the element class is the property's
    // declared class.
    XMLSimpleElementMetaData(std::string name, std::optional<std::string> propertyName, const base::Class* inClass);
    // initElement:elementClass: — stands for a whole object of the class; type object.
    XMLSimpleElementMetaData(std::string name, const base::Class* elementClass);
    // initElement:forProperty:elementClass: — bound to a property whose value is an object of the class.
    static std::shared_ptr<XMLSimpleElementMetaData> makeElement(std::string name, std::string propertyName,
                                                                 const base::Class* elementClass);

    const base::Class* elementClass() const { return elementClass_; }
    // Absent until the first attribute is declared.
    const std::optional<std::vector<std::shared_ptr<XMLAttributeMetaData>>>& attributesMetaData() const {
        return attributes_;
    }

    // ---- Declarations (from a class's fillXMLMetaData)
    void addAttribute(std::string name);
    void addAttribute(std::string name, std::string propertyName);
    // Ignored when an attribute of that name is already declared.
    void addAttribute(std::string name, std::string propertyName, const base::Class* inClass);
    void addAttributes(std::initializer_list<std::string_view> names);
    // Removes the last-declared attribute of exactly that name.
    void removeAttribute(std::string_view name);
    void removeAttributes(std::initializer_list<std::string_view> names);

    // ---- Writing
    std::string getAttributesXML(const base::Value& object) const;
    virtual std::string getBodyXML(const base::Value& object) const;
    virtual std::string xmlForAttributesXML(const std::string& attributes, const std::string& body) const;
    std::string xmlForAttributesXML(const std::string& attributes) const { return xmlForAttributesXML(attributes, {}); }
    std::string xmlForBodyXML(const std::string& body) const { return xmlForAttributesXML({}, body); }
    std::string toXML(const base::Value& object) const override;

    // ---- Reading
    // The child node for an element name; none for a simple element.
    virtual const XMLSimpleElementMetaData* getChildElement(std::string_view elementName) const;
    // The child table's entry for an element name; none for a simple element.
    virtual const ChildElementInfo* childInfo(std::string_view elementName) const;
    // A new object for the element: an instance of the element class for a node of type kObject; none
    // otherwise.
    virtual base::Value makeObjectInContext(XMLManagedObjectContext* context) const;
    virtual void processAttributes(const XMLAttributes& attributes, base::Object* object) const;
    virtual void setChildObj(base::Value child, std::string_view elementName, base::Value& parent) const;
    // The first node of the collection whose name matches (isNameEqual).
    static const XMLNodeMetaData* findElement(std::string_view name,
                                              const std::vector<std::shared_ptr<XMLAttributeMetaData>>& collection);

    std::shared_ptr<XMLNodeMetaData> copy() const override;
    // A copy that carries the element name (when given) and the element class.
    virtual std::shared_ptr<XMLSimpleElementMetaData> copyMetaData(std::optional<std::string> elementName,
                                                                   const base::Class* elementClass) const;

    std::string className() const override { return "XMLSimpleElementMetaData"; }

protected:
    XMLSimpleElementMetaData(std::string name, NoProperty, const base::Class* elementClass);
    void copyAttributesFrom(const XMLSimpleElementMetaData& other);
    void setElementClass(const base::Class* cls) { elementClass_ = cls; }
    void setElementName(std::string name) { setName(std::move(name)); }

private:
    const base::Class* elementClass_ = nullptr;
    std::optional<std::vector<std::shared_ptr<XMLAttributeMetaData>>> attributes_;
};
