/*
 * Joins and searches the two name lists of an entity.
 */
#include "base/EntityDescription.h"

#include <algorithm>

namespace base {

// Builds a new list; a name that is in both lists comes twice.
std::vector<std::string> EntityDescription::propertyNames() const {
    std::vector<std::string> names = attributeNames_;
    names.insert(names.end(), relationshipNames_.begin(), relationshipNames_.end());
    return names;
}

bool EntityDescription::hasProperty(std::string_view name) const {
    return std::ranges::find(attributeNames_, name) != attributeNames_.end() ||
           std::ranges::find(relationshipNames_, name) != relationshipNames_.end();
}

}  // namespace base
