#include "xml/XMLPrettyPrinter.h"

XMLPrettyPrinter::XMLPrettyPrinter() {
    output_.reserve(1024);
    elementStack_.reserve(10);
}

std::optional<std::string> XMLPrettyPrinter::prettyFormattedXMLData(const std::optional<std::string_view>& data) {
    if (!data) return std::nullopt;
    XMLPrettyPrinter printer;
    XMLParser parser(*data);
    parser.setDelegate(&printer);
    // A parse error ends the parse with the text built so far.
    (void)parser.parse();
    if (!printer.output_.empty()) return std::move(printer.output_);
    return std::string(*data);
}

std::optional<std::string> XMLPrettyPrinter::prettyFormattedXMLString(const std::optional<std::string_view>& text) {
    return prettyFormattedXMLData(text);
}

std::string XMLPrettyPrinter::numTabs(std::int32_t count) {
    return count > 0 ? std::string(static_cast<std::size_t>(count), '\t') : std::string();
}

std::string XMLPrettyPrinter::expandAttributes(const XMLAttributes& attributes) {
    std::string out;
    for (const auto& [name, value] : attributes) {
        out += ' ';
        out += name;
        out += "=\"";
        out += value;
        out += '"';
    }
    return out;
}

void XMLPrettyPrinter::parserDidStartElement(XMLParser&, std::string_view elementName, std::string_view,
                                             std::string_view, const XMLAttributes& attributes) {
    if (indent_ > 0) {
        output_ += '\n';
        output_ += numTabs(indent_);
    }
    if (!elementStack_.empty()) elementStack_.back().hasChildElements = true;
    elementStack_.push_back({});
    output_ += '<';
    output_ += elementName;
    if (!attributes.empty()) {
        output_ += ' ';
        output_ += expandAttributes(attributes);
    }
    output_ += '>';
    ++indent_;
}

void XMLPrettyPrinter::parserDidEndElement(XMLParser&, std::string_view elementName, std::string_view,
                                           std::string_view) {
    --indent_;
    if (elementStack_.empty()) return;
    if (elementStack_.back().hasChildElements) {
        output_ += '\n';
        output_ += numTabs(indent_);
    }
    output_ += "</";
    output_ += elementName;
    output_ += '>';
    elementStack_.pop_back();
}

void XMLPrettyPrinter::parserFoundCharacters(XMLParser&, std::string_view characters) { output_ += characters; }

void XMLPrettyPrinter::parserFoundIgnorableWhitespace(XMLParser&, std::string_view whitespace) {
    output_ += whitespace;
}

std::string prettyFormattedXMLString(std::string_view text) {
    return XMLPrettyPrinter::prettyFormattedXMLData(text).value_or(std::string());
}
