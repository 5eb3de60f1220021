#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace base {

// The shape of a managed object: its entity name and the names of its attributes and relationships.
class EntityDescription {
public:
    EntityDescription(std::string name, std::vector<std::string> attributeNames,
                      std::vector<std::string> relationshipNames)
        : name_(std::move(name)),
          attributeNames_(std::move(attributeNames)),
          relationshipNames_(std::move(relationshipNames)) {}

    const std::string& name() const { return name_; }
    const std::vector<std::string>& attributeNames() const { return attributeNames_; }
    const std::vector<std::string>& relationshipNames() const { return relationshipNames_; }
    // Attributes, then relationships.
    std::vector<std::string> propertyNames() const;
    bool hasProperty(std::string_view name) const;

private:
    std::string name_;
    std::vector<std::string> attributeNames_;
    std::vector<std::string> relationshipNames_;
};

}  // namespace base
