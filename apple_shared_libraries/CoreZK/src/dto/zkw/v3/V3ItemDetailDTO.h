#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Decimal.h"
#include "base/Object.h"

class V3ReferenceTypeDTO;

// The item part of a transaction line: item, amounts, quantity and the transaction it came from.
class V3ItemDetailDTO : public base::Object {
public:
    std::shared_ptr<V3ReferenceTypeDTO> itemRef;
    std::shared_ptr<V3ReferenceTypeDTO> classRef;
    bool isTaxable = false;
    std::optional<base::Decimal> amount;
    std::optional<base::Decimal> unitPrice;
    std::shared_ptr<V3ReferenceTypeDTO> priceLevelRef;
    std::optional<base::Decimal> markupAmount;
    std::optional<base::Decimal> markupPercent;
    std::optional<base::Decimal> quantity;
    // These three hold numbers, not references.
    std::optional<base::Decimal> uomRef;
    std::optional<base::Decimal> itemAccountRef;
    std::optional<base::Decimal> salesTaxCodeRef;
    std::optional<std::string> txnId;
    std::optional<std::string> txnLineId;

    std::string description() const override;
    static const base::Class& runtimeClass;
};
