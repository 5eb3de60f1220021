#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Object.h"
#include "base/Value.h"
#include "xml/XMLParser.h"

namespace base {
class Class;
}
class ChildElementInfo;
class XMLManagedObjectContext;
class XMLSimpleElementMetaData;

// Reads an XML document into a new object of a root class by following the classes' mapping nodes.
// One parse at a time; the reader may be reused after a parse has returned.
class XMLParserDelegate : public base::Object, private XMLParserDelegateInterface {
public:
    XMLParserDelegate() = default;
    explicit XMLParserDelegate(std::shared_ptr<XMLManagedObjectContext> context) : context_(std::move(context)) {}

    // The root object, or null for absent data, no class, a class without mapping or a document that
    // is not well formed.
    [[nodiscard]] std::shared_ptr<base::Object> parseXML(const std::optional<std::string_view>& data, const base::Class* cls);

    std::string className() const override { return "XMLParserDelegate"; }

private:
    struct Frame {
        base::Value value;
        base::Object* object = nullptr;
        // Items of flat-array properties, set on the object once its element ends.
        std::vector<std::pair<const ChildElementInfo*, base::Array>> pendingFlatArrays;
    };

    void parserDidStartDocument(XMLParser& parser) override;
    void parserDidStartElement(XMLParser& parser, std::string_view elementName, std::string_view namespaceURI,
                               std::string_view qualifiedName, const XMLAttributes& attributes) override;
    void parserDidEndElement(XMLParser& parser, std::string_view elementName, std::string_view namespaceURI,
                             std::string_view qualifiedName) override;
    void parserFoundCharacters(XMLParser& parser, std::string_view characters) override;
    void parserValidationErrorOccurred(XMLParser& parser, const base::Error& error) override;
    void parserParseErrorOccurred(XMLParser& parser, const base::Error& error) override;

    // One open mapped element: its node, its name (interned by the parser) and its entry in the parent's
    // child table (none for the root).
    struct OpenElement {
        const XMLSimpleElementMetaData* node;
        std::string_view name;
        const ChildElementInfo* info;
    };
    // The child node and table entry of an element name under a node, looked up once per parse: names are
    // interned, so a name's pointer stands for it.
    struct ChildLookup {
        const XMLSimpleElementMetaData* parent = nullptr;
        const char* name = nullptr;
        std::size_t length = 0;
        const XMLSimpleElementMetaData* node = nullptr;
        const ChildElementInfo* info = nullptr;
    };
    static constexpr unsigned kChildLookupBits = 7;
    static constexpr std::size_t kChildLookups = std::size_t{1} << kChildLookupBits;

    const ChildLookup& lookUpChild(const XMLSimpleElementMetaData* parent, std::string_view elementName);
    static void flushFlatArrays(Frame& frame);
    void reset();

    std::shared_ptr<XMLManagedObjectContext> context_;
    std::vector<OpenElement> metaDataStack_;
    std::vector<ChildLookup> childLookups_;
    std::vector<Frame> objectStack_;
    std::optional<std::string> elementSubtreeToIgnore_;
    std::shared_ptr<XMLSimpleElementMetaData> documentMetaData_;
    std::string elementSimpleInnerText_;
};
