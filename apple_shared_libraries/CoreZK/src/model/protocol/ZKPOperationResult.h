#pragma once

#include <optional>
#include <string>

#include "base/Object.h"

// The base of every result of the older XML protocol: the id of the operation it answers (attribute
// "operationId").
class ZKPOperationResult : public base::Object {
public:
    std::optional<std::string> operationId;

    // Whether the result carries data; NO here.
    virtual bool hasData() const { return false; }
    std::string description() const override;

    static const base::Class& runtimeClass;
};
