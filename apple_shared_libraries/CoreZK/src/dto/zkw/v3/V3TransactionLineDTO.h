/*
 * Describes one line by its number, text, group flag and detail objects.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "dto/zkw/v3/V3EntityBaseDTO.h"

class V3DiscountDetailDTO;
class V3SalesItemDetailDTO;
class V3SalesTaxDetailDTO;

// One line of a transaction, with its sales-item, discount or sales-tax detail.
class V3TransactionLineDTO : public V3EntityBaseDTO {
public:
    std::int32_t lineNumber = 0;
    std::optional<std::string> desc;
    bool isGroupMember = false;
    std::optional<std::string> detailType;
    // Each detail pointer is null until it is set, so test it before use; the class does not
    // enforce that just one is filled.
    std::shared_ptr<V3DiscountDetailDTO> discount;
    std::shared_ptr<V3SalesTaxDetailDTO> tax;
    std::shared_ptr<V3SalesItemDetailDTO> sales;

    std::string description() const override;
    static const base::Class& runtimeClass;
};
