#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"

class V3QueryDTO;

// One item of a batch request: an operation on entities, or a query.
class V3BatchItemRequestDTO : public base::Object {
public:
    std::optional<std::string> bId;
    std::optional<std::string> operation;
    // Customers and invoices, in document order.
    std::vector<std::shared_ptr<base::Object>> entities;
    std::shared_ptr<V3QueryDTO> query;

    std::string description() const override;
    static const base::Class& runtimeClass;
};
