#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/Decimal.h"
#include "dto/zkw/v3/V3ListEntityDTO.h"

// Sales terms: when payment is due and what discount early payment earns.
class V3SalesTermDTO : public V3ListEntityDTO {
public:
    std::optional<std::string> type;
    std::int32_t dueDays = 0;
    std::int32_t discountDays = 0;
    std::optional<base::Decimal> discountPercent;
    std::int32_t dayOfMonthDue = 0;
    std::int32_t dueNextMonthDays = 0;
    std::optional<base::Decimal> dateDiscountPercent;

    std::string description() const override;
    static const base::Class& runtimeClass;
};
