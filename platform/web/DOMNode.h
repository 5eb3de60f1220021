#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/Object.h"

namespace web {

// The key of the document node in an element description (WebView::elementAtPoint).
inline constexpr std::string_view kWebElementDOMNodeKey = "WebElementDOMNode";

// A node of a page's document: its name (upper case for elements, as the page reports it: "TR") and its
// parent (none for the document node). Nodes are compared by identity.
class DOMNode : public base::Object {
public:
    static std::shared_ptr<DOMNode> make(std::string nodeName, std::shared_ptr<DOMNode> parent = nullptr) {
        return std::make_shared<DOMNode>(std::move(nodeName), std::move(parent));
    }
    DOMNode(std::string nodeName, std::shared_ptr<DOMNode> parent) : nodeName_(std::move(nodeName)), parent_(std::move(parent)) {}

    std::string className() const override { return "DOMNode"; }
    const std::string& nodeName() const { return nodeName_; }
    const std::shared_ptr<DOMNode>& parentNode() const { return parent_; }

private:
    std::string nodeName_;
    std::shared_ptr<DOMNode> parent_;
};

}  // namespace web
