#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Object.h"
#include "xml/XMLParser.h"

// Re-indents XML text for reading in logs: one line and one more tab per nested element. Attribute values
// and text are written as the parser delivered them; prefixes, namespace declarations, the XML
// declaration, comments, processing instructions and CDATA sections are gone.
class XMLPrettyPrinter : public base::Object, private XMLParserDelegateInterface {
public:
    // Absent for absent data; the input as text when nothing could be printed.
    [[nodiscard]] static std::optional<std::string> prettyFormattedXMLData(const std::optional<std::string_view>& data);
    static std::optional<std::string> prettyFormattedXMLString(const std::optional<std::string_view>& text);

    static std::string numTabs(std::int32_t count);
    // One space, the name, "=" and the value in double quotes per attribute, in order.
    static std::string expandAttributes(const XMLAttributes& attributes);

    std::string className() const override { return "XMLPrettyPrinter"; }

private:
    struct ElementInfo {
        bool hasChildElements = false;
    };

    XMLPrettyPrinter();
    void parserDidStartElement(XMLParser& parser, std::string_view elementName, std::string_view namespaceURI,
                               std::string_view qualifiedName, const XMLAttributes& attributes) override;
    void parserDidEndElement(XMLParser& parser, std::string_view elementName, std::string_view namespaceURI,
                             std::string_view qualifiedName) override;
    void parserFoundCharacters(XMLParser& parser, std::string_view characters) override;
    void parserFoundIgnorableWhitespace(XMLParser& parser, std::string_view whitespace) override;

    std::string output_;
    std::vector<ElementInfo> elementStack_;
    std::int32_t indent_ = 0;
};

// The text as indented XML (XMLPrettyPrinter::prettyFormattedXMLString).
std::string prettyFormattedXMLString(std::string_view text);
