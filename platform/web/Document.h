#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/URL.h"
#include "web/Element.h"

namespace web {

// What the web view reads of a page: its title, links, embedded frames, meta elements and elements,
// parsed from HTML with the HTML parser of libxml2 (forgiving, as browsers are).
class Document {
public:
    struct Link {
        std::string href;            // as written
        std::optional<net::URL> url;  // resolved against the base URL
        std::string target;
        std::size_t element = 0;      // index into elements()
    };
    struct FrameElement {
        std::string name;  // the "name" attribute, else the "id"
        std::optional<net::URL> url;
        std::size_t element = 0;
    };

    // baseURL resolves relative references (a <base href> in the page wins).
    static std::shared_ptr<Document> parse(std::string_view html, const std::optional<net::URL>& baseURL);

    const std::string& title() const { return title_; }
    // The page changed its title.
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::optional<net::URL>& baseURL() const { return baseURL_; }
    const std::vector<Element>& elements() const { return elements_; }
    const std::vector<Link>& links() const { return links_; }
    const std::vector<FrameElement>& frames() const { return frames_; }
    // The content of the first <meta name="..."> of that name (compared without case).
    std::optional<std::string> metaContent(std::string_view name) const;
    const Element* elementWithId(std::string_view identifier) const;
    std::vector<const Element*> elementsWithTagName(std::string_view tagName) const;

private:
    std::string title_;
    std::optional<net::URL> baseURL_;
    std::vector<Element> elements_;
    std::vector<Link> links_;
    std::vector<FrameElement> frames_;
};

}  // namespace web
