#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "base/Value.h"

// The attributes of one element as the parser delivers them: local names and values (entities
// resolved), in document order. Views into the parser's buffers, valid for the callback only.
class XMLAttributes {
public:
    using Entry = std::pair<std::string_view, std::string_view>;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const Entry& operator[](std::size_t i) const { return entries_[i]; }
    // The attributes as a dictionary of strings, in document order.
    base::Dictionary dictionary() const;

    void clear() { entries_.clear(); }
    void add(std::string_view name, std::string_view value) { entries_.emplace_back(name, value); }

private:
    std::vector<Entry> entries_;
};

class XMLParser;

// The receiver of an event-driven parse. Every callback is optional.
class XMLParserDelegateInterface {
public:
    virtual ~XMLParserDelegateInterface() = default;
    virtual void parserDidStartDocument(XMLParser&) {}
    virtual void parserDidEndDocument(XMLParser&) {}
    // Names are local names (namespace processing is on); namespace declarations are not attributes.
    // Element and attribute local names and namespace URIs are interned for the whole parse: a name
    // arrives as the same pointer each time, and stays valid until parse() returns.
    virtual void parserDidStartElement(XMLParser&, std::string_view /*elementName*/, std::string_view /*namespaceURI*/,
                                       std::string_view /*qualifiedName*/, const XMLAttributes&) {}
    virtual void parserDidEndElement(XMLParser&, std::string_view /*elementName*/, std::string_view /*namespaceURI*/,
                                     std::string_view /*qualifiedName*/) {}
    virtual void parserFoundCharacters(XMLParser&, std::string_view) {}
    virtual void parserFoundIgnorableWhitespace(XMLParser&, std::string_view) {}
    virtual void parserValidationErrorOccurred(XMLParser&, const base::Error&) {}
    virtual void parserParseErrorOccurred(XMLParser&, const base::Error&) {}
};

// An event-driven (push) XML parser over libxml2's SAX2 interface with namespace processing. The whole
// document is read in one call on the calling thread; the first error stops it. No DTD is loaded and
// nothing is fetched from the network or read from files. A document that declares an entity fails with
// a parse error at the declaration, so only the predefined and character references are resolved (in
// text and attribute values). CDATA sections, comments and processing instructions are not reported.
class XMLParser {
public:
    static constexpr std::string_view kErrorDomain = "XMLParserErrorDomain";
    // User-info keys of a parse error.
    static constexpr std::string_view kLineKey = "line";
    static constexpr std::string_view kColumnKey = "column";

    explicit XMLParser(std::string_view data) : data_(data) {}
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;

    void setDelegate(XMLParserDelegateInterface* delegate) { delegate_ = delegate; }

    // False when the document is not well formed (or the delegate stopped the parse); parserError()
    // then tells why.
    [[nodiscard]] bool parse();
    // Ends the parse after the current callback.
    void abortParsing();

    // The first error: domain kErrorDomain, libxml2's code, the message as description, line and
    // column in the user info.
    const std::optional<base::Error>& parserError() const { return error_; }
    std::int64_t lineNumber() const;
    std::int64_t columnNumber() const;

private:
    struct Callbacks;
    // The lengths of interned names, found once per parse.
    struct NameLength {
        const void* name = nullptr;
        std::size_t length = 0;
    };
    static constexpr unsigned kNameLengthBits = 6;

    std::string_view internedName(const unsigned char* name);

    std::string_view data_;
    XMLParserDelegateInterface* delegate_ = nullptr;
    void* context_ = nullptr;  // the libxml2 parser context during parse()
    XMLAttributes attributes_;
    NameLength nameLengths_[1u << kNameLengthBits];
    std::optional<base::Error> error_;
    bool aborted_ = false;
};
