#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "base/Object.h"

// One entitlement of a company's app: a name and its value (element "appEntitlement").
class OAuthEntitlement : public base::Object {
public:
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> name) { name_ = std::move(name); }
    const std::optional<std::string>& value() const { return value_; }
    void setValue(std::optional<std::string> value) { value_ = std::move(value); }

    // Same class, name and value present and equal.
    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> name_;
    std::optional<std::string> value_;
};
