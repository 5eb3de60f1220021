#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Error.h"

// The receiver of an HTML parse. Every callback is optional.
class HTMLParserDelegate {
public:
    virtual ~HTMLParserDelegate() = default;
    virtual void htmlStartElement(std::string_view /*name*/) {}
    virtual void htmlEndElement(std::string_view /*name*/) {}
    virtual void htmlCharacters(std::string_view /*text*/) {}
};

// An event-driven HTML parser in recovery mode (libxml2's HTML push parser): element names lower-cased,
// missing end tags implied, no errors or warnings printed, nothing loaded from the network. The whole page
// is read in one call on the calling thread.
class HTMLParser {
public:
    explicit HTMLParser(std::string_view data) : data_(data) {}
    HTMLParser(const HTMLParser&) = delete;
    HTMLParser& operator=(const HTMLParser&) = delete;

    void setDelegate(HTMLParserDelegate* delegate) { delegate_ = delegate; }

    // False when the parser reported a problem; parserError() then holds the XMLParser error domain and
    // the parser's status (1 when no parser could be made or the page is 2^31 bytes or more). What was
    // reported before the problem stands.
    [[nodiscard]] bool parse();
    const std::optional<base::Error>& parserError() const { return error_; }
    // False when the last parse() read nothing: no parser could be made or the page was too large.
    bool didRead() const { return didRead_; }

private:
    struct Callbacks;

    std::string_view data_;
    HTMLParserDelegate* delegate_ = nullptr;
    std::optional<base::Error> error_;
    bool didRead_ = false;
};
