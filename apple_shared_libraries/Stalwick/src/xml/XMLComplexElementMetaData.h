#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "xml/ChildElementInfo.h"
#include "xml/XMLSimpleElementMetaData.h"

// An element with child elements: the root node of every mapped class.
class XMLComplexElementMetaData : public XMLSimpleElementMetaData {
public:
    // initElement: — named after the unchanged class name.
    explicit XMLComplexElementMetaData(const base::Class* elementClass);
    // initElement:elementClass:
    XMLComplexElementMetaData(std::string name, const base::Class* elementClass);

    // ---- Declarations (from a class's fillXMLMetaData)
    // A text child bound to the property of the same name / of the given name.
    void addSimpleChildElement(std::string name);
    void addSimpleChildElement(std::string name, std::string propertyName);
    // An object child: the mapping of the property's declared class, under the element name.
    void addChildElement(std::string name);
    void addChildElement(std::string name, std::string propertyName);
    void addChildElementMetaData(const std::shared_ptr<XMLSimpleElementMetaData>& node);
    void addChildElementMetaData(const std::shared_ptr<XMLSimpleElementMetaData>& node, std::string elementName);
    void addChildElementMetaData(const std::shared_ptr<XMLSimpleElementMetaData>& node, std::string elementName,
                                 std::optional<std::string> propertyName);
    // The element's own text is the property: drops every child declared so far.
    void addValueChildElement(std::string propertyName);
    // A wrapper element whose children are the items of an array property; each listed class's mapping
    // under its own element name.
    void addArrayWithName(std::string name, std::initializer_list<const base::Class*> containingElements);
    void addArrayWithName(std::string name, std::string propertyName,
                          std::initializer_list<const base::Class*> containingElements);
    // Repeated elements of the class's element name collected into an array property.
    void addChildElementOfType(const base::Class* cls, std::string flatArrayProperty);
    // With true, the children declared from now on are written in declaration order.
    void setIsOrdered(bool ordered);

    bool isOrdered() const { return isOrdered_; }
    const std::optional<std::vector<std::string>>& orderedChildren() const { return orderedChildren_; }
    // The child table in declaration order (a replaced entry keeps its place).
    const std::vector<std::pair<std::string, std::shared_ptr<ChildElementInfo>>>& childEntries() const {
        return children_;
    }
    const ChildElementInfo* childInfo(std::string_view elementName) const override;
    // One entry per distinct property name (the first entry of the table for that property).
    std::vector<const ChildElementInfo*> getUniqueChildProperties() const;

    // ---- Writing and reading
    std::string getBodyXML(const base::Value& object) const override;
    std::string toJSON(const base::Value& object) const override;
    const XMLSimpleElementMetaData* getChildElement(std::string_view elementName) const override;
    // The text goes to the value child when that is the only child; otherwise it is dropped.
    void setXMLText(std::string_view text, base::Object* object) const override;
    void setChildObj(base::Value child, std::string_view elementName, base::Value& parent) const override;
    // Case-sensitive.
    bool isNameEqual(std::string_view name) const override;

    std::shared_ptr<XMLNodeMetaData> copy() const override;
    std::shared_ptr<XMLSimpleElementMetaData> copyMetaData(std::optional<std::string> elementName,
                                                           const base::Class* elementClass) const override;

    std::string className() const override { return "XMLComplexElementMetaData"; }

protected:
    void copyChildrenFrom(const XMLComplexElementMetaData& other);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };

    std::vector<std::pair<std::string, std::shared_ptr<ChildElementInfo>>> children_;
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> childIndex_;
    std::optional<std::vector<std::string>> orderedChildren_;
    bool isOrdered_ = false;
};
