#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"

class V3FaultDTO;
class V3QueryResponseDTO;

// The answer to one batch item: its entities, its fault or its query's answer.
class V3BatchItemResponseDTO : public base::Object {
public:
    std::optional<std::string> bId;
    // Customers and invoices, in document order.
    std::vector<std::shared_ptr<base::Object>> entities;
    std::shared_ptr<V3FaultDTO> fault;
    std::shared_ptr<V3QueryResponseDTO> queryResponse;

    std::string description() const override;
    static const base::Class& runtimeClass;
};
