#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "base/Object.h"

// One role of the user in a company's app (element "role").
class OAuthRole : public base::Object {
public:
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> name) { name_ = std::move(name); }

    // Same class and name present and equal.
    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> name_;
};
