#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Decimal.h"
#include "base/Object.h"

class V3ReferenceTypeDTO;

// The sales tax part of a transaction line.
class V3SalesTaxDetailDTO : public base::Object {
public:
    std::shared_ptr<V3ReferenceTypeDTO> salesTaxCodeRef;
    bool isPercentBased = false;
    std::optional<base::Decimal> percent;
    std::optional<base::Decimal> amount;

    // The flag prints as "YES" or "NO".
    std::string description() const override;
    static const base::Class& runtimeClass;
};
