#pragma once

#include <optional>
#include <string>

#include "dto/zkw/v3/V3TavrikEntityDTO.h"

// The base of the V3 list objects: name, description and active flag.
class V3ListEntityDTO : public V3TavrikEntityDTO {
public:
    std::optional<std::string> name;
    std::optional<std::string> desc;
    // A new list entity is active.
    bool active = true;

    std::string description() const override;
    static const base::Class& runtimeClass;
};
