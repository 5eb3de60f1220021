/*
 * Turns HTML into flat lists that can be used without the parser's tree. libxml2 builds the tree,
 * Builder walks it once and copies the elements in document order, noting the positions of links
 * and frames, and the tree is freed. Links and frames are then made from the copied elements, and
 * refer to them by index. The lookups are linear scans over the same elements and return pointers
 * into the Document, which are valid only while it lives.
 */
#include "web/Document.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <climits>

#include "base/Ascii.h"
#include "base/Strings.h"

namespace web {

namespace {

std::string text(const xmlChar* s) { return s ? std::string(reinterpret_cast<const char*>(s)) : std::string(); }

// Appends the text of all descendants in document order, skipping comments and other node types.
// For <p>a<b>c</b></p> the p element gets "ac" and the b element "c".
void collectText(xmlNode* node, std::string& out) {
    for (xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) out += text(child->content);
        else if (child->type == XML_ELEMENT_NODE) collectText(child, out);
    }
}

struct Builder {
    Document& document;
    std::vector<Element>& elements;
    std::string& title;
    std::optional<net::URL>& baseURL;
    std::vector<xmlNode*> anchors;
    std::vector<xmlNode*> frames;
    std::vector<std::size_t> anchorIndexes;
    std::vector<std::size_t> frameIndexes;

    // Loops over siblings and recurses into children, adding a parent before its children, which
    // is what puts elements in document order. A null node, as for a tree without a root, adds
    // nothing.
    void walk(xmlNode* node) {
        for (xmlNode* n = node; n; n = n->next) {
            if (n->type == XML_ELEMENT_NODE) {
                Element element;
                element.tagName = base::asciiLowercased(text(n->name));
                for (xmlAttr* attribute = n->properties; attribute; attribute = attribute->next) {
                    xmlChar* value = xmlNodeListGetString(n->doc, attribute->children, 1);
                    // text() copies the value, and turns null into an empty string, so the string
                    // libxml2 allocated can be released right after.
                    element.attributes.emplace_back(base::asciiLowercased(text(attribute->name)), text(value));
                    xmlFree(value);
                }
                collectText(n, element.text);
                // The first title with any text wins; a blank one leaves the place open for a
                // later one.
                if (element.tagName == "title" && title.empty()) title = std::string(base::trimWhiteSpaceAndNewlines(element.text));
                if (element.tagName == "base" && baseURL) {
                    if (auto href = element.attribute("href")) {
                        if (auto resolved = baseURL->resolve(*href)) baseURL = resolved;
                    }
                }
                // Taken before the push, so it is the position the element is about to get.
                // Indexes are kept rather than pointers because the vector moves its elements as
                // it grows.
                std::size_t index = elements.size();
                if (element.tagName == "a" && element.attribute("href")) anchorIndexes.push_back(index);
                if (element.tagName == "iframe" || element.tagName == "frame") frameIndexes.push_back(index);
                elements.push_back(std::move(element));
            }
            if (n->children) walk(n->children);
        }
    }
};

}  // namespace

std::shared_ptr<Document> Document::parse(std::string_view html, const std::optional<net::URL>& baseURL) {
    auto document = std::make_shared<Document>();
    document->baseURL_ = baseURL;
    // htmlReadMemory takes the length as an int, so longer input is not parsed. Here and when
    // parsing fails the caller still gets a document, never null, holding just the base URL.
    if (html.empty() || html.size() > static_cast<std::size_t>(INT_MAX)) return document;
    htmlDocPtr tree = htmlReadMemory(html.data(), static_cast<int>(html.size()),
                                     baseURL ? baseURL->absoluteString().c_str() : nullptr, "UTF-8",
                                     HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    if (!tree) return document;
    Builder builder{*document, document->elements_, document->title_, document->baseURL_, {}, {}, {}, {}};
    builder.walk(xmlDocGetRootElement(tree));
    xmlFreeDoc(tree);

    // Runs only after the walk, when the base URL is final, so a <base> also applies to links that
    // come before it. Without a base URL the reference has to parse by itself.
    auto resolve = [&](const std::string& reference) -> std::optional<net::URL> {
        std::string trimmed(base::trimWhiteSpaceAndNewlines(reference));
        if (document->baseURL_) return document->baseURL_->resolve(trimmed);
        return net::URL::parse(trimmed);
    };
    for (std::size_t index : builder.anchorIndexes) {
        const Element& element = document->elements_[index];
        Link link;
        // The dereference relies on the walk having recorded only anchors that have an href. The
        // text is kept as written even if it doesn't resolve, in which case url stays empty.
        link.href = *element.attribute("href");
        link.url = resolve(link.href);
        link.target = element.attribute("target").value_or("");
        link.element = index;
        document->links_.push_back(std::move(link));
    }
    for (std::size_t index : builder.frameIndexes) {
        const Element& element = document->elements_[index];
        FrameElement frame;
        // Only a missing name falls back to the identifier; an empty name attribute is kept as it
        // is.
        frame.name = element.attribute("name").value_or(element.identifier());
        if (auto src = element.attribute("src")) frame.url = resolve(*src);
        frame.element = index;
        document->frames_.push_back(std::move(frame));
    }
    return document;
}

std::optional<std::string> Document::metaContent(std::string_view name) const {
    for (const auto& element : elements_) {
        if (element.tagName != "meta") continue;
        auto metaName = element.attribute("name");
        // A matching meta without content gives an empty string, so nullopt means that no meta has
        // that name.
        if (metaName && base::asciiEqualsIgnoringCase(*metaName, name)) return element.attribute("content").value_or("");
    }
    return std::nullopt;
}

const Element* Document::elementWithId(std::string_view identifier) const {
    for (const auto& element : elements_) {
        // An element without an id compares unequal to any identifier, even an empty one.
        if (element.attribute("id") == identifier) return &element;
    }
    return nullptr;
}

std::vector<const Element*> Document::elementsWithTagName(std::string_view tagName) const {
    std::vector<const Element*> found;
    // Stored tag names are lower case, so the argument is lowered once and "TR" finds "tr".
    std::string lower = base::asciiLowercased(tagName);
    for (const auto& element : elements_) {
        if (element.tagName == lower) found.push_back(&element);
    }
    return found;
}

}  // namespace web
