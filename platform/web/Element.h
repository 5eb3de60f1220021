#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Value.h"

namespace web {

// An element of a parsed page: tag name in lower case, attributes in document order, and its text
// (the text of all its descendants, white space as written).
struct Element {
    std::string tagName;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;

    std::optional<std::string> attribute(std::string_view name) const;
    std::string identifier() const { return attribute("id").value_or(""); }
    // Tag name, attributes and text as a dictionary ("tagName", "text", "attributes").
    base::Dictionary dictionary() const;
    bool operator==(const Element&) const = default;
};

}  // namespace web
