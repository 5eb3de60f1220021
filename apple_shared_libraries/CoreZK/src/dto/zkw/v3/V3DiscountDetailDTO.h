#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Decimal.h"
#include "base/Object.h"

class V3ReferenceTypeDTO;

// The discount part of a transaction line.
class V3DiscountDetailDTO : public base::Object {
public:
    std::shared_ptr<V3ReferenceTypeDTO> discountRef;
    bool isPercentBased = false;
    std::optional<base::Decimal> percent;
    std::optional<base::Decimal> amount;
    std::shared_ptr<V3ReferenceTypeDTO> discountAccountRef;
    std::shared_ptr<V3ReferenceTypeDTO> classRef;
    std::shared_ptr<V3ReferenceTypeDTO> taxCodeRef;

    std::string description() const override;
    static const base::Class& runtimeClass;
};
