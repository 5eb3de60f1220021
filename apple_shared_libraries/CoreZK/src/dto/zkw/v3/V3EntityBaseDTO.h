#pragma once

#include <optional>
#include <string>

#include "base/Object.h"

// What every V3 entity, contact detail and transaction line carries: its id and tag.
class V3EntityBaseDTO : public base::Object {
public:
    std::optional<std::string> id;
    std::optional<std::string> tag;

    std::string description() const override;
    static const base::Class& runtimeClass;
};
