#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "model/protocol/ZKPOperationResult.h"

// The entity result: element "zkOperationResult" with the attributes "source", "type", "lastUpdateTime"
// and "recordCount" and the list "entities" (the first is the entity of a single-entity answer).
class ZKPZKOperationResult : public ZKPOperationResult {
public:
    using EntityList = std::vector<std::shared_ptr<base::Object>>;

    std::optional<std::string> source;
    std::optional<std::string> type;
    std::optional<base::Date> lastUpdateTime;
    std::int32_t recordCount = 0;
    EntityList entities;

    std::size_t getNumEntities() const { return entities.size(); }
    // YES with at least one entity.
    bool hasData() const override { return !entities.empty(); }

    std::string description() const override;

    static const base::Class& runtimeClass;
};
