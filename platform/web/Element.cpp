/*
 * Looks up an element's attributes by linear scan, ignoring ASCII case, and copies its fields into
 * a dictionary.
 */
#include "web/Element.h"

#include "base/Ascii.h"

namespace web {

std::optional<std::string> Element::attribute(std::string_view name) const {
    for (const auto& [key, value] : attributes) {
        // With duplicate names the first in document order wins.
        if (base::asciiEqualsIgnoringCase(key, name)) return value;
    }
    return std::nullopt;
}

base::Dictionary Element::dictionary() const {
    base::Dictionary attributes;
    for (const auto& [key, value] : this->attributes) attributes.set(key, value);
    return base::Dictionary{{"tagName", tagName}, {"text", text}, {"attributes", std::move(attributes)}};
}

}  // namespace web
