#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"

// Counts the cached, not deleted entities of one V3 type.
class ZKPTrackingEntityCountReport : public base::Object {
public:
    std::string className() const override { return "ZKPTrackingEntityCountReport"; }
    static const base::Class& runtimeClass;

    // "Invoice", "Estimate", "Customer" or "Expense" (exactly); none for any other name or a failed query.
    static std::optional<std::int32_t> getTotalNumberofEntities(std::string_view typeName);
};
