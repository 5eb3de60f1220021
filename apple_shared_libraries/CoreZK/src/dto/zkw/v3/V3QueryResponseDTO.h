#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Object.h"

// The answer to a query: a page of customers and invoices.
class V3QueryResponseDTO : public base::Object {
public:
    std::int32_t start = 0;
    std::int32_t size = 0;
    std::int32_t totalCount = 0;
    // Customers and invoices, in document order.
    std::vector<std::shared_ptr<base::Object>> entities;

    std::string description() const override;
    static const base::Class& runtimeClass;
};
