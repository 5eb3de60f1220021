#pragma once

#include <cstdint>
#include <string>

#include "base/Object.h"

// How the fixture decoder finds one property of the entity being built: the declared type name (for a
// reference, the referenced class), the column among the row's values, and for a reference the
// property of the referenced class to match (empty otherwise).
class PropertyDescription : public base::Object {
public:
    PropertyDescription() = default;
    PropertyDescription(std::string type, std::uint64_t index, std::string referencedProperty = {})
        : type_(std::move(type)), index_(index), referencedProperty_(std::move(referencedProperty)) {}

    const std::string& type() const { return type_; }
    void setType(std::string type) { type_ = std::move(type); }
    std::uint64_t index() const { return index_; }
    void setIndex(std::uint64_t index) { index_ = index; }
    const std::string& referencedProperty() const { return referencedProperty_; }
    void setReferencedProperty(std::string property) { referencedProperty_ = std::move(property); }

    std::string className() const override { return "PropertyDescription"; }
    // "#PropertyDescription: [type=%@; index=%lu; referencedProperty=%@]"
    std::string description() const override;

private:
    std::string type_;
    std::uint64_t index_ = 0;
    std::string referencedProperty_;
};
