#pragma once

#include <optional>
#include <string>

#include "base/Object.h"

// A query item of a batch request: <Query query=".."/>.
class V3QueryDTO : public base::Object {
public:
    std::optional<std::string> query;

    std::string description() const override;
    static const base::Class& runtimeClass;
};
