#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"

namespace base {
class Class;
}
class XMLComplexElementMetaData;
class XMLSimpleElementMetaData;

// The XML mapping hooks a class may give in place of the defaults. Each hook is inherited: a class
// without its own takes the nearest superclass's, as class operations are.
struct ZKPXMLMappingHooks {
    // getXMLElementName: a fixed element name ("Error", "Fault").
    std::function<std::string(const base::Class&)> getXMLElementName;
    // allocXMLMetaData: a root node of the class's own. A node that is no complex element receives no
    // fillXMLMetaData; the hook declares its attributes itself.
    std::function<std::shared_ptr<XMLSimpleElementMetaData>(const base::Class&)> allocXMLMetaData;
    // fillXMLMetaData: declares attributes and children on the class's root node.
    std::function<void(XMLComplexElementMetaData&)> fillXMLMetaData;
    // getXMLMetaData: replaces the whole cached build.
    std::function<std::shared_ptr<XMLSimpleElementMetaData>(const base::Class&)> getXMLMetaData;
};

// Registers the hooks of a class by name, typically from a static initialiser in the class's .cpp
// (answers true so that it can initialise a constant). Registering after the class's mapping was built
// does not change that mapping.
bool registerXMLMapping(std::string_view className, ZKPXMLMappingHooks hooks);

// ---- Class operations of every object class

// The class name without a leading "ZKP" or "ZKW", first letter lower-cased (ZKPCustomer: "customer"),
// unless the class gives its own.
std::string getXMLElementName(const base::Class& cls);
// That rule alone, without the hooks: for a class whose superclass gives a name it must not inherit.
std::string defaultXMLElementName(const base::Class& cls);
// The root node before the declaration runs: a fresh complex element for a direct subclass of the root
// (or managed-object root) class, else a copy of the superclass's mapping under this class's element name.
std::shared_ptr<XMLSimpleElementMetaData> allocXMLMetaData(const base::Class& cls);
// The class's declaration hook (nothing by default).
void fillXMLMetaData(const base::Class& cls, XMLComplexElementMetaData& node);
// The class's mapping, built once on first use and cached by class name for the process.
std::shared_ptr<XMLSimpleElementMetaData> getXMLMetaData(const base::Class& cls);
// A new object of the class read from XML data; null for absent data or when nothing could be read.
[[nodiscard]] std::shared_ptr<base::Object> parseXMLData(const base::Class& cls, const std::optional<std::string_view>& data);

// ---- Instance operations

// The XML text of the object by its class's mapping.
std::string getXMLString(const std::shared_ptr<base::Object>& object);
